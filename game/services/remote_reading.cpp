/*
 * Turns remote texts into booleans and integers, and returns nullopt for a text that does not
 * read, so that a caller can tell it from false or 0.
 */
#include "services/remote_reading.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace remote {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

std::string lower(std::string_view s) {
  std::string out(s);
  // The unsigned char parameter matters: tolower is undefined for the negative values a plain char
  // may hold.
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return out;
}

}  // namespace

std::optional<bool> readBool(std::string_view text) {
  // Only letter case is evened out, blanks are not trimmed: "TRUE" reads as true, but " true"
  // matches no word and gives nullopt.
  const std::string t = lower(text);
  for (const char* yes : {"1", "true", "t", "yes", "y", "on"})
    if (t == yes) return true;
  for (const char* no : {"0", "false", "f", "no", "n", "off", ""})
    if (t == no) return false;
  return std::nullopt;
}

std::optional<int> readInt(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  std::string_view s = *text;
  while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
  // from_chars takes a minus sign but no plus sign.
  if (s.size() > 1 && s.front() == '+' && s[1] != '-') s.remove_prefix(1);
  if (s.empty()) return std::nullopt;
  int value = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value, 10);
  // The whole text must be used up: "12a" stops at the a and fails, and 2147483648 fails as out of
  // range.
  if (ec != std::errc{} || end != s.data() + s.size()) return std::nullopt;
  return value;
}

}  // namespace remote
