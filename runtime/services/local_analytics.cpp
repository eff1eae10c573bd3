#include "runtime/services/local_analytics.h"
#include "runtime/core/profile_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/app.h"
#include "platform/log.h"
#include "platform/services.h"
#include "platform/time.h"
#include "runtime/core/log_capture.h"

namespace sw::rt {

namespace {

constexpr std::size_t kEarlierRun = std::numeric_limits<std::size_t>::max();
// How often the writer looks for lines, and how many bytes waiting make it write at once.
constexpr std::chrono::milliseconds kWritePeriod{100};
// Records waiting for their line past which the writer is woken at once (about 256 KB of lines).
constexpr std::size_t kPromptWriteRecords = 2048;

// Writes all of `text`; 0, or the error that stopped it (part of the text may be written then:
// the reader skips a damaged last line).
int writeAll(int fd, const std::string& text) {
  const char* p = text.data();
  std::size_t left = text.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return 0;
}

}  // namespace

LocalAnalytics::LocalAnalytics(std::string path) : path_(std::move(path)), mainThread_(std::this_thread::get_id()) {
  // A pipe there would stall the read below, then every write.
  if (std::string problem = notAFileProblem(path_); !problem.empty()) {
    log::error("analytics log: {}; records are kept in memory only", problem);
    return;
  }
  std::size_t bad = 0;
  records_ = readAnalyticsLog(path_, &bad);
  logIndex_.assign(records_.size(), kEarlierRun);
  formatted_ = records_.size();  // those of earlier runs are in the file already
  if (bad > 0) log::warning("analytics log {}: {} unreadable line(s) skipped", path_, bad);
  // Non-blocking: a pipe put there since the check above fails to open instead of waiting.
  fd_ = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0644);
  if (fd_ < 0) {
    log::warning("analytics log {} cannot be opened; records are kept in memory only", path_);
    return;
  }
  writer_ = std::thread([this] { writeLoop(); });
}

LocalAnalytics::~LocalAnalytics() {
  if (Services::analytics() == this) Services::setAnalytics(nullptr);
  answers_.releaseAll();
  if (writer_.joinable()) {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_one();
    writer_.join();  // after writing what is left
  }
  if (fd_ >= 0) ::close(fd_);
}

void LocalAnalytics::writeLoop() {
  std::unique_lock lock(mutex_);
  for (;;) {
    // The writer looks for lines on its own clock rather than being woken for each: waking a
    // thread costs the logging thread a system call, and an event frame should cost none.
    wake_.wait_for(lock, kWritePeriod, [this] { return stopping_ || flushAsked_; });
    flushAsked_ = false;
    // The lines are made here rather than by the game: a record's JSON costs a dozen heap calls.
    for (; formatted_ < records_.size(); ++formatted_) {
      pending_ += toJsonLine(records_[formatted_]);
      pending_ += '\n';
    }
    if (pending_.empty()) {
      if (stopping_) break;
      drained_.notify_all();
      continue;
    }
    // Two buffers trade places, so neither side allocates once both have grown.
    writing_.swap(pending_);
    const std::size_t upTo = queued_;
    lock.unlock();
    const int error = writeAll(fd_, writing_);
    writing_.clear();
    const bool ok = error == 0;
    lock.lock();
    if (!ok) {
      const std::size_t lines = upTo - done_;
      lost_ += lines;
      // Once per run of failures, not once per batch; the next batch tries again.
      if (!failing_)
        log::error("analytics log {}: writing failed ({}); {} record(s) not saved", path_, std::strerror(error), lines);
    } else if (failing_) {
      log::info("analytics log {}: writing again ({} record(s) lost)", path_, lost_);
    }
    failing_ = !ok;
    done_ = upTo;
    drained_.notify_all();
  }
}

void LocalAnalytics::flush() {
  std::unique_lock lock(mutex_);
  if (!writer_.joinable()) return;
  flushAsked_ = true;
  wake_.notify_one();
  drained_.wait(lock, [this] { return done_ == queued_; });
}

std::size_t LocalAnalytics::linesLost() const {
  std::lock_guard lock(mutex_);
  return lost_;
}

LocalAnalytics* LocalAnalytics::installed() { return dynamic_cast<LocalAnalytics*>(Services::analytics()); }

void LocalAnalytics::checkDependencies(std::function<void(AnalyticsDependencies)> answer) {
  if (!answer) return;
  AnalyticsDependencies status = dependencyAnswer_.load();
  answers_.start([answer = std::move(answer), status]() -> std::function<void()> {
    return [answer, status] { answer(status); };
  }, 0);
}

void LocalAnalytics::append(AnalyticsRecord r) {
  // The game clock is a float: kept to the millisecond, it reads 91.733, not 91.73333740234375.
  if (std::this_thread::get_id() == mainThread_) r.gameTime = std::round(double(Time::time()) * 1000.0) / 1000.0;
  r.wallClock = App::now().toString();
  std::lock_guard lock(mutex_);
  logIndex_.push_back(logRecordCount());
  log::info("analytics: {}", summaryLine(r));
  records_.push_back(std::move(r));
  if (writer_.joinable()) {
    ++queued_;
    // A burst of records is written without waiting for the writer's clock.
    if (records_.size() - formatted_ >= kPromptWriteRecords) {
      flushAsked_ = true;
      wake_.notify_one();
    }
  }
}

void LocalAnalytics::logEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters) {
  if (!analyticsOn_.load()) return;
  AnalyticsRecord r;
  r.kind = AnalyticsRecord::Kind::Event;
  r.name = name;
  r.parameters = parameters;
  append(std::move(r));
}

void LocalAnalytics::setUserProperty(std::string_view name, std::string_view value) {
  if (!analyticsOn_.load()) return;
  AnalyticsRecord r;
  r.kind = AnalyticsRecord::Kind::UserProperty;
  r.name = name;
  r.value = value;
  append(std::move(r));
}

void LocalAnalytics::setCrashUserId(std::string_view id) {
  if (!crashOn_.load()) return;
  AnalyticsRecord r;
  r.kind = AnalyticsRecord::Kind::CrashUserId;
  r.value = id;
  append(std::move(r));
}

void LocalAnalytics::setCrashKey(std::string_view key, std::string_view value) {
  if (!crashOn_.load()) return;
  AnalyticsRecord r;
  r.kind = AnalyticsRecord::Kind::CrashKey;
  r.name = key;
  r.value = value;
  append(std::move(r));
}

void LocalAnalytics::recordNonFatal(std::string_view description) {
  if (!crashOn_.load()) return;
  AnalyticsRecord r;
  r.kind = AnalyticsRecord::Kind::NonFatal;
  r.value = description;
  append(std::move(r));
}

std::vector<AnalyticsRecord> LocalAnalytics::records(std::size_t index) const {
  std::lock_guard lock(mutex_);
  if (index >= records_.size()) return {};
  return {records_.begin() + static_cast<std::ptrdiff_t>(index), records_.end()};
}

std::size_t LocalAnalytics::count() const {
  std::lock_guard lock(mutex_);
  return records_.size();
}

std::vector<AnalyticsRecord> LocalAnalytics::recordsSinceLogIndex(std::size_t logRecordIndex) const {
  std::lock_guard lock(mutex_);
  std::vector<AnalyticsRecord> out;
  for (std::size_t i = 0; i < records_.size(); ++i)
    if (logIndex_[i] != kEarlierRun && logIndex_[i] >= logRecordIndex) out.push_back(records_[i]);
  return out;
}

}  // namespace sw::rt
