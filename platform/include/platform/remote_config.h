#pragma once
// The remote-configuration service: values that the game's operators publish, fetched on request
// and made active on request. The active values stay on the device between runs; before the first
// activation there are none.
//
// A fetch answers later on a thread of the service's own: the caller hands the answer to the game
// thread (platform/main_thread.h) before it touches game state. Nothing here throws.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace sw {

// How a fetch request ended, as its completion reports it.
enum class RemoteFetchOutcome { Completed = 0, Failed, Cancelled };
// The service's status of its last fetch.
enum class RemoteFetchStatus { Success = 0, Failure, Pending };
// "Completed", "Failed"... / "Success", "Failure", "Pending".
inline const char* toString(RemoteFetchOutcome outcome) {
  switch (outcome) {
    case RemoteFetchOutcome::Completed: return "Completed";
    case RemoteFetchOutcome::Failed: return "Failed";
    case RemoteFetchOutcome::Cancelled: return "Cancelled";
  }
  return "?";
}
inline const char* toString(RemoteFetchStatus status) {
  switch (status) {
    case RemoteFetchStatus::Success: return "Success";
    case RemoteFetchStatus::Failure: return "Failure";
    case RemoteFetchStatus::Pending: return "Pending";
  }
  return "?";
}

class RemoteConfigService {
 public:
  virtual ~RemoteConfigService() = default;

  // The active value of `key`; nullopt when the key has none (the game reads that as "").
  virtual std::optional<std::string> activeValue(std::string_view key) const = 0;
  // Asks for the published values unless the last fetch is younger than `cacheExpirySeconds`;
  // `done` runs once when the request ends, possibly on another thread.
  virtual void fetch(double cacheExpirySeconds, std::function<void(RemoteFetchOutcome)> done) = 0;
  // Makes the last fetched values the active ones, also for later runs. False when there was
  // nothing new to activate.
  virtual bool activate() = 0;
  virtual RemoteFetchStatus lastFetchStatus() const = 0;
  // The wall-clock time of the last successful fetch as text; empty before one.
  virtual std::string lastFetchTime() const = 0;
};

}  // namespace sw
