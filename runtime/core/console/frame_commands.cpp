// Advancing the simulation: `frames N`, `wait SECONDS`. Both are bounded so that a typo cannot
// run for days, and a count that does not fit is a malformed line, never a silent no-op.
#include <cmath>

#include <fmt/format.h>

#include "platform/time.h"
#include "runtime/core/console.h"
#include "runtime/core/console/groups.h"
#include "runtime/core/console/words.h"
#include "runtime/core/world.h"

namespace sw::rt {

namespace {

constexpr int kMax = Console::kMaxFramesPerLine;

CommandResult frames(Console& console, const std::vector<std::string>& a) {
  int n = 0;
  if (!console_words::parseInt(a[0], n) || n < 0 || n > kMax)
    return CommandResult::unresolved(fmt::format("frames {}: N must be a whole number from 0 to {}", a[0], kMax));
  console.world().runFrames(n);
  return CommandResult::ok();
}

CommandResult wait(Console& console, const std::vector<std::string>& a) {
  float s = 0;
  if (!console_words::parseFloat(a[0], s) || s < 0)
    return CommandResult::unresolved(fmt::format("wait {}: SECONDS must be a number of at least 0", a[0]));
  // The frames it takes at the current time scale (real time when paused), as the world counts them.
  const double scale = Time::timeScale() > 0 ? Time::timeScale() : 1.0;
  const double frames = std::ceil(double(s) / (double(console.world().config().frameSeconds) * scale) - 1e-4);
  if (frames > kMax)
    return CommandResult::unresolved(
        fmt::format("wait {}: that is {:.0f} frames at time scale {}, more than the {} one line may run", a[0], frames,
                    Time::timeScale(), kMax));
  console.world().runSeconds(s);
  return CommandResult::ok();
}

}  // namespace

void addFrameCommands() {
  Console::addCommand({"frames", "N", "advance N frames of the frame length (1/60 s)", frames});
  Console::addCommand({"wait", "SECONDS", "advance at least SECONDS of game time, in whole frames", wait});
}

}  // namespace sw::rt
