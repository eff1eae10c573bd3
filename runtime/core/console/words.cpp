/*
 * Breaks a console line into words and turns a single word into a typed Value. split keeps the
 * quotes around quoted text, and parseLiteral relies on them to tell the string "12" from the
 * number 12; unquote drops them for callers that want plain text.
 */
#include "runtime/core/console/words.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace sw::rt::console_words {

std::optional<std::vector<std::string>> split(const std::string& line, std::string& error) {
  std::vector<std::string> out;
  std::string cur;
  bool quoted = false, any = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    char ch = line[i];
    if (quoted) {
      // \n, \t, \" and \\ inside quotes; any other backslash stands as written.
      const char next = i + 1 < line.size() ? line[i + 1] : '\0';
      if (ch == '\\' && (next == '"' || next == '\\' || next == 'n' || next == 't')) {
        cur += next == 'n' ? '\n' : next == 't' ? '\t' : next;
        // Skips the second character of the escape, so an escaped quote does not close the word.
        ++i;
      } else if (ch == '"') {
        quoted = false;
        cur += '"';
      } else {
        cur += ch;
      }
    } else if (ch == '"') {
      quoted = true;
      any = true;
      cur += '"';
    } else if (ch == '#') {
      break;
    } else if (std::isspace(static_cast<unsigned char>(ch))) {
      if (any || !cur.empty()) out.push_back(cur);
      cur.clear();
      any = false;
    } else {
      cur += ch;
    }
  }
  if (quoted) {
    error = "a quote is not closed: " + cur;
    return std::nullopt;
  }
  if (any || !cur.empty()) out.push_back(cur);
  return out;
}

bool parseInt(const std::string& s, int& out) {
  // from_chars takes no leading blank or plus sign and reports overflow. On false, out may have
  // changed: 1.5 leaves 1 in it.
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

bool parseFloat(const std::string& s, float& out) {
  // strtof would skip leading blanks, and an empty word would pass the end check below, so both
  // are refused first.
  if (s.empty() || std::isspace(static_cast<unsigned char>(s.front()))) return false;
  char* end = nullptr;
  out = std::strtof(s.c_str(), &end);
  return end == s.c_str() + s.size() && std::isfinite(out);
}

std::string unquote(const std::string& s) {
  if (s.size() >= 2 && s.front() == '"' && s.back() == '"') return s.substr(1, s.size() - 2);
  return s;
}

// Order decides the type: quoted text comes before numbers and int before float. 3000000000 does
// not fit an int, so it becomes a float.
Value parseLiteral(const std::string& t) {
  if (t == "none") return Value{};
  if (t == "true") return true;
  if (t == "false") return false;
  if (t.size() >= 2 && t.front() == '"' && t.back() == '"') return t.substr(1, t.size() - 2);
  int i;
  if (parseInt(t, i)) return i;
  float f;
  if (parseFloat(t, f)) return f;
  if (!t.empty() && (t.front() == '(' || t.front() == '[')) {
    // The closing bracket is optional. For (1,2,3) the size is 7, so 5 characters remain. A count
    // other than 2, 3 or 4 numbers leaves the word as text.
    std::string inner = t.substr(1, t.size() - (t.back() == ')' || t.back() == ']' ? 2 : 1));
    std::replace(inner.begin(), inner.end(), ',', ' ');
    std::istringstream in(inner);
    std::vector<float> n;
    float x;
    while (in >> x) n.push_back(x);
    if (n.size() == 2) return Vec2{n[0], n[1]};
    if (n.size() == 3) return Vec3{n[0], n[1], n[2]};
    if (n.size() == 4) return Color{n[0], n[1], n[2], n[3]};
  }
  return t;  // a bare word: an enum name
}

}  // namespace sw::rt::console_words
