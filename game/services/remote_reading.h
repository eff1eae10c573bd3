#pragma once
// How remote texts read as values: the rules every remote key and record member follows.
#include <optional>
#include <string>
#include <string_view>

namespace remote {

// true for "1", "true", "t", "yes", "y", "on"; false for "0", "false", "f", "no", "n", "off" and
// ""; letter case ignored. Anything else is a format error (nullopt).
std::optional<bool> readBool(std::string_view text);
// A decimal 32-bit integer with an optional sign and blanks around it. Empty text, a null field,
// out-of-range or other text is a format error (nullopt).
std::optional<int> readInt(const std::optional<std::string>& text);

}  // namespace remote
