#pragma once
// Debug-log records kept in memory so tests and the console can assert on them.
#include <mutex>
#include <string>
#include <vector>

#include "platform/log.h"

namespace sw::rt {

struct LogRecord {
  LogLevel level;
  std::string message;
};

// Every line logged since the process started (or since clear()).
std::vector<LogRecord> logRecords();
std::size_t logRecordCount();
std::vector<LogRecord> logRecordsSince(std::size_t index);
void clearLogRecords();
// Warning lines logged since the process started (clearLogRecords leaves it).
std::size_t warningCount();
// Whether lines also go to standard error, by level (default: warnings and errors). The program
// echoes errors only and leaves warnings to the debug log unless asked to be verbose.
void setLogEcho(bool infoToo, bool warningsToo, bool errorsToo);
inline void setLogEcho(bool infoToo, bool warningsToo) { setLogEcho(infoToo, warningsToo, warningsToo); }
// Also append every line to a file (the profile's debug log); empty path stops it.
void setLogFile(const std::string& path);

}  // namespace sw::rt
