#pragma once
// The local stand-in for the remote-configuration service. The active values live in a JSON file
// of the profile (an object of strings; absent before the first activation). A fetch reads the
// values the operators publish from another JSON file, on a thread of its own as the real client
// answers, and keeps them until they are activated. Tests steer the next outcome. Any thread may
// call it.
#include <atomic>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/remote_config.h"

namespace sw::rt {

class LocalRemoteConfig final : public RemoteConfigService {
 public:
  // The largest published or active file read, and how deep it may nest.
  static constexpr std::size_t kMaxBytes = 256u << 10;
  static constexpr int kMaxDepth = 16;

  // `activePath`: the profile's active values; `publishedPath`: what a fetch reads.
  LocalRemoteConfig(std::string activePath, std::string publishedPath);
  ~LocalRemoteConfig() override;
  LocalRemoteConfig(const LocalRemoteConfig&) = delete;
  LocalRemoteConfig& operator=(const LocalRemoteConfig&) = delete;

  static LocalRemoteConfig* installed();

  std::optional<std::string> activeValue(std::string_view key) const override;
  void fetch(double cacheExpirySeconds, std::function<void(RemoteFetchOutcome)> done) override;
  bool activate() override;
  RemoteFetchStatus lastFetchStatus() const override;
  std::string lastFetchTime() const override;

  // What the next fetch reports, whatever the file holds (tests): a pending status, a failed or
  // cancelled request. Cleared by the fetch that uses it.
  void failNextFetch(RemoteFetchOutcome outcome, RemoteFetchStatus status);
  // Waits for every fetch thread to end (tests, shutdown).
  void joinFetches();

  std::map<std::string, std::string> activeValues() const;
  const std::string& publishedPath() const { return publishedPath_; }

  // Reads a file of values: an object whose members are strings (numbers and booleans are kept
  // as their text). Empty and error text on any fault; a missing file is an error too.
  static std::map<std::string, std::string> readValues(const std::string& path, std::string* error);
  // Writes `values` to `path` through a temporary file; false (and logged) when that fails.
  static bool writeValues(const std::string& path, const std::map<std::string, std::string>& values);

 private:
  void runFetch(double cacheExpirySeconds, std::string requestTime, std::function<void(RemoteFetchOutcome)> done);

  std::string activePath_;
  std::string publishedPath_;

  mutable std::mutex mutex_;
  std::map<std::string, std::string> active_;
  std::optional<std::map<std::string, std::string>> fetched_;
  RemoteFetchStatus status_ = RemoteFetchStatus::Failure;
  std::string fetchTime_;
  double fetchSteadySeconds_ = -1;  // monotonic time of the last successful fetch
  std::optional<std::pair<RemoteFetchOutcome, RemoteFetchStatus>> forced_;
  std::vector<std::thread> workers_;
};

}  // namespace sw::rt
