#include <cmath>

#include <fmt/format.h>

#include "runtime/core/world.h"

namespace sw::rt {

std::string validateWorldConfig(const WorldConfig& config) {
  // A zero, negative or non-finite frame divides by zero when runSeconds counts frames; more
  // than a second a frame is not a simulation any more.
  if (!(std::isfinite(config.frameSeconds) && config.frameSeconds > 0 && config.frameSeconds <= 1))
    return fmt::format("WorldConfig.frameSeconds must be in (0, 1] seconds, got {}", config.frameSeconds);
  return {};
}

}  // namespace sw::rt
