/*
 * Tells the game the time, draws its random numbers and reaches the device for it. Each sw::App
 * call looks up the service installed at that moment and otherwise uses a fallback, so a world
 * with nothing installed still runs. ManualClock keeps local time and an offset under one mutex
 * and derives UTC from them, while SystemClock asks the C library on each call. The random
 * functions share one stream, so an added or removed draw changes the results of later ones.
 */
#include "runtime/core/app_services.h"

#include <ctime>

#include <spawn.h>
#include <sys/wait.h>

#include "platform/log.h"
#include "platform/services.h"
#include "runtime/core/engine_context.h"

extern char** environ;

namespace sw::rt {

namespace {
// std::tm counts years from 1900 and months from 0, so tm_year 126 with tm_mon 0 becomes January
// 2026.
DateTime fromTm(const std::tm& t) {
  return {t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec};
}
}  // namespace

DateTime ManualClock::now() {
  std::lock_guard lock(mutex_);
  return local_;
}
DateTime ManualClock::utcNow() {
  std::lock_guard lock(mutex_);
  // Local time is ahead of UTC by the offset: 12:00 at +120 minutes adds -7200 seconds and gives
  // 10:00.
  return local_.addSeconds(-offsetMinutes_ * 60.0);
}
int ManualClock::utcOffsetSecondsAt(const DateTime&) {
  std::lock_guard lock(mutex_);
  return offsetMinutes_ * 60;
}
void ManualClock::setUtcOffsetMinutes(int minutes) {
  std::lock_guard lock(mutex_);
  offsetMinutes_ = minutes;
}
void ManualClock::set(DateTime local) {
  std::lock_guard lock(mutex_);
  local_ = local;
}
// Leaves the locking to advanceSeconds, as one thread must not lock a std::mutex twice.
void ManualClock::advanceHours(double hours) { advanceSeconds(hours * 3600.0); }
void ManualClock::advanceSeconds(double seconds) {
  std::lock_guard lock(mutex_);
  local_ = local_.addSeconds(seconds);
}

DateTime SystemClock::now() {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  return fromTm(tm);
}
DateTime SystemClock::utcNow() {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&t, &tm);
  return fromTm(tm);
}
int SystemClock::utcOffsetSecondsAt(const DateTime& utc) {
  std::tm tm{};
  const std::time_t t = static_cast<std::time_t>(utc.toSeconds());
  if (!localtime_r(&t, &tm)) return 0;
  return static_cast<int>(tm.tm_gmtoff);
}

void AppServicesImpl::openURL(std::string_view url) {
  // Recorded before the checks below, so openedUrls also lists links that are refused or not
  // handed on.
  opened_.emplace_back(url);
  log::info("open URL {}", url);
  if (!settings_.openUrlsWithDesktop) return;
  // Only web and store links go to the desktop, and never through a shell.
  if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0 && url.rfind("market://", 0) != 0) {
    log::warning("URL not handed to the desktop: {}", url);
    return;
  }
  std::string u(url);
  char* argv[] = {const_cast<char*>("xdg-open"), u.data(), nullptr};
  pid_t pid;
  if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0)
    log::warning("xdg-open is not available");
}

}  // namespace sw::rt

namespace sw::App {
namespace {
// Without installed services (a bare world in a test): the machine's clock, a stream seeded
// with 1 and the default identity.
Clock& clock() {
  static rt::SystemClock machine;
  Clock* c = Services::clock();
  return c ? *c : machine;
}
// The stream without installed services starts again with each run.
struct FallbackRandom {
  static constexpr rt::PartLifetime kLifetime = rt::PartLifetime::Run;
  rt::SeededRandom stream{1};
};
std::uint64_t draw() {
  RandomSource* r = Services::random();
  return r ? r->next() : rt::context().part<FallbackRandom>().stream.next();
}
const rt::AppSettings kDefaultIdentity;
}  // namespace

DateTime now() { return clock().now(); }
DateTime utcNow() { return clock().utcNow(); }
// The offset is the one in force at `utc`, not today's, so dates across a daylight saving change
// convert correctly.
DateTime localFromUtc(const DateTime& utc) { return utc.addSeconds(clock().utcOffsetSecondsAt(utc)); }

int randomRange(int minInclusive, int maxExclusive) {
  // An empty or reversed range takes nothing from the stream.
  if (maxExclusive <= minInclusive) return minInclusive;
  // Widened before subtracting, since INT_MIN to INT_MAX spans 4294967295, which an int cannot
  // hold.
  std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
  // Rejection sampling keeps the draw uniform and the same on every standard library.
  std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
  // With span 10 the limit is 18446744073709551610, a multiple of 10, so the top six raw values
  // are drawn again and one call may use several draws.
  std::uint64_t x;
  do x = draw();
  while (x >= limit);
  return static_cast<int>(minInclusive + static_cast<std::int64_t>(x % span));
}

float randomRange(float minInclusive, float maxInclusive) {
  return minInclusive + (maxInclusive - minInclusive) * randomValue();
}

// Keeps the top 24 bits, which a float holds exactly, and divides by 16777215, so both 0 and 1 can
// come out.
float randomValue() { return static_cast<float>(draw() >> 40) / static_cast<float>((1ULL << 24) - 1); }

void openURL(std::string_view url) {
  if (Device* d = Services::device()) d->openURL(url);
  else log::info("open URL {} (no device installed)", url);
}
bool isNetworkReachable() {
  Device* d = Services::device();
  return d ? d->isNetworkReachable() : true;
}
std::string identifier() {
  Device* d = Services::device();
  return d ? d->identifier() : kDefaultIdentity.identifier;
}
std::string productName() {
  Device* d = Services::device();
  return d ? d->productName() : kDefaultIdentity.productName;
}
std::string deviceUniqueIdentifier() {
  Device* d = Services::device();
  return d ? d->deviceUniqueIdentifier() : kDefaultIdentity.deviceId;
}

}  // namespace sw::App
