#pragma once
// The input the game reads this frame (platform/input.h), as the input system last applied it.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/input.h"

namespace sw::rt {

struct InputState {
  static constexpr int kPointerButtons = 3;

  std::vector<Touch> touches;
  Vec2 pointerPosition{0, 0};
  bool buttonHeld[kPointerButtons] = {};
  bool buttonDown[kPointerButtons] = {};
  bool buttonUp[kPointerButtons] = {};
  std::set<std::string, std::less<>> keysHeld, keysDown, keysUp;
  std::map<std::string, float, std::less<>> axes;  // values set for an axis, by lower-case name
  int screenWidth = 1920;
  int screenHeight = 1080;
};

// The process's input state; cleared when an input system is created or destroyed.
InputState& inputState();

// Lower-case copy of a key or axis name.
std::string lowerName(std::string_view name);

}  // namespace sw::rt
