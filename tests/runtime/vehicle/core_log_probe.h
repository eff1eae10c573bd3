#pragma once
// Whether a debug-log line was written since the probe was made.
#include <string>

#include "runtime/core/log_capture.h"

namespace sw::test {

class LogProbe {
 public:
  LogProbe() : start_(rt::logRecordCount()) {}
  bool saw(LogLevel level, const std::string& text) const {
    for (const auto& r : rt::logRecordsSince(start_))
      if (r.level == level && r.message.find(text) != std::string::npos) return true;
    return false;
  }

 private:
  std::size_t start_;
};

}  // namespace sw::test
