#pragma once
// The local stand-in for the remote-configuration service. The active values live in a JSON file
// of the profile (an object of strings; absent before the first activation). A fetch reads the
// values the operators publish from another JSON file or from an http(s) URL, on a thread of its
// own as the real client answers, and keeps them until they are activated. The answer comes in
// the stand-in's slot of the frame (TimedAnswers: the first frame after the request, or later
// when a delay is set), so a run answers in the same frame every time. Like the real client
// it fails without network and answers from its cache while the last fetch is younger than the
// expiry asked for (measured on the installed wall clock; the cache lasts for the process).
// Tests steer the next outcome. Any thread may call it.
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "platform/remote_config.h"
#include "runtime/core/system.h"
#include "runtime/core/world.h"
#include "runtime/services/http_get.h"
#include "runtime/services/timed_answers.h"

namespace sw::rt {

class LocalRemoteConfig final : public RemoteConfigService, public System {
 public:
  // A fetch's answer as it was given to the game: which fetch (counted from 0 over this object's
  // life), what it reported, the values it brought (a fetch that read the file or the server)
  // and why it failed (for the log line; empty when it did not, or was told to).
  struct FetchAnswer {
    long fetch = 0;
    RemoteFetchOutcome outcome = RemoteFetchOutcome::Completed;
    RemoteFetchStatus status = RemoteFetchStatus::Success;
    std::optional<std::map<std::string, std::string>> values;
    std::string failure;
    bool inFrame = true;  // in the stand-in's slot of a frame; false: by joinFetches()
  };
  // Where fetches take their answers from instead of the file or the server (a replay).
  struct AnswerSource {
    // The next answer due now, in a frame's slot (`inFrame`) or in joinFetches(); nullopt: none.
    std::function<std::optional<FetchAnswer>(bool inFrame)> next;
    // An answer for a fetch that is not under way.
    std::function<void(const FetchAnswer&)> unmatched;
  };

  // The largest published or active file read, and how deep it may nest.
  static constexpr std::size_t kMaxBytes = 256u << 10;
  static constexpr int kMaxDepth = 16;

  // `activePath`: the profile's active values; `publishedSource`: what a fetch reads, a file or
  // an http(s) URL; `defaultsPath`: what the operators publish when that file does not exist.
  LocalRemoteConfig(std::string activePath, std::string publishedSource, std::string defaultsPath = {});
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
  // Seconds of frame time from a request to its answer (0: the request's own frame slot).
  void setAnswerSeconds(double seconds);
  // Answers every fetch under way now, each waited for up to its deadline (tests, the console).
  void joinFetches();
  // Drops every fetch under way without waiting: no answer runs (shutdown).
  void abandonFetches();
  // Wall-clock seconds a fetch may take in all (15 by default); one still not answered then
  // fails, and its late answer is dropped.
  void setDeadlineSeconds(double seconds);
  double deadlineSeconds() const;
  std::size_t fetchesUnderWay() const;

  // Told of every answer as it is given to the game, on the game thread, before the fetch's
  // caller is (a recorder); empty: nobody.
  void setAnswerTap(std::function<void(const FetchAnswer&)> tap);
  // From now on no fetch reads the file or the server: each waits for the answer `source`
  // gives for it. Set it before the first fetch.
  void answerFrom(AnswerSource source);

  SystemSlot slot() const override { return SystemSlot::Services; }
  void animate(float scaledDt, float unscaledDt) override;

  std::map<std::string, std::string> activeValues() const;
  // A hash of the fetched and the active values, kept as they change: a state hash may read it
  // every frame without copying them.
  std::uint64_t valuesDigest() const { return digest_.load(std::memory_order_relaxed); }
  const std::string& activePath() const { return activePath_; }
  // The file or URL a fetch reads.
  const std::string& publishedPath() const { return publishedSource_; }

  // Reads a file of values: an object whose members are strings (numbers and booleans are kept
  // as their text). Empty and error text on any fault; a missing file is an error too.
  static std::map<std::string, std::string> readValues(const std::string& path, std::string* error);
  // The same for text from a server, `source` naming it in the error.
  static std::map<std::string, std::string> parseValues(const std::string& text, const std::string& source,
                                                        std::string* error);
  // Reads the values at a file or URL.
  static std::map<std::string, std::string> readSource(const std::string& source, std::string* error,
                                                       HttpGetLimits limits = {});
  // Writes `values` to `path` through a temporary file; false (and logged) when that fails.
  static bool writeValues(const std::string& path, const std::map<std::string, std::string>& values);
  // Publishes `value` under `key` in the file of values at `path` (created when missing, from the
  // values of `defaultsPath` when that is given); nullopt takes the key out. A file that does
  // not read is left as it is: false, with the reason.
  static bool publishValue(const std::string& path, const std::string& key, const std::optional<std::string>& value,
                           std::string* error, const std::string& defaultsPath = {});
  const std::string& defaultsPath() const { return defaultsPath_; }

 private:
  // What the caller's thread knew when it asked: the clock and the network are read there.
  struct Request {
    double cacheExpirySeconds = 0;
    std::string time;     // local wall-clock time, as text
    double utcSeconds = 0;
    bool networkReachable = true;
  };
  using Done = std::shared_ptr<std::function<void(RemoteFetchOutcome)>>;
  // A fetch waiting for an answer from the source: its caller and when it asked.
  struct Waiting {
    Done done;
    std::string time;
    double utcSeconds = 0;
  };
  // Gives `answer` to the game: its values kept (fetched at `time`), the tap told, the caller answered.
  void deliver(FetchAnswer answer, const std::string& time, double utcSeconds, const Done& done);
  // Recomputes valuesDigest() (with the lock held).
  void refreshDigest();
  // The source's answers due now.
  void takeAnswers(bool inFrame);
  void finishFetch(RemoteFetchOutcome outcome, RemoteFetchStatus status, const Done& done);

  std::string activePath_;
  std::string publishedSource_;
  std::string defaultsPath_;

  mutable std::mutex mutex_;
  std::map<std::string, std::string> active_;
  std::optional<std::map<std::string, std::string>> fetched_;
  RemoteFetchStatus status_ = RemoteFetchStatus::Failure;
  std::string fetchTime_;
  std::optional<double> fetchUtcSeconds_;  // wall-clock time of the last successful fetch
  std::optional<std::pair<RemoteFetchOutcome, RemoteFetchStatus>> forced_;
  double answerSeconds_ = 0;
  double deadlineSeconds_ = 15;
  long fetches_ = 0;           // fetches asked for so far
  bool joining_ = false;       // inside joinFetches() (game thread)
  std::function<void(const FetchAnswer&)> tap_;
  AnswerSource source_;
  std::map<long, Waiting> waiting_;  // fetches waiting for the source, by number
  std::atomic<std::uint64_t> digest_{0};
  TimedAnswers answers_;  // last: its threads end before the fields they use go
};

}  // namespace sw::rt
