/*
 * Turns calendar fields into a count of seconds from 1970-01-01 and back; day of year, tick values
 * and added seconds are all worked out through that count. No time zone is applied, and a day is
 * taken as 86400 seconds. Text is checked field by field when parsed, while the conversions take
 * the fields as they are.
 */
#include <chrono>
#include <cstdio>

#include <fmt/format.h>

#include "platform/app.h"

namespace sw {
namespace {
using namespace std::chrono;
constexpr std::int64_t kTicksPerSecond = 10'000'000;
// Days from 0001-01-01 to 1970-01-01 in the proleptic Gregorian calendar.
constexpr std::int64_t kEpochDays = 719162;
}  // namespace

std::int64_t DateTime::toSeconds() const {
  auto d = sys_days{year_month_day{std::chrono::year{year}, std::chrono::month{unsigned(month)}, std::chrono::day{unsigned(day)}}};
  return d.time_since_epoch().count() * 86400LL + hour * 3600LL + minute * 60LL + second;
}

// Rounds the day down rather than towards zero, so the remainder stays within 0..86399 before 1970
// too: -1 gives day -1 and remainder 86399, which is 1969-12-31 23:59:59.
DateTime DateTime::fromSeconds(std::int64_t s) {
  std::int64_t days = s >= 0 ? s / 86400 : -((-s + 86399) / 86400);
  std::int64_t rem = s - days * 86400;
  year_month_day ymd{sys_days{std::chrono::days{days}}};
  return {int(ymd.year()), int(unsigned(ymd.month())), int(unsigned(ymd.day())), int(rem / 3600),
          int(rem % 3600 / 60), int(rem % 60)};
}

std::int64_t DateTime::toBinary() const { return (toSeconds() + kEpochDays * 86400LL) * kTicksPerSecond; }

DateTime DateTime::fromBinary(std::int64_t ticks) {
  return fromSeconds(ticks / kTicksPerSecond - kEpochDays * 86400LL);
}

// Rounds to the nearest second, halves away from zero: 1.5 adds 2 and -1.5 takes 2 away.
DateTime DateTime::addSeconds(double s) const {
  return fromSeconds(toSeconds() + static_cast<std::int64_t>(s >= 0 ? s + 0.5 : s - 0.5));
}

int DateTime::dayOfYear() const {
  return static_cast<int>((date().toSeconds() - DateTime{year, 1, 1}.toSeconds()) / 86400) + 1;
}

std::string DateTime::toString() const {
  return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", year, month, day, hour, minute, second);
}

std::optional<DateTime> DateTime::parse(std::string_view text) {
  DateTime d;
  std::string s(text);
  char sep = 0;
  int n = std::sscanf(s.c_str(), "%d-%d-%d%c%d:%d:%d", &d.year, &d.month, &d.day, &sep, &d.hour, &d.minute,
                      &d.second);
  // Three fields are a date alone and six lack the seconds; four or five, such as a date with only
  // an hour, are refused.
  if (n == 3) {
    d.hour = d.minute = d.second = 0;
  } else if (n == 6) {
    d.second = 0;
  } else if (n != 7) {
    return std::nullopt;
  }
  if (n > 3 && sep != ' ' && sep != 'T') return std::nullopt;
  if (d.month < 1 || d.month > 12 || d.day < 1 || d.hour < 0 || d.hour > 23 || d.minute < 0 || d.minute > 59 ||
      d.second < 0 || d.second > 60)
    return std::nullopt;
  // Catches what the ranges above let through: 2023-02-29 has a fair month and day but is no real
  // date.
  year_month_day ymd{std::chrono::year{d.year}, std::chrono::month{unsigned(d.month)}, std::chrono::day{unsigned(d.day)}};
  if (!ymd.ok()) return std::nullopt;
  return d;
}

double secondsBetween(const DateTime& a, const DateTime& b) {
  return static_cast<double>(b.toSeconds() - a.toSeconds());
}

}  // namespace sw
