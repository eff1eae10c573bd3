#pragma once
// Feeds platform/input.h. Tests, the console and a window queue events here; the system applies
// them at the start of the next frame (frame step 1), so the game sees one consistent state for
// the whole frame.
//
// Touch phases over frames: a finger that began or moved reads Stationary in the next frame
// unless a new event moves it; a finger that ended or was cancelled is listed for that frame and
// gone in the next. A finger takes at most one event per frame: later events for it wait for the
// following frames, in order, so a began and an ended queued together are seen in two frames.
// Keys and pointer buttons likewise change at most once per frame.
#include <deque>
#include <functional>
#include <string>
#include <string_view>

#include "platform/input.h"
#include "runtime/core/system.h"

namespace sw::rt {

struct InputConfig {
  int screenWidth = 1920;
  int screenHeight = 1080;
};

class InputSystem final : public System {
 public:
  explicit InputSystem(InputConfig config = {});
  ~InputSystem() override;
  InputSystem(const InputSystem&) = delete;
  InputSystem& operator=(const InputSystem&) = delete;

  // The most recently created input system, or null.
  static InputSystem* current();

  void queueTouch(int fingerId, Vec2 position, TouchPhase phase);
  // A mouse: moves the pointer when no finger is down.
  void queuePointerMove(Vec2 position);
  void queuePointerButton(int button, bool down);
  void queueKey(std::string_view name, bool down);
  // Holds an axis at `value` (clamped to -1 .. 1) until cleared; cleared, it follows the keys.
  void queueAxis(std::string_view name, float value);
  void queueClearAxis(std::string_view name);
  void setScreenSize(int width, int height);

  // One queued event, as the queue functions above make it.
  struct Event {
    enum class Kind { Touch, PointerMove, PointerButton, Key, Axis, ClearAxis } kind;
    int id = 0;  // finger or button
    Vec2 position{};
    TouchPhase phase = TouchPhase::Began;
    bool down = false;
    std::string name;
    float value = 0;
  };
  // Queues an event made elsewhere (a replay feeds back what a recording saw queued).
  void queue(Event e);
  // Told of every event as it is queued (a recorder keeps them); empty: nobody.
  void setQueueTap(std::function<void(const Event&)> tap) { tap_ = std::move(tap); }

  // The lowest finger id neither on the screen nor waiting in the queue.
  int freeFingerId() const;
  bool hasQueuedEvents() const { return !queue_.empty(); }

  SystemSlot slot() const override;

  void input() override;

 private:
  void ageTouches();
  void applyTouch(const Event& e);
  void applyKey(const Event& e);
  void followFirstTouch();

  std::deque<Event> queue_;
  std::deque<Event> later_;  // input()'s scratch: what waits for the next frame
  bool primaryFromTouch_ = false;  // pointer button 0 is held by the first finger
  std::function<void(const Event&)> tap_;
};

}  // namespace sw::rt
