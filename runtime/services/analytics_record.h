#pragma once
// One line of a profile's analytics log, and the log file's format: one JSON object per line,
//   {"kind": "event", "name": "level_start", "parameters": {"level_name": "Level_7"},
//    "gameTime": 12.5, "wallClock": "2026-01-01 12:00:00"}
//   {"kind": "user_property", "name": "Level", "value": "7", "gameTime": ..., "wallClock": ...}
// Other kinds: "crash_user_id" and "non_fatal" (a value, no name), "crash_key" (name and value).
// gameTime is seconds of scaled game time, null for a record made off the main thread.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/analytics.h"

namespace sw::rt {

struct AnalyticsRecord {
  enum class Kind { Event, UserProperty, CrashUserId, CrashKey, NonFatal };
  Kind kind = Kind::Event;
  std::string name;
  std::vector<AnalyticsParameter> parameters;  // events only
  std::string value;
  std::optional<double> gameTime;
  std::string wallClock;  // local time, "2026-01-01 12:00:00"

  // The parameter of that name, or null.
  const AnalyticsParameter* parameter(std::string_view parameterName) const;
};

const char* kindName(AnalyticsRecord::Kind kind);
// The record as one line of JSON (no newline).
std::string toJsonLine(const AnalyticsRecord& record);
// Parses one line; nullopt when it is not a record.
std::optional<AnalyticsRecord> fromJsonLine(const std::string& line);
// One readable line: "event level_start {level_name: Level_7}", "user_property Level = 7".
std::string summaryLine(const AnalyticsRecord& record);
// A parameter value as text: the text itself, or the number as written in the log.
std::string parameterText(const AnalyticsParameter& p);
// Every record of a log file, in order; unreadable lines are skipped and counted in `badLines`.
// A missing file is an empty log.
std::vector<AnalyticsRecord> readAnalyticsLog(const std::string& path, std::size_t* badLines = nullptr);

}  // namespace sw::rt
