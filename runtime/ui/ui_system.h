#pragma once
// Turns touches into the drag events of scroll views and drag handlers, and glides scroll views
// after release. Add it to the world after the input system, so it reads this frame's touches.
//
// A finger that goes down picks the object it drags: among the enabled drag handlers (scroll
// views included) on active objects whose rectangle holds the point, the one created last. The
// drag begins once the finger has moved kDragThresholdPixels from where it went down (begin-drag,
// then a drag event in the same frame), a drag event follows in each frame the finger moves, and
// end-drag comes when it lifts. No events are sent while a movie holds the game's frames.
#include <vector>

#include "platform/input.h"
#include "platform/object.h"
#include "platform/ui.h"
#include "runtime/core/system.h"

namespace sw::rt {

class UiSystem final : public System {
 public:
  SystemSlot slot() const override;
  void input() override;
  void animate(float scaledDt, float unscaledDt) override;

 private:
  struct Press {
    int fingerId = 0;
    Handle target;
    Vec2 pressPosition{};
    Vec2 last{};
    bool dragging = false;
  };
  static GameObject* pick(Vec2 point);
  void track(const Touch& t);
  void release(Press& p, Vec2 position);

  std::vector<Press> presses_;
  long lastFrame_ = -1;
  bool blocked_ = false;
};

}  // namespace sw::rt
