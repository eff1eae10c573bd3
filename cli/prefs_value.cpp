/*
 * Converts between command-line text and typed preference values, in both directions.
 * parsePrefValue picks the type by the form of the text, using the regex tests first and the
 * from_chars conversions second, unless a type is forced. The printing functions build on one
 * another: prefTypedLine wraps the text from prefValueText, which passes strings through
 * escapeLine.
 */
#include "prefs_value.h"

#include <charconv>
#include <cmath>
#include <regex>

#include <fmt/format.h>

namespace {

bool wholeNumber(const std::string& t) {
  static const std::regex form("-?[0-9]+");
  return std::regex_match(t, form);
}

bool decimalNumber(const std::string& t) {
  static const std::regex form(R"(-?([0-9]+\.[0-9]*|\.[0-9]+))");
  return std::regex_match(t, form);
}

bool toInt(const std::string& t, std::int32_t& out) {
  // from_chars stops at the first character it cannot use, so the end pointer must also be
  // checked: 12abc would otherwise pass as 12.
  auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), out);
  return ec == std::errc() && p == t.data() + t.size();
}

// Any form the C library reads as a finite float (--type float also takes 1e3).
bool toFloat(const std::string& t, float& out) {
  // from_chars also accepts inf and nan, which isfinite rejects; 1e39 is past the range and fails
  // through ec.
  auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), out);
  return ec == std::errc() && p == t.data() + t.size() && std::isfinite(out);
}

}  // namespace

bool parsePrefValue(const std::string& text, const std::string& type, sw::PrefValue& out, std::string& error) {
  std::int32_t i = 0;
  float f = 0;
  // A forced string keeps its text as typed, quotes included.
  if (type == "string") {
    out = sw::PrefValue::ofString(text);
    return true;
  }
  // 2147483648 has the whole-number form, so it enters here, fails in toInt and gives an error
  // instead of falling through to a string.
  if (type == "int" || (type.empty() && wholeNumber(text))) {
    // Matters for a forced int: 1.5 gets this message rather than the one about range.
    if (!wholeNumber(text)) {
      error = "'" + text + "' is not a whole number";
      return false;
    }
    if (!toInt(text, i)) {
      error = text + " does not fit a 32-bit int (-2147483648 to 2147483647); --type string keeps it as text";
      return false;
    }
    out = sw::PrefValue::ofInt(i);
    return true;
  }
  // Untyped 1e3 fails the decimal form and ends up a string.
  if (type == "float" || (type.empty() && decimalNumber(text))) {
    if (!toFloat(text, f)) {
      error = "'" + text + "' is not a finite 32-bit float";
      return false;
    }
    out = sw::PrefValue::ofFloat(f);
    return true;
  }
  // Quotes let text that looks like a number stay text: "12" is stored as the string 12. The
  // length test keeps a lone quote character as it is.
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
    out = sw::PrefValue::ofString(text.substr(1, text.size() - 2));
  else
    out = sw::PrefValue::ofString(text);
  return true;
}

const char* prefTypeName(sw::PrefType type) {
  switch (type) {
    case sw::PrefType::Int: return "int";
    case sw::PrefType::Float: return "float";
    case sw::PrefType::String: return "string";
  }
  return "?";
}

std::string escapeLine(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      // Escaping the backslash itself keeps a real newline distinct from a typed backslash
      // followed by n.
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default: out += c;
    }
  }
  return out;
}

std::string prefValueText(const sw::PrefValue& v) {
  switch (v.type) {
    case sw::PrefType::Int: return std::to_string(v.i);
    case sw::PrefType::Float: return fmt::format("{}", v.f);
    case sw::PrefType::String: return escapeLine(v.s);
  }
  return "";
}

std::string prefTypedLine(const std::string& key, const sw::PrefValue& v) {
  const std::string value = prefValueText(v);
  // The quotes go around text that is already escaped, so the whole entry stays on one line.
  return fmt::format("{} = {} ({})", escapeLine(key), v.type == sw::PrefType::String ? "\"" + value + "\"" : value,
                     prefTypeName(v.type));
}
