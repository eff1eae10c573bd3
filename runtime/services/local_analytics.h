#pragma once
// The local stand-in for the analytics and crash-reporting service: every event with its
// parameters, every user property and every crash-reporting call is appended to the profile's
// analytics log (analytics_record.h gives the format) and kept in memory for reading back.
// The log of earlier runs on the profile is read at construction, so a record's index is its
// place in the file. Any thread may call it. The file is written on a thread of its own, about
// ten times a second, as the real client sends in batches in the background, so an event costs a
// frame no file write; a write that fails is an error in the debug log and is counted.
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/analytics.h"
#include "runtime/core/system.h"
#include "runtime/core/world.h"
#include "runtime/services/analytics_record.h"
#include "runtime/services/timed_answers.h"

namespace sw::rt {

class LocalAnalytics final : public AnalyticsService, public System {
 public:
  // Appends to the log at `path`; its folder must exist. A file that cannot be opened is
  // logged once and the records are kept in memory only.
  explicit LocalAnalytics(std::string path);
  ~LocalAnalytics() override;
  LocalAnalytics(const LocalAnalytics&) = delete;
  LocalAnalytics& operator=(const LocalAnalytics&) = delete;

  // The installed service when it is a LocalAnalytics, else null.
  static LocalAnalytics* installed();

  // Answers on a thread of its own, as the real client does, in the stand-in's slot of the first
  // frame after the request (see TimedAnswers); Available unless told otherwise.
  void checkDependencies(std::function<void(AnalyticsDependencies)> answer) override;
  void setDependencyAnswer(AnalyticsDependencies status) { dependencyAnswer_.store(status); }
  // Answers every check under way now and waits for them (tests, shutdown).
  void answerChecks() { answers_.releaseAll(); }
  SystemSlot slot() const override { return SystemSlot::Services; }
  void animate(float, float unscaledDt) override { answers_.advance(unscaledDt); }

  void setAnalyticsCollectionEnabled(bool on) override { analyticsOn_.store(on); }
  bool analyticsCollectionEnabled() const { return analyticsOn_.load(); }
  void logEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters) override;
  void setUserProperty(std::string_view name, std::string_view value) override;
  using AnalyticsService::logEvent;

  void setCrashCollectionEnabled(bool on) override { crashOn_.store(on); }
  bool crashCollectionEnabled() const { return crashOn_.load(); }
  void setCrashUserId(std::string_view id) override;
  void setCrashKey(std::string_view key, std::string_view value) override;
  void recordNonFatal(std::string_view description) override;

  // Records from `index` on (copies), and how many there are.
  std::vector<AnalyticsRecord> records(std::size_t index = 0) const;
  std::size_t count() const;
  // Records made in this process since the debug log held `logRecordIndex` lines: each record
  // also writes one information line to the debug log, which orders it against everything else
  // logged (a console script begins at a debug-log index).
  std::vector<AnalyticsRecord> recordsSinceLogIndex(std::size_t logRecordIndex) const;
  const std::string& path() const { return path_; }
  // Waits until every record so far is in the file (or its write has failed).
  void flush();
  // Records whose write to the file failed, in this process.
  std::size_t linesLost() const;

 private:
  void append(AnalyticsRecord record);
  void writeLoop();

  std::string path_;
  std::thread::id mainThread_;
  std::atomic<AnalyticsDependencies> dependencyAnswer_{AnalyticsDependencies::Available};
  std::atomic<bool> analyticsOn_{true};
  std::atomic<bool> crashOn_{true};

  mutable std::mutex mutex_;
  int fd_ = -1;  // the log file, written by the writer thread only
  std::vector<AnalyticsRecord> records_;
  std::size_t formatted_ = 0;  // records whose line the writer has made (or that were read from the file)
  // Lines waiting for the writer, how many were handed to it and how many it has done with.
  std::string pending_;
  std::string writing_;  // the writer's side
  std::size_t queued_ = 0, done_ = 0, lost_ = 0;
  bool failing_ = false, stopping_ = false, flushAsked_ = false;
  std::condition_variable wake_, drained_;
  std::thread writer_;
  // For each record, the debug-log index of its line; records read from an earlier run have none.
  std::vector<std::size_t> logIndex_;
  TimedAnswers answers_;  // last: its threads end before the fields they use go
};

}  // namespace sw::rt
