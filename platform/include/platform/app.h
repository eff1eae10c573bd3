#pragma once
// Application services: the wall clock, randomness, URLs, reachability and identity.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace sw {

// A local date and time, to the second.
struct DateTime {
  int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;

  // Seconds since 1970-01-01 00:00:00 of the same local calendar (no zone shift).
  std::int64_t toSeconds() const;
  static DateTime fromSeconds(std::int64_t s);
  // A signed 64-bit packing, stable across runs: 100-nanosecond ticks since 0001-01-01.
  std::int64_t toBinary() const;
  static DateTime fromBinary(std::int64_t ticks);
  DateTime addSeconds(double s) const;
  DateTime addHours(double h) const { return addSeconds(h * 3600.0); }
  DateTime addDays(double d) const { return addSeconds(d * 86400.0); }
  DateTime date() const { return {year, month, day, 0, 0, 0}; }
  int dayOfYear() const;
  // "2026-12-23 10:00:00"; parse also takes "2026-12-23T10:00:00" and a date alone.
  std::string toString() const;
  static std::optional<DateTime> parse(std::string_view text);

  friend auto operator<=>(const DateTime&, const DateTime&) = default;
};

// Seconds from a to b (b - a).
double secondsBetween(const DateTime& a, const DateTime& b);

class Clock {
 public:
  virtual ~Clock() = default;
  virtual DateTime now() = 0;       // local time
  virtual DateTime utcNow() = 0;
  // Seconds local time is ahead of UTC at the UTC moment `utc` (a zone's offset may differ
  // between moments, as with daylight saving). By default the offset it has now.
  virtual int utcOffsetSecondsAt(const DateTime& utc) {
    (void)utc;
    return static_cast<int>(secondsBetween(utcNow(), now()));
  }
};

// The one seedable random stream of the process: uniform 64-bit draws.
class RandomSource {
 public:
  virtual ~RandomSource() = default;
  virtual std::uint64_t next() = 0;
};

// What the device offers the game beyond the clock: opening links, reachability and identity.
class Device {
 public:
  virtual ~Device() = default;
  virtual void openURL(std::string_view url) = 0;
  virtual bool isNetworkReachable() = 0;
  virtual std::string identifier() = 0;
  virtual std::string productName() = 0;
  virtual std::string deviceUniqueIdentifier() = 0;
};

// The services installed in sw::Services (platform/services.h); without them, the machine's clock,
// a stream seeded with 1 and the default identity.
namespace App {

DateTime now();
DateTime utcNow();
// The local time of a UTC moment, with the zone's offset at that moment.
DateTime localFromUtc(const DateTime& utc);

// Uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
int randomRange(int minInclusive, int maxExclusive);
// Uniform float in [minInclusive, maxInclusive].
float randomRange(float minInclusive, float maxInclusive);
float randomValue();  // [0, 1]

void openURL(std::string_view url);
bool isNetworkReachable();
std::string identifier();
std::string productName();
std::string deviceUniqueIdentifier();

}  // namespace App
}  // namespace sw
