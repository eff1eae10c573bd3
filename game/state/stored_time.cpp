/*
 * Converts moments to and from their two stored text forms. The packed form is checked for number
 * syntax, mark bits and range before it becomes a date, and unpackLocal then moves the result to
 * local time. The local form is checked by formatting the parsed date again and comparing the
 * texts. Damaged text gives none rather than a guess.
 */
#include "state/stored_time.h"

#include <charconv>

#include <fmt/format.h>

namespace storedtime {

namespace {

constexpr std::uint64_t kLocalMark = std::uint64_t{1} << 63;
constexpr std::uint64_t kUtcMark = std::uint64_t{1} << 62;
constexpr std::uint64_t kTickMask = kUtcMark - 1;
constexpr std::int64_t kTicksPerSecond = 10'000'000;
constexpr sw::DateTime kFirst{1, 1, 1, 0, 0, 0};
constexpr sw::DateTime kLast{9999, 12, 31, 23, 59, 59};

std::optional<std::int64_t> parseInt64(std::string_view text) {
  std::int64_t v = 0;
  const char* end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data(), end, v);
  // The whole text must be consumed, so "12x" is refused, and so are a leading space or plus sign,
  // which from_chars does not skip.
  if (ec != std::errc{} || p != end || text.empty()) return std::nullopt;
  return v;
}

bool inYears(const sw::DateTime& d) { return d >= kFirst && d <= kLast; }

}  // namespace

std::string pack(const sw::DateTime& utc) {
  // A date outside the supported years is stored as the nearest end instead of failing.
  const sw::DateTime d = utc < kFirst ? kFirst : utc > kLast ? kLast : utc;
  // The mask lets nothing above the tick bits into the text before bit 63 is added.
  const auto ticks = static_cast<std::uint64_t>(d.toBinary()) & kTickMask;
  return std::to_string(static_cast<std::int64_t>(ticks | kLocalMark));
}

std::optional<sw::DateTime> unpack(std::string_view text) {
  const auto v = parseInt64(text);
  if (!v) return std::nullopt;
  const auto bits = static_cast<std::uint64_t>(*v);
  if ((bits & kLocalMark) == 0 || (bits & kUtcMark) != 0) return std::nullopt;
  const auto ticks = static_cast<std::int64_t>(bits & kTickMask);
  // Compared in whole seconds because kLast has no fraction: half a second past 23:59:59 on the
  // last day still passes, the next full second does not.
  if (ticks / kTicksPerSecond > kLast.toBinary() / kTicksPerSecond) return std::nullopt;
  return sw::DateTime::fromBinary(ticks);
}

bool isPackedOrEmpty(std::string_view text) { return text.empty() || unpack(text).has_value(); }

std::string packNow() { return pack(sw::App::utcNow()); }

std::optional<sw::DateTime> unpackLocal(std::string_view text) {
  const auto utc = unpack(text);
  if (!utc) return std::nullopt;
  const sw::DateTime local = sw::App::localFromUtc(*utc);
  // The zone offset can carry a moment close to either end out of the supported years.
  if (!inYears(local)) return std::nullopt;
  return local;
}

std::string formatLocal(const sw::DateTime& d) {
  return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}", d.year, d.month, d.day, d.hour, d.minute, d.second);
}

std::optional<sw::DateTime> parseLocal(std::string_view text) {
  const auto d = sw::DateTime::parse(text);
  // The parser is lenient (a date alone, a space, trailing text): only the written form counts.
  if (!d || !inYears(*d) || formatLocal(*d) != text) return std::nullopt;
  return d;
}

bool isLocalTextOrEmpty(std::string_view text) { return text.empty() || parseLocal(text).has_value(); }

}  // namespace storedtime
