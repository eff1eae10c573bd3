/*
 * Turns level text such as "7" or "2-5" into two numbers; bounds and order are left to the caller.
 */
#include "play/play_options.h"

#include <charconv>

bool parseLevelRange(const std::string& text, int& first, int& last) {
  auto num = [](std::string_view s, int& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // The whole text must be used up, so "3x" and "" fail.
    return ec == std::errc() && p == s.data() + s.size();
  };
  auto dash = text.find('-');
  if (dash == std::string::npos) {
    if (!num(text, first)) return false;
    last = first;
    return true;
  }
  return num(std::string_view(text).substr(0, dash), first) && num(std::string_view(text).substr(dash + 1), last);
}
