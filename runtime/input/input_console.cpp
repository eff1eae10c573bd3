#include <charconv>
#include <optional>
#include <string>

#include "platform/input.h"
#include "runtime/core/console.h"
#include "runtime/core/world.h"
#include "runtime/input/input_module.h"
#include "runtime/input/input_system.h"

namespace sw::rt {
namespace {

std::optional<int> toInt(const std::string& s) {
  int v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
  return v;
}

std::optional<float> toFloat(const std::string& s) {
  float v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || p != s.data() + s.size() || !(v == v)) return std::nullopt;
  return v;
}

std::optional<TouchPhase> toPhase(const std::string& s) {
  if (s == "began") return TouchPhase::Began;
  if (s == "moved") return TouchPhase::Moved;
  if (s == "stationary") return TouchPhase::Stationary;
  if (s == "ended") return TouchPhase::Ended;
  if (s == "cancelled" || s == "canceled") return TouchPhase::Canceled;
  return std::nullopt;
}

CommandResult noInput(const std::string& cmd) { return CommandResult::unresolved(cmd + ": no input system"); }

CommandResult touch(Console&, const std::vector<std::string>& a) {
  const char* usage = "usage: touch ID X Y began|moved|stationary|ended|cancelled";
  if (a.size() < 5) return CommandResult::unresolved(usage);
  auto id = toInt(a[1]);
  auto x = toFloat(a[2]), y = toFloat(a[3]);
  auto phase = toPhase(a[4]);
  if (!id || !x || !y || !phase) return CommandResult::unresolved(usage);
  InputSystem* in = InputSystem::current();
  if (!in) return noInput("touch");
  in->queueTouch(*id, {*x, *y}, *phase);
  return CommandResult::ok();
}

CommandResult drag(Console& console, const std::vector<std::string>& a) {
  const char* usage = "usage: drag X1 Y1 X2 Y2 FRAMES (FRAMES at least 1)";
  if (a.size() < 6) return CommandResult::unresolved(usage);
  auto x1 = toFloat(a[1]), y1 = toFloat(a[2]), x2 = toFloat(a[3]), y2 = toFloat(a[4]);
  auto frames = toInt(a[5]);
  if (!x1 || !y1 || !x2 || !y2 || !frames || *frames < 1) return CommandResult::unresolved(usage);
  InputSystem* in = InputSystem::current();
  if (!in) return noInput("drag");
  const int finger = in->freeFingerId();
  const Vec2 from{*x1, *y1}, to{*x2, *y2};
  in->queueTouch(finger, from, TouchPhase::Began);
  console.world().step();
  for (int i = 1; i <= *frames; ++i) {
    in->queueTouch(finger, from + (to - from) * (static_cast<float>(i) / static_cast<float>(*frames)),
                   TouchPhase::Moved);
    console.world().step();
  }
  in->queueTouch(finger, to, TouchPhase::Ended);
  console.world().step();
  return CommandResult::ok();
}

CommandResult key(Console&, const std::vector<std::string>& a) {
  if (a.size() < 3 || (a[2] != "down" && a[2] != "up")) return CommandResult::unresolved("usage: key NAME down|up");
  InputSystem* in = InputSystem::current();
  if (!in) return noInput("key");
  in->queueKey(a[1], a[2] == "down");
  return CommandResult::ok();
}

}  // namespace

void registerInputConsole() {
  Console::addCommand("touch", touch);
  Console::addCommand("drag", drag);
  Console::addCommand("key", key);
  Console::addGlobal("Screen.width", [] { return std::optional<Value>(Screen::width()); });
  Console::addGlobal("Screen.height", [] { return std::optional<Value>(Screen::height()); });
}

}  // namespace sw::rt
