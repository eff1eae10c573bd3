#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

#include "runtime/core/log_capture.h"
#include "runtime/core/profile_file.h"
#include "runtime/core/log_ring.h"

namespace sw {
namespace {

// Records kept in memory: the last 131,072 lines or 8 MB of text, whichever is less (a long run
// drops the oldest; the indices handed out count every record since the start).
constexpr std::size_t kRecordSlots = std::size_t{1} << 17;
constexpr std::size_t kTextBytes = std::size_t{8} << 20;

struct LogState {
  std::mutex mutex;
  rt::LogRing records{kRecordSlots, kTextBytes};
  bool echoInfo = false;
  bool echoWarnings = true;
  bool echoErrors = true;
  std::size_t warnings = 0;  // since the process started, not dropped with old records
  std::shared_ptr<spdlog::logger> console = spdlog::stderr_logger_st("stuntway");
  std::shared_ptr<spdlog::logger> file;
  LogState() { console->set_pattern("[%l] %v"); }
};

LogState& state() {
  static LogState s;
  return s;
}

spdlog::level::level_enum toSpd(LogLevel l) {
  switch (l) {
    case LogLevel::Info: return spdlog::level::info;
    case LogLevel::Warning: return spdlog::level::warn;
    case LogLevel::Error: return spdlog::level::err;
  }
  return spdlog::level::info;
}

}  // namespace

// Records may arrive from service threads; everything here is under one mutex.
void log::write(LogLevel level, std::string_view message) {
  LogState& s = state();
  std::lock_guard lock(s.mutex);
  s.records.append(level, message);
  if (level == LogLevel::Warning) ++s.warnings;
  const bool echo = level == LogLevel::Info ? s.echoInfo : level == LogLevel::Warning ? s.echoWarnings : s.echoErrors;
  if (echo) s.console->log(toSpd(level), "{}", message);
  if (s.file) {
    s.file->log(toSpd(level), "{}", message);
    s.file->flush();
  }
}

namespace rt {

std::vector<LogRecord> logRecords() {
  std::lock_guard lock(state().mutex);
  return state().records.since(0);
}
std::size_t logRecordCount() {
  std::lock_guard lock(state().mutex);
  return state().records.count();
}
std::vector<LogRecord> logRecordsSince(std::size_t index) {
  std::lock_guard lock(state().mutex);
  return state().records.since(index);
}
std::size_t warningCount() {
  std::lock_guard lock(state().mutex);
  return state().warnings;
}
void clearLogRecords() {
  std::lock_guard lock(state().mutex);
  state().records.clear();
}
void setLogEcho(bool infoToo, bool warningsToo, bool errorsToo) {
  std::lock_guard lock(state().mutex);
  state().echoInfo = infoToo;
  state().echoWarnings = warningsToo;
  state().echoErrors = errorsToo;
}
void setLogFile(const std::string& path) {
  // A pipe would stall every line written to it while nobody reads.
  if (std::string problem = path.empty() ? std::string() : notAFileProblem(path); !problem.empty()) {
    {
      std::lock_guard lock(state().mutex);
      state().file.reset();
    }
    log::error("cannot use the debug log file: {}; the debug log stays in memory", problem);
    return;
  }
  std::lock_guard lock(state().mutex);
  state().file.reset();
  if (path.empty()) return;
  try {
    state().file = std::make_shared<spdlog::logger>(
        "stuntway-file", std::make_shared<spdlog::sinks::basic_file_sink_st>(path, false));
    state().file->set_pattern("%Y-%m-%d %H:%M:%S.%e [%l] %v");
  } catch (const spdlog::spdlog_ex& e) {
    state().records.append(LogLevel::Warning, std::string("cannot open log file: ") + e.what());
  }
}

}  // namespace rt
}  // namespace sw
