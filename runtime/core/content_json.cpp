#include "runtime/core/content_json.h"

#include "runtime/core/profile_file.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace sw::rt {

namespace {

using nlohmann::json;

// Thrown by the depth guard to stop the parser at once. A type of its own keeps this case apart
// from the library's parse errors.
struct TooDeep {};

// Builds the document as the plain parser does and refuses, as it goes, a key or value inside
// more than `maxDepth` containers. (A parser callback would do the same at the cost of a call for
// every value; the level templates are read on every copy made of them.)
class DepthLimitedDom : public nlohmann::detail::json_sax_dom_parser<json> {
  using Dom = nlohmann::detail::json_sax_dom_parser<json>;

 public:
  DepthLimitedDom(json& doc, int maxDepth) : Dom(doc, true), maxDepth_(maxDepth) {}

  bool null() { return inside() && Dom::null(); }
  bool boolean(bool v) { return inside() && Dom::boolean(v); }
  bool number_integer(json::number_integer_t v) { return inside() && Dom::number_integer(v); }
  bool number_unsigned(json::number_unsigned_t v) { return inside() && Dom::number_unsigned(v); }
  bool number_float(json::number_float_t v, const json::string_t& s) { return inside() && Dom::number_float(v, s); }
  bool string(json::string_t& v) { return inside() && Dom::string(v); }
  bool binary(json::binary_t& v) { return inside() && Dom::binary(v); }
  bool key(json::string_t& v) { return inside() && Dom::key(v); }
  bool start_object(std::size_t n) {
    inside();
    ++open_;
    return Dom::start_object(n);
  }
  bool start_array(std::size_t n) {
    inside();
    ++open_;
    return Dom::start_array(n);
  }
  bool end_object() {
    --open_;
    return Dom::end_object();
  }
  bool end_array() {
    --open_;
    return Dom::end_array();
  }

 private:
  bool inside() const {
    if (open_ > maxDepth_) throw TooDeep{};
    return true;
  }
  int maxDepth_;
  int open_ = 0;
};

// "[json.exception.parse_error.101] parse error at line 1, ..." -> "parse error at line 1, ...".
std::string withoutExceptionId(const char* what) {
  std::string s(what);
  if (s.starts_with("[json.exception.")) {
    auto close = s.find("] ");
    if (close != std::string::npos) s.erase(0, close + 2);
  }
  return s;
}

// Where the text first opens a container deeper than `maxDepth` (1-based line and column), or
// an empty string. Only run once the parser has refused the text, to name the place.
std::string deepPlace(const std::string& text, int maxDepth) {
  int open = 0, line = 1, column = 0;
  bool inString = false, escaped = false;
  for (char ch : text) {
    ++column;
    if (ch == '\n') {
      ++line;
      column = 0;
    }
    if (inString) {
      if (escaped) escaped = false;
      else if (ch == '\\') escaped = true;
      else if (ch == '"') inString = false;
      continue;
    }
    if (ch == '"') inString = true;
    else if (ch == '[' || ch == '{') {
      if (++open > maxDepth) return " at line " + std::to_string(line) + ", column " + std::to_string(column);
    } else if (ch == ']' || ch == '}') {
      --open;
    }
  }
  return {};
}

std::string tooBig(std::uintmax_t bytes, std::size_t limit) {
  return std::to_string(bytes) + " bytes, more than the " + std::to_string(limit) + " allowed";
}

}  // namespace

JsonRead parseJsonText(const std::string& text, const std::string& source, const JsonLimits& limits) {
  JsonRead r;
  if (text.size() > limits.maxBytes) {
    r.error = source + ": " + tooBig(text.size(), limits.maxBytes);
    return r;
  }
  const int maxDepth = limits.maxDepth;
  try {
    DepthLimitedDom dom(r.doc, maxDepth);
    json::sax_parse(text, &dom);
  } catch (const TooDeep&) {
    r.doc = nullptr;
    r.error = source + ": nested deeper than " + std::to_string(maxDepth) + " levels" + deepPlace(text, maxDepth);
  } catch (const json::exception& e) {
    r.doc = nullptr;
    r.error = source + ": " + withoutExceptionId(e.what());
  }
  return r;
}

JsonRead readJsonFile(const std::string& path, const JsonLimits& limits) {
  namespace fs = std::filesystem;
  JsonRead r;
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  if (ec || !fs::exists(status)) {
    r.missing = true;
    r.error = path + ": cannot read the file (there is none)";
    return r;
  }
  if (!fs::is_regular_file(status)) {
    r.error = notAFileProblem(path);
    return r;
  }
  // Refused before reading: a runaway file is never loaded into memory.
  const std::uintmax_t size = fs::file_size(path, ec);
  if (!ec && size > limits.maxBytes) {
    r.error = path + ": " + tooBig(size, limits.maxBytes);
    return r;
  }
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  if (in) text << in.rdbuf();
  if (!in || in.bad()) {
    r.missing = !in.is_open();
    r.error = path + ": cannot read the file";
    return r;
  }
  return parseJsonText(text.str(), path, limits);
}

}  // namespace sw::rt
