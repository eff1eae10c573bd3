/*
 * Converts analytics records to and from single lines of JSON, reads a whole log back, and makes
 * readable summaries. The table of kinds and the hasName and hasValue rules serve both the writer
 * and the parser, so a change to them alters what is written and what is accepted together.
 * Parsing refuses a line by returning nullopt, which readAnalyticsLog counts as a bad line before
 * going on to the next.
 */
#include "runtime/services/analytics_record.h"

#include <fstream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace sw::rt {

using ordered_json = nlohmann::ordered_json;

namespace {

struct KindName {
  AnalyticsRecord::Kind kind;
  const char* name;
};
// Searched by kind in kindName and by name in fromJsonLine. A kind without a row here would be
// written as "event", so a new kind needs its row.
constexpr KindName kKinds[] = {{AnalyticsRecord::Kind::Event, "event"},
                               {AnalyticsRecord::Kind::UserProperty, "user_property"},
                               {AnalyticsRecord::Kind::CrashUserId, "crash_user_id"},
                               {AnalyticsRecord::Kind::CrashKey, "crash_key"},
                               {AnalyticsRecord::Kind::NonFatal, "non_fatal"}};

bool hasName(AnalyticsRecord::Kind k) {
  return k == AnalyticsRecord::Kind::Event || k == AnalyticsRecord::Kind::UserProperty ||
         k == AnalyticsRecord::Kind::CrashKey;
}
// For these kinds the "value" key is written, and a line without it is refused on reading.
bool hasValue(AnalyticsRecord::Kind k) { return k != AnalyticsRecord::Kind::Event; }

// A record nests two levels deep. Deeper text is not a record, and is refused before parsing:
// destroying a deeply nested value recurses once per level.
bool shallow(const std::string& line, int maxDepth = 4) {
  int depth = 0;
  bool inString = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    char c = line[i];
    if (inString) {
      // Skips the character after a backslash, so an escaped quote does not end the string.
      // Brackets inside strings are not counted.
      if (c == '\\') ++i;
      else if (c == '"') inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '{' || c == '[') {
      // An event reaches depth 2, its own brace and that of "parameters"; a fifth open bracket is
      // refused.
      if (++depth > maxDepth) return false;
    } else if (c == '}' || c == ']') {
      --depth;
    }
  }
  return true;
}

}  // namespace

const AnalyticsParameter* AnalyticsRecord::parameter(std::string_view parameterName) const {
  for (const auto& p : parameters)
    if (p.name == parameterName) return &p;
  return nullptr;
}

const char* kindName(AnalyticsRecord::Kind kind) {
  for (const auto& k : kKinds)
    if (k.kind == kind) return k.name;
  return "event";
}

std::string parameterText(const AnalyticsParameter& p) {
  if (const auto* s = std::get_if<std::string>(&p.value)) return *s;
  return fmt::format("{}", std::get<double>(p.value));
}

std::string toJsonLine(const AnalyticsRecord& r) {
  // The ordered type keeps keys in the order they are added, so "kind" comes first and parameters
  // keep their order.
  ordered_json j;
  j["kind"] = kindName(r.kind);
  if (hasName(r.kind)) j["name"] = r.name;
  if (r.kind == AnalyticsRecord::Kind::Event) {
    // Parameter names are unique within an event; a repeated name keeps its last value.
    ordered_json params = ordered_json::object();
    for (const auto& p : r.parameters) {
      if (const auto* s = std::get_if<std::string>(&p.value)) params[p.name] = *s;
      else params[p.name] = std::get<double>(p.value);
    }
    j["parameters"] = std::move(params);
  }
  if (hasValue(r.kind)) j["value"] = r.value;
  j["gameTime"] = r.gameTime ? ordered_json(*r.gameTime) : ordered_json(nullptr);
  j["wallClock"] = r.wallClock;
  // Invalid UTF-8 in a name or value is replaced rather than refused: the record is kept.
  return j.dump(-1, ' ', false, ordered_json::error_handler_t::replace);
}

std::optional<AnalyticsRecord> fromJsonLine(const std::string& line) {
  if (!shallow(line)) return std::nullopt;
  // The false turns exceptions off: malformed text gives a discarded value, which the next line
  // tests.
  ordered_json j = ordered_json::parse(line, nullptr, false);
  if (j.is_discarded() || !j.is_object() || !j.contains("kind") || !j["kind"].is_string()) return std::nullopt;
  AnalyticsRecord r;
  const std::string kind = j["kind"].get<std::string>();
  bool known = false;
  for (const auto& k : kKinds)
    if (kind == k.name) {
      r.kind = k.kind;
      known = true;
    }
  if (!known) return std::nullopt;
  // Returns false and leaves `out` alone when the key is absent or not text. The caller decides
  // whether that matters: a needed name or value refuses the line, while a lost wallClock just
  // stays empty.
  auto text = [&](const char* key, std::string& out) {
    if (!j.contains(key)) return false;
    if (!j[key].is_string()) return false;
    out = j[key].get<std::string>();
    return true;
  };
  if (hasName(r.kind) && !text("name", r.name)) return std::nullopt;
  if (hasValue(r.kind) && !text("value", r.value)) return std::nullopt;
  if (r.kind == AnalyticsRecord::Kind::Event) {
    if (!j.contains("parameters") || !j["parameters"].is_object()) return std::nullopt;
    // Numbers are read as double, so an integer 7 becomes 7.0. One parameter of another type, such
    // as true or null, refuses the whole record.
    for (auto& [name, v] : j["parameters"].items()) {
      if (v.is_string()) r.parameters.emplace_back(name, v.get<std::string>());
      else if (v.is_number()) r.parameters.emplace_back(name, v.get<double>());
      else return std::nullopt;
    }
  }
  // Null, absent or non-numeric times leave gameTime empty, which toJsonLine writes as null again.
  if (j.contains("gameTime") && j["gameTime"].is_number()) r.gameTime = j["gameTime"].get<double>();
  text("wallClock", r.wallClock);
  return r;
}

std::vector<AnalyticsRecord> readAnalyticsLog(const std::string& path, std::size_t* badLines) {
  std::vector<AnalyticsRecord> out;
  std::size_t bad = 0;
  std::ifstream in(path);
  std::string line;
  // A file that did not open fails the first read, so the result is empty with a bad count of 0.
  while (std::getline(in, line)) {
    // Blank lines are skipped without counting as bad.
    if (line.empty()) continue;
    if (auto r = fromJsonLine(line)) out.push_back(std::move(*r));
    else ++bad;
  }
  // Overwrites the caller's count rather than adding to it.
  if (badLines) *badLines = bad;
  return out;
}

}  // namespace sw::rt

namespace sw::rt {

std::string summaryLine(const AnalyticsRecord& r) {
  std::string s = std::string(kindName(r.kind));
  // Kinds without a name go straight to the value: a non_fatal with value "x" reads "non_fatal =
  // x".
  if (!r.name.empty()) s += " " + r.name;
  if (r.kind == AnalyticsRecord::Kind::Event) {
    s += " {";
    for (std::size_t i = 0; i < r.parameters.size(); ++i)
      s += (i ? ", " : "") + r.parameters[i].name + ": " + parameterText(r.parameters[i]);
    s += "}";
  } else {
    s += " = " + r.value;
  }
  return s;
}

}  // namespace sw::rt
