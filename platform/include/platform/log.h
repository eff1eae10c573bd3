#pragma once
// The debug log: plain text lines at information, warning or error level.
#include <fmt/format.h>

#include <string_view>

namespace sw {

enum class LogLevel { Info, Warning, Error };

namespace log {

void write(LogLevel level, std::string_view message);

// Lines are formatted into a buffer on the stack: one of up to 500 bytes costs no heap memory.
template <class... A>
void writeFormatted(LogLevel level, fmt::format_string<A...> f, A&&... a) {
  fmt::basic_memory_buffer<char, 500> line;
  fmt::format_to(fmt::appender(line), f, std::forward<A>(a)...);
  write(level, std::string_view(line.data(), line.size()));
}

template <class... A>
void info(fmt::format_string<A...> f, A&&... a) {
  writeFormatted(LogLevel::Info, f, std::forward<A>(a)...);
}
template <class... A>
void warning(fmt::format_string<A...> f, A&&... a) {
  writeFormatted(LogLevel::Warning, f, std::forward<A>(a)...);
}
template <class... A>
void error(fmt::format_string<A...> f, A&&... a) {
  writeFormatted(LogLevel::Error, f, std::forward<A>(a)...);
}

}  // namespace log
}  // namespace sw
