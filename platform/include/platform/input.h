#pragma once
// Input as the game reads it during a frame: touches, the pointer, keys, axes and the screen.
// Positions are in screen pixels, (0, 0) at the bottom-left corner. The state changes only at
// the start of a frame.
#include <string_view>

#include "platform/math.h"

namespace sw {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vec2 position{};
  Vec2 deltaPosition{};  // movement since the previous frame
  TouchPhase phase = TouchPhase::Began;
};

namespace Input {

// Fingers on the screen this frame, in the order they touched down. A finger that lifted is
// still listed, with phase Ended or Canceled, in the frame it lifted.
int touchCount();
// The touch at `index` (0 .. touchCount() - 1); a default touch, logged, outside that range.
Touch getTouch(int index);

// The pointer follows the first touch when fingers are down; a mouse moves it otherwise.
Vec2 pointerPosition();
// Button 0 is the primary button (held while the first finger is down), 1 secondary, 2 middle.
bool getPointerButton(int button);
bool getPointerButtonDown(int button);  // went down this frame
bool getPointerButtonUp(int button);    // went up this frame

// Keys by lower-case name: "a".."z", "0".."9", "space", "escape", "return", "left", "right",
// "up", "down", "shift"... Names are case-insensitive.
bool getKey(std::string_view name);
bool getKeyDown(std::string_view name);
bool getKeyUp(std::string_view name);

// "Horizontal" and "Vertical" in -1 .. 1: a value set for the axis, otherwise the keys
// (right/"d" minus left/"a"; up/"w" minus down/"s"). An unknown axis reads 0, logged once.
float getAxis(std::string_view name);

}  // namespace Input

namespace Screen {

int width();
int height();

}  // namespace Screen
}  // namespace sw
