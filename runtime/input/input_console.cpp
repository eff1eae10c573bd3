/*
 * Turns console words into events on the current input system. Each command checks its words
 * first, then looks up the system, and queues nothing unless both succeed. touch and key return at
 * once and leave their event to the next frame that runs, while drag steps the world itself, so
 * the whole gesture has played out when it returns.
 */
#include <optional>
#include <string>

#include <fmt/format.h>

#include "platform/input.h"
#include "runtime/core/console.h"
#include "runtime/core/console/words.h"
#include "runtime/core/world.h"
#include "runtime/input/input_module.h"
#include "runtime/input/input_system.h"

namespace sw::rt {
namespace {

std::optional<int> toInt(const std::string& s) {
  int v = 0;
  if (!console_words::parseInt(s, v)) return std::nullopt;
  return v;
}

std::optional<float> toFloat(const std::string& s) {
  float v = 0;
  if (!console_words::parseFloat(s, v)) return std::nullopt;
  return v;
}

// Matches exact lower-case words; anything else gives an empty result, which the caller answers
// with its usage text.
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
  auto id = toInt(a[0]);
  auto x = toFloat(a[1]), y = toFloat(a[2]);
  auto phase = toPhase(a[3]);
  if (!id || !x || !y || !phase) return CommandResult::unresolved(usage);
  InputSystem* in = InputSystem::current();
  if (!in) return noInput("touch");
  in->queueTouch(*id, {*x, *y}, *phase);
  return CommandResult::ok();
}

CommandResult drag(Console& console, const std::vector<std::string>& a) {
  const char* usage = "usage: drag X1 Y1 X2 Y2 FRAMES";
  auto x1 = toFloat(a[0]), y1 = toFloat(a[1]), x2 = toFloat(a[2]), y2 = toFloat(a[3]);
  if (!x1 || !y1 || !x2 || !y2) return CommandResult::unresolved(usage);
  // Parsed apart from the coordinates so that a bad count gets its own message with the allowed
  // range.
  auto frames = toInt(a[4]);
  // The finger is down for FRAMES frames plus the press and the lift; bounded like `frames`.
  if (!frames || *frames < 1 || *frames > Console::kMaxFramesPerLine - 2)
    return CommandResult::unresolved(
        fmt::format("drag: FRAMES must be a whole number from 1 to {}, got {}", Console::kMaxFramesPerLine - 2, a[4]));
  InputSystem* in = InputSystem::current();
  if (!in) return noInput("drag");
  // An unused id keeps the drag from mixing with a touch that is already down or still queued.
  const int finger = in->freeFingerId();
  const Vec2 from{*x1, *y1}, to{*x2, *y2};
  in->queueTouch(finger, from, TouchPhase::Began);
  console.world().step();
  // Counting from 1 makes the last move land on the target: 0 to 100 in 4 frames gives 25, 50, 75,
  // 100. Without a step after each move, the events would pile up in the queue and play out after
  // the command had returned.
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
  // Only the direction word is checked here; the key name goes on as typed and queueKey
  // lower-cases it.
  if (a[1] != "down" && a[1] != "up") return CommandResult::unresolved("usage: key NAME down|up");
  InputSystem* in = InputSystem::current();
  if (!in) return noInput("key");
  in->queueKey(a[0], a[1] == "down");
  return CommandResult::ok();
}

}  // namespace

void registerInputConsole() {
  Console::addCommand({"touch", "ID X Y PHASE",
                       "one touch event (began, moved, stationary, ended, cancelled), seen next frame", touch});
  Console::addCommand({"drag", "X1 Y1 X2 Y2 FRAMES", "one finger down, moved over FRAMES frames, lifted (runs the frames)",
                       drag});
  Console::addCommand({"key", "NAME down|up", "a key, seen next frame", key});
  // The size is read when the lambda is called, not at registration, so a later setScreenSize
  // shows up.
  Console::addGlobal("Screen.width", [] { return std::optional<Value>(Screen::width()); });
  Console::addGlobal("Screen.height", [] { return std::optional<Value>(Screen::height()); });
}

}  // namespace sw::rt
