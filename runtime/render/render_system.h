#pragma once
// Runs particle effects on scaled game time (time scale 0 holds them): one that does not loop
// stops after its duration. Created with a world, it clears the sky left by an earlier one.
#include "runtime/core/system.h"

namespace sw::rt {

class RenderSystem final : public System {
 public:
  RenderSystem();
  SystemSlot slot() const override;
  void animate(float scaledDt, float unscaledDt) override;
};

}  // namespace sw::rt
