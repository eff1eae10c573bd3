#pragma once
// The runtime's application services: clocks, the random generator, URLs, reachability, identity.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <random>
#include <string>
#include <vector>

#include "platform/app.h"

namespace sw::rt {

// A clock that moves only when told to: tests and scripts set and advance it.
// Frames do not move it; the wall clock and game time are independent, as on a device.
class ManualClock final : public Clock {
 public:
  explicit ManualClock(DateTime start = {2026, 1, 1, 12, 0, 0}, int utcOffsetMinutes = 0)
      : local_(start), offsetMinutes_(utcOffsetMinutes) {}
  DateTime now() override;
  DateTime utcNow() override;
  int utcOffsetSecondsAt(const DateTime& utc) override;
  void set(DateTime local);
  // The zone: minutes local time is ahead of UTC (the local time stays as it is).
  void setUtcOffsetMinutes(int minutes);
  void advanceHours(double hours);
  void advanceSeconds(double seconds);

 private:
  std::mutex mutex_;
  DateTime local_;
  int offsetMinutes_;
};

// The machine's clock and time zone.
class SystemClock final : public Clock {
 public:
  DateTime now() override;
  DateTime utcNow() override;
  int utcOffsetSecondsAt(const DateTime& utc) override;
};

struct AppSettings {
  std::string identifier = "com.stuntway.game";
  std::string productName = "stuntway";
  std::string deviceId = "stuntway-desktop-0001";
  bool openUrlsWithDesktop = false;  // hand opened URLs to xdg-open
};

// The one random stream, seedable so that a run can be replayed.
class SeededRandom final : public RandomSource {
 public:
  explicit SeededRandom(std::uint64_t seed) : rng_(seed) {}
  std::uint64_t next() override { return rng_(); }
  void seed(std::uint64_t s) { rng_.seed(s); }

 private:
  std::mt19937_64 rng_;
};

// The desktop as the device: URLs are recorded (and, when set, handed to xdg-open), network
// reachability is a switch, the identity comes from the settings.
class AppServicesImpl final : public Device {
 public:
  explicit AppServicesImpl(AppSettings settings = {}) : settings_(std::move(settings)) {}

  void openURL(std::string_view url) override;
  bool isNetworkReachable() override { return network_.load(); }
  std::string identifier() override { return settings_.identifier; }
  std::string productName() override { return settings_.productName; }
  std::string deviceUniqueIdentifier() override { return settings_.deviceId; }

  const std::vector<std::string>& openedUrls() const { return opened_; }
  bool networkReachable() const { return network_.load(); }
  void setNetworkReachable(bool on) { network_.store(on); }
  const AppSettings& settings() const { return settings_; }
  AppSettings& settings() { return settings_; }

 private:
  AppSettings settings_;
  std::vector<std::string> opened_;
  std::atomic<bool> network_{true};
};

}  // namespace sw::rt
