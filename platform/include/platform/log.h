#pragma once
// The debug log: plain text lines at information, warning or error level.
#include <fmt/format.h>

#include <string_view>

namespace sw {

enum class LogLevel { Info, Warning, Error };

namespace log {

void write(LogLevel level, std::string_view message);

template <class... A>
void info(fmt::format_string<A...> f, A&&... a) {
  write(LogLevel::Info, fmt::format(f, std::forward<A>(a)...));
}
template <class... A>
void warning(fmt::format_string<A...> f, A&&... a) {
  write(LogLevel::Warning, fmt::format(f, std::forward<A>(a)...));
}
template <class... A>
void error(fmt::format_string<A...> f, A&&... a) {
  write(LogLevel::Error, fmt::format(f, std::forward<A>(a)...));
}

}  // namespace log
}  // namespace sw
