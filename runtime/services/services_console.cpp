#include <cmath>
#include <cstdlib>

#include <fmt/format.h>

#include "runtime/core/console.h"
#include "runtime/services/local_analytics.h"
#include "runtime/services/services_module.h"

namespace sw::rt {
namespace {

std::string unquote(const std::string& s) {
  if (s.size() >= 2 && s.front() == '"' && s.back() == '"') return s.substr(1, s.size() - 2);
  return s;
}

bool valueMatches(const AnalyticsParameter& p, const std::string& expected) {
  if (const auto* s = std::get_if<std::string>(&p.value)) return *s == expected;
  char* end = nullptr;
  double e = std::strtod(expected.c_str(), &end);
  if (expected.empty() || end != expected.c_str() + expected.size()) return false;
  return std::abs(std::get<double>(p.value) - e) <= 1e-4;
}

std::string brief(const AnalyticsRecord& r) {
  if (r.kind != AnalyticsRecord::Kind::Event) return r.name + "=" + r.value;
  std::string s = r.name + "{";
  for (std::size_t i = 0; i < r.parameters.size(); ++i)
    s += (i ? ", " : "") + r.parameters[i].name + "=" + parameterText(r.parameters[i]);
  return s + "}";
}

// What was seen instead, for the failure message: the last few records of the kind.
std::string seen(const std::vector<AnalyticsRecord>& records, AnalyticsRecord::Kind kind) {
  std::vector<std::string> names;
  for (const auto& r : records)
    if (r.kind == kind) names.push_back(brief(r));
  if (names.empty()) return "none";
  constexpr std::size_t kShown = 6;
  std::string out = names.size() > kShown ? "..., " : "";
  for (std::size_t i = names.size() > kShown ? names.size() - kShown : 0; i < names.size(); ++i)
    out += names[i] + (i + 1 < names.size() ? ", " : "");
  return out;
}

LocalAnalytics* logOrNull() { return LocalAnalytics::installed(); }

CommandResult expectEvent(Console& console, const std::vector<std::string>& a) {
  if (a.size() != 3 && a.size() != 5) return CommandResult::unresolved("usage: expect event NAME [PARAM VALUE]");
  LocalAnalytics* log = logOrNull();
  if (!log) return CommandResult::unresolved("expect event: no analytics log is installed");
  const std::string name = unquote(a[2]);
  const bool withParam = a.size() == 5;
  const std::string param = withParam ? unquote(a[3]) : std::string();
  const std::string value = withParam ? unquote(a[4]) : std::string();
  auto records = log->recordsSinceLogIndex(console.logStart());
  for (const auto& r : records) {
    if (r.kind != AnalyticsRecord::Kind::Event || r.name != name) continue;
    if (!withParam) return CommandResult::ok();
    if (const AnalyticsParameter* p = r.parameter(param); p && valueMatches(*p, value)) return CommandResult::ok();
  }
  return CommandResult::unmet(fmt::format("expect event {}{}: no such event since the script began (events: {})", name,
                                          withParam ? " " + param + "=" + value : std::string(),
                                          seen(records, AnalyticsRecord::Kind::Event)));
}

CommandResult expectProperty(Console& console, const std::vector<std::string>& a) {
  if (a.size() != 4) return CommandResult::unresolved("usage: expect property NAME VALUE");
  LocalAnalytics* log = logOrNull();
  if (!log) return CommandResult::unresolved("expect property: no analytics log is installed");
  const std::string name = unquote(a[2]);
  const std::string value = unquote(a[3]);
  auto records = log->recordsSinceLogIndex(console.logStart());
  for (const auto& r : records)
    if (r.kind == AnalyticsRecord::Kind::UserProperty && r.name == name && r.value == value) return CommandResult::ok();
  return CommandResult::unmet(fmt::format("expect property {} {}: not set since the script began (properties: {})",
                                          name, value, seen(records, AnalyticsRecord::Kind::UserProperty)));
}

CommandResult listRecords(Console& console, const std::vector<std::string>& a) {
  if (a.size() != 1) return CommandResult::unresolved("usage: analytics");
  LocalAnalytics* log = logOrNull();
  if (!log) return CommandResult::unresolved("analytics: no analytics log is installed");
  std::string out;
  for (const auto& r : log->recordsSinceLogIndex(console.logStart())) out += (out.empty() ? "" : "\n") + toJsonLine(r);
  return CommandResult::ok(out);
}

}  // namespace

void registerServicesConsole() {
  Console::addCommand("expect event", expectEvent);
  Console::addCommand("expect property", expectProperty);
  Console::addCommand("analytics", listRecords);
}

}  // namespace sw::rt
