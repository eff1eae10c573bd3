/*
 * Lets a console script check what was recorded for analytics, and steer the answer of the
 * dependency checks. Each check fetches the installed log, takes the records from the console's
 * logStart() on, and searches them for a match. The result is ok, unmet with a text that shows
 * what was found instead, or unresolved when no log is installed or an event check has the wrong
 * number of words. The positive and negative forms share one function and differ by its present
 * flag, so both follow the same matching rule.
 */
#include <cmath>
#include <cstdlib>
#include <optional>

#include <fmt/format.h>

#include "runtime/core/console.h"
#include "runtime/core/console/words.h"
#include "runtime/services/local_analytics.h"
#include "runtime/services/services_module.h"

namespace sw::rt {
namespace {

using console_words::unquote;

// The parameter's stored type decides the comparison: text must be identical, while a number is
// compared with the parsed expected text. So 3 matches 3.0 for a number but not for a string.
bool valueMatches(const AnalyticsParameter& p, const std::string& expected) {
  if (const auto* s = std::get_if<std::string>(&p.value)) return *s == expected;
  char* end = nullptr;
  double e = std::strtod(expected.c_str(), &end);
  // strtod has to consume the whole text, so 3x is refused at the x. An empty text needs its own
  // test: there end equals the start, which is also the end, and it would pass as 0.
  if (expected.empty() || end != expected.c_str() + expected.size()) return false;
  // A stored 0.33333 matches 0.3333, off by 0.00003, but not 0.333, off by 0.00033.
  return std::abs(std::get<double>(p.value) - e) <= 1e-4;
}

// An event reads name{a=1, b=2}; other kinds read name=value.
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
  // Starts at the sixth name from the end: with 8 names i runs from 2 to 7. The size test also
  // keeps the unsigned subtraction from wrapping when there are fewer than 6.
  for (std::size_t i = names.size() > kShown ? names.size() - kShown : 0; i < names.size(); ++i)
    out += names[i] + (i + 1 < names.size() ? ", " : "");
  return out;
}

LocalAnalytics* logOrNull() { return LocalAnalytics::installed(); }

// The events named `name` (with `param` equal to `value` when given) since the script began.
struct EventQuery {
  std::string name, param, value;
  bool withParam = false;
  std::string text() const { return name + (withParam ? " " + param + "=" + value : std::string()); }
};

std::optional<EventQuery> eventQuery(const std::vector<std::string>& a) {
  // A parameter without a value is refused: the form is a name alone or all three words.
  if (a.size() != 1 && a.size() != 3) return std::nullopt;
  EventQuery q{unquote(a[0]), {}, {}, a.size() == 3};
  if (q.withParam) {
    q.param = unquote(a[1]);
    q.value = unquote(a[2]);
  }
  return q;
}

// Returns a pointer into records, so the caller must keep that vector alive while it uses the
// result. An event of the right name whose parameter is missing or differs does not end the
// search; a later one may still match.
const AnalyticsRecord* firstMatch(const std::vector<AnalyticsRecord>& records, const EventQuery& q) {
  for (const auto& r : records) {
    if (r.kind != AnalyticsRecord::Kind::Event || r.name != q.name) continue;
    if (!q.withParam) return &r;
    if (const AnalyticsParameter* p = r.parameter(q.param); p && valueMatches(*p, q.value)) return &r;
  }
  return nullptr;
}

CommandResult expectEvent(Console& console, const std::vector<std::string>& a, bool present) {
  const std::string form = present ? "expect event" : "expect no event";
  auto q = eventQuery(a);
  if (!q) return CommandResult::unresolved("usage: " + form + " NAME [PARAM VALUE]");
  LocalAnalytics* log = logOrNull();
  if (!log) return CommandResult::unresolved(form + ": no analytics log is installed");
  // Kept in a local, since hit points into it until the message is built.
  auto records = log->recordsSinceLogIndex(console.logStart());
  const AnalyticsRecord* hit = firstMatch(records, *q);
  if (present && !hit)
    return CommandResult::unmet(fmt::format("expect event {}: no such event since the script began (events: {})",
                                            q->text(), seen(records, AnalyticsRecord::Kind::Event)));
  if (!present && hit)
    return CommandResult::unmet(fmt::format("expect no event {}: sent {}", q->text(), brief(*hit)));
  return CommandResult::ok();
}

// `expect property NAME VALUE` and `expect no property NAME [VALUE]` (without VALUE: set to
// anything).
CommandResult expectProperty(Console& console, const std::vector<std::string>& a, bool present) {
  const std::string form = present ? "expect property" : "expect no property";
  LocalAnalytics* log = logOrNull();
  if (!log) return CommandResult::unresolved(form + ": no analytics log is installed");
  const std::string name = unquote(a[0]);
  const std::optional<std::string> value = a.size() > 1 ? std::optional(unquote(a[1])) : std::nullopt;
  const std::string asked = name + (value ? " " + *value : "");
  auto records = log->recordsSinceLogIndex(console.logStart());
  // One matching record is enough, whether or not a later one changes the property: after A and
  // then B, expecting A and expecting B both hold, and expecting no A fails.
  for (const auto& r : records)
    if (r.kind == AnalyticsRecord::Kind::UserProperty && r.name == name && (!value || r.value == *value)) {
      if (present) return CommandResult::ok();
      return CommandResult::unmet(fmt::format("expect no property {}: set to \"{}\"", asked, r.value));
    }
  if (!present) return CommandResult::ok();
  return CommandResult::unmet(fmt::format("expect property {}: not set since the script began (properties: {})",
                                          asked, seen(records, AnalyticsRecord::Kind::UserProperty)));
}

CommandResult listRecords(Console& console, const std::vector<std::string>&) {
  LocalAnalytics* log = logOrNull();
  if (!log) return CommandResult::unresolved("analytics: no analytics log is installed");
  std::string out;
  for (const auto& r : log->recordsSinceLogIndex(console.logStart())) {
    if (!out.empty()) out += '\n';
    out += toJsonLine(r);
  }
  return CommandResult::ok(out);
}

CommandResult setDependencies(Console&, const std::vector<std::string>& a) {
  LocalAnalytics* log = logOrNull();
  if (!log) return CommandResult::unresolved("analytics dependencies: no analytics log is installed");
  // The accepted spellings come from toString and are matched exactly, case included. A status
  // left out of this list is answered with the usage text even if the enum has it.
  for (auto status : {AnalyticsDependencies::Available, AnalyticsDependencies::UnavailableDisabled,
                      AnalyticsDependencies::UnavailableMissing, AnalyticsDependencies::UnavailableOther})
    if (a[0] == toString(status)) {
      log->setDependencyAnswer(status);
      return CommandResult::ok();
    }
  return CommandResult::unresolved(
      "usage: analytics dependencies Available|UnavailableDisabled|UnavailableMissing|UnavailableOther");
}

}  // namespace

