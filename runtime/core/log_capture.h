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
// Whether lines also go to standard error (default: warnings and errors only).
void setLogEcho(bool infoToo, bool warningsToo);
// Also append every line to a file (the profile's debug log); empty path stops it.
void setLogFile(const std::string& path);

}  // namespace sw::rt
