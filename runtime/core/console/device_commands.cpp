// The device around the game: the local wall clock (`clock`) and network reachability.
#include "platform/services.h"
#include "runtime/core/app_services.h"
#include "runtime/core/console.h"
#include "runtime/core/console/groups.h"
#include "runtime/core/console/words.h"

namespace sw::rt {

namespace {

// Moving the clock is possible only when the installed service is a ManualClock. For another kind
// of clock, or none, this is null, and each clock command tests for that before it looks at its
// argument.
ManualClock* manualClock() {
  return dynamic_cast<ManualClock*>(Services::clock());
}

const char* kFixedClock = "clock: the clock is the machine's and cannot be moved";

// Needs at least one word in `a`. The date is parsed in full before the clock is touched, so a bad
// date leaves the time as it was.
CommandResult clockSet(Console&, const std::vector<std::string>& a) {
  ManualClock* clock = manualClock();
  if (!clock) return CommandResult::unresolved(kFixedClock);
  auto d = DateTime::parse(a[0]);
  if (!d) return CommandResult::unresolved("usage: clock set 2026-12-23T10:00:00");
  clock->set(*d);
  return CommandResult::ok();
}

CommandResult clockAdvance(Console&, const std::vector<std::string>& a) {
  ManualClock* clock = manualClock();
  if (!clock) return CommandResult::unresolved(kFixedClock);
  float hours = 0;
  // Fractions are accepted, so 1.5 means ninety minutes; parseFloat refuses trailing characters
  // and values that are not finite.
  if (!console_words::parseFloat(a[0], hours)) return CommandResult::unresolved("usage: clock advance HOURS");
  clock->advanceHours(hours);
  return CommandResult::ok();
}

// The offset is in minutes so that zones off the full hour can be written: +5:30 is 330. Both
// bounds are included, from -720 to 840.
CommandResult clockZone(Console&, const std::vector<std::string>& a) {
  ManualClock* clock = manualClock();
  if (!clock) return CommandResult::unresolved(kFixedClock);
  int minutes = 0;
  // Real zones lie within -12 h .. +14 h of UTC.
  if (!console_words::parseInt(a[0], minutes) || minutes < -12 * 60 || minutes > 14 * 60)
    return CommandResult::unresolved("usage: clock zone MINUTES (-720..840, minutes ahead of UTC)");
  clock->setUtcOffsetMinutes(minutes);
  return CommandResult::ok();
}

CommandResult network(Console&, const std::vector<std::string>& a) {
  // Reachability is set on the concrete AppServicesImpl, hence the cast. A different device
  // service ends in the same usage message as a wrong word.
  auto* app = dynamic_cast<AppServicesImpl*>(Services::device());
  if (!app || (a[0] != "on" && a[0] != "off")) return CommandResult::unresolved("usage: network on|off");
  app->setNetworkReachable(a[0] == "on");
  return CommandResult::ok();
}

}  // namespace

// The names of the clock commands hold two words, and the handlers get what follows the name: in
// `clock set DATETIME`, a[0] is the date.
void addDeviceCommands() {
  Console::addCommand({"clock set", "DATETIME", "set the local wall clock (2026-12-23T10:00:00)", clockSet});
  Console::addCommand({"clock advance", "HOURS", "move the local wall clock on", clockAdvance});
  Console::addCommand({"clock zone", "MINUTES", "the local zone's offset from UTC; the local time stays", clockZone});
  Console::addCommand({"network", "on|off", "network reachability", network});
}

}  // namespace sw::rt