// Also registers the remote and game-services words, so one call covers all three groups.
void registerServicesConsole() {
  Console::addCommand({"expect event", "NAME [PARAM VALUE]",
                       "an analytics event (with that parameter) since the script began",
                       [](Console& c, const std::vector<std::string>& a) { return expectEvent(c, a, true); }});
  Console::addCommand({"expect no event", "NAME [PARAM VALUE]", "no such analytics event since the script began",
                       [](Console& c, const std::vector<std::string>& a) { return expectEvent(c, a, false); }});
  Console::addCommand({"expect property", "NAME VALUE", "an analytics user property since the script began",
                       [](Console& c, const std::vector<std::string>& a) { return expectProperty(c, a, true); }});
  Console::addCommand({"expect no property", "NAME [VALUE]",
                       "no such analytics user property (with that value) since the script began",
                       [](Console& c, const std::vector<std::string>& a) { return expectProperty(c, a, false); }});
  Console::addCommand({"analytics", "", "print the analytics records since the script began", listRecords});
  Console::addCommand({"analytics dependencies", "Available|UnavailableDisabled|UnavailableMissing|UnavailableOther",
                       "what the analytics client's next dependency checks answer", setDependencies});
  registerRemoteConsole();
  registerGameServicesConsole();
}

}  // namespace sw::rt
