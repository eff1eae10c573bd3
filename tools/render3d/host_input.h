#pragma once
// A desktop's keyboard and mouse as a player's hands on the game: keys go to the input queue by
// the game's names; the mouse is one finger (touches for drags, the orbit camera and the
// turntable) that also taps the buttons under it, as a phone's touch would. Pedals and arrows
// with "Press" and "Release" buttons are held while the mouse button is down on them; the
// steering wheel's "TurnLeft" and "TurnRight" follow the half of it under the pointer and
// "Centre" comes back on release. Escape is the pause button, and resume while paused.
//
// Positions are the game's screen pixels, (0, 0) at the bottom-left. Buttons are clicked at the
// moment the event arrives (between frames), as the console's press does.
#include <string>
#include <string_view>

#include "platform/math.h"
#include "platform/object.h"

namespace sw {
class GameObject;
class Button;
}  // namespace sw

namespace sw::view {

class HostInput {
 public:
  // A key by the game's name ("up", "a", "space", "escape"...).
  void key(std::string_view name, bool down);
  void pointerDown(Vec2 screen);
  void pointerMove(Vec2 screen);
  void pointerUp(Vec2 screen);
  bool pointerHeld() const { return held_; }

  // The button a tap at `screen` reaches: the topmost widget there that takes pointers (an
  // image or a button), then up its parents to the first button; null when the topmost widget
  // is no button's (a page's dimmer shields what lies under it).
  static GameObject* widgetAt(Vec2 screen);

 private:
  enum class Hold { None, Tap, Pedal, Wheel };
  void steer(Vec2 screen);

  bool held_ = false;
  Hold hold_ = Hold::None;
  Ref<GameObject> target_;  // the widget pressed
  std::string wheelSide_;
  Vec2 downAt_{};
  bool moved_ = false;
};

}  // namespace sw::view
