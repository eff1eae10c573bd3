/*
 * Turns queued input events into the per-frame InputState that the game polls. The queue functions
 * build an event and pass it through queue(), and input() later drains the queue into the state.
 * Each drain first drops what lasted one frame and ages the touches, then applies events in order,
 * and lastly lets the first touch drive the pointer and button 0. The state is shared through the
 * engine context, and the system created last is the current one.
 */
#include "runtime/input/input_system.h"

#include <algorithm>
#include <set>

#include "platform/log.h"
#include "runtime/core/engine_context.h"
#include "runtime/core/world.h"
#include "runtime/input/input_state.h"

namespace sw::rt {
namespace {

// The pointer leads into the touches vector, so it is good only until a touch is added or erased.
Touch* findTouch(InputState& s, int fingerId) {
  for (auto& t : s.touches)
    if (t.fingerId == fingerId) return &t;
  return nullptr;
}

bool lifted(TouchPhase p) { return p == TouchPhase::Ended || p == TouchPhase::Canceled; }

}  // namespace

InputSystem::InputSystem(InputConfig config) {
  inputState() = InputState{};
  inputState().screenWidth = config.screenWidth;
  inputState().screenHeight = config.screenHeight;
  context().input = this;
}

InputSystem::~InputSystem() {
  // A system that was replaced by a newer one must not wipe the state the newer one now feeds.
  if (context().input == this) {
    context().input = nullptr;
    inputState() = InputState{};
  }
}

InputSystem* InputSystem::current() { return context().input; }

void InputSystem::queue(Event e) {
  // The tap runs before the move, while the event is still whole.
  if (tap_) tap_(e);
  queue_.push_back(std::move(e));
}

void InputSystem::queueTouch(int fingerId, Vec2 position, TouchPhase phase) {
  Event e{Event::Kind::Touch};
  e.id = fingerId;
  e.position = position;
  e.phase = phase;
  queue(std::move(e));
}

void InputSystem::queuePointerMove(Vec2 position) {
  Event e{Event::Kind::PointerMove};
  e.position = position;
  queue(std::move(e));
}

void InputSystem::queuePointerButton(int button, bool down) {
  // Checked before queuing because input() uses the id as an array index.
  if (button < 0 || button >= InputState::kPointerButtons) {
    log::warning("pointer button {} does not exist", button);
    return;
  }
  Event e{Event::Kind::PointerButton};
  e.id = button;
  e.down = down;
  queue(std::move(e));
}

void InputSystem::queueKey(std::string_view name, bool down) {
  Event e{Event::Kind::Key};
  e.name = lowerName(name);
  e.down = down;
  queue(std::move(e));
}

void InputSystem::queueAxis(std::string_view name, float value) {
  Event e{Event::Kind::Axis};
  e.name = lowerName(name);
  e.value = std::clamp(value, -1.0f, 1.0f);
  queue(std::move(e));
}

void InputSystem::queueClearAxis(std::string_view name) {
  Event e{Event::Kind::ClearAxis};
  e.name = lowerName(name);
  queue(std::move(e));
}

void InputSystem::setScreenSize(int width, int height) {
  if (width <= 0 || height <= 0) {
    log::warning("screen size {}x{} ignored", width, height);
    return;
  }
  inputState().screenWidth = width;
  inputState().screenHeight = height;
}

// Queued touches count as used too: with finger 0 down and a touch for finger 1 waiting, the
// result is 2. A lifted finger keeps its id until ageTouches() drops it.
int InputSystem::freeFingerId() const {
  std::set<int> used;
  for (const auto& t : inputState().touches) used.insert(t.fingerId);
  for (const auto& e : queue_)
    if (e.kind == Event::Kind::Touch) used.insert(e.id);
  int id = 0;
  while (used.count(id)) ++id;
  return id;
}

void InputSystem::ageTouches() {
  auto& s = inputState();
  std::erase_if(s.touches, [](const Touch& t) { return lifted(t.phase); });
  for (auto& t : s.touches) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {0, 0};
  }
}

// The delta is measured from the last applied position: a finger at (10, 10) moved to (14, 10)
// gets (4, 0). A restarted finger keeps its place in the list, so it stays the first touch if it
// was.
void InputSystem::applyTouch(const Event& e) {
  auto& s = inputState();
  Touch* t = findTouch(s, e.id);
  if (e.phase == TouchPhase::Began) {
    if (t) {
      log::warning("finger {} began while already down; restarted", e.id);
      *t = Touch{e.id, e.position, {0, 0}, TouchPhase::Began};
    } else {
      s.touches.push_back(Touch{e.id, e.position, {0, 0}, TouchPhase::Began});
    }
    return;
  }
  if (!t) {
    log::warning("finger {} is not down; event ignored", e.id);
    return;
  }
  t->deltaPosition = e.position - t->position;
  t->position = e.position;
  t->phase = e.phase;
}

void InputSystem::applyKey(const Event& e) {
  auto& s = inputState();
  const bool held = s.keysHeld.count(e.name) != 0;
  // Repeated downs of a held key, or an up for a key that is not held, leave no mark in keysDown
  // or keysUp.
  if (e.down == held) return;
  if (e.down) {
    s.keysHeld.insert(e.name);
    s.keysDown.insert(e.name);
  } else {
    s.keysHeld.erase(e.name);
    s.keysUp.insert(e.name);
  }
}

// Only a touch at the front in its Began phase presses button 0. If the first finger lifts while a
// second rests, the second becomes the front next frame and the pointer jumps to it, but the
// button stays up. primaryFromTouch_ keeps a lifted finger from releasing a button that a queued
// button event pressed.
void InputSystem::followFirstTouch() {
  auto& s = inputState();
  if (s.touches.empty()) return;
  const Touch& first = s.touches.front();
  s.pointerPosition = first.position;
  if (first.phase == TouchPhase::Began && !s.buttonHeld[0]) {
    s.buttonHeld[0] = s.buttonDown[0] = true;
    primaryFromTouch_ = true;
  } else if (lifted(first.phase) && primaryFromTouch_) {
    s.buttonHeld[0] = false;
    s.buttonUp[0] = true;
    primaryFromTouch_ = false;
  }
}

void InputSystem::input() {
  auto& s = inputState();
  for (int b = 0; b < InputState::kPointerButtons; ++b) s.buttonDown[b] = s.buttonUp[b] = false;
  s.keysDown.clear();
  s.keysUp.clear();
  // Must come before the events are applied, or it would overwrite this frame's phases and deltas.
  ageTouches();

  // One change per finger, key and button per frame; the rest waits, in order.
  std::set<int> fingers, buttons;
  std::set<std::string, std::less<>> keys;
  // A deque allocates even when empty: the events that wait are kept in a member, reused.
  std::deque<Event>& later = later_;
  later.clear();
  while (!queue_.empty()) {
    Event e = std::move(queue_.front());
    queue_.pop_front();
    switch (e.kind) {
      case Event::Kind::Touch:
        // A failed insert means this finger already had its event this frame. Began, moved and
        // ended queued together thus take three frames, as both later ones are put back in order.
        if (!fingers.insert(e.id).second) later.push_back(std::move(e));
        else applyTouch(e);
        break;
      case Event::Kind::Key:
        if (!keys.insert(e.name).second) later.push_back(std::move(e));
        else applyKey(e);
        break;
      case Event::Kind::PointerButton:
        if (!buttons.insert(e.id).second) {
          later.push_back(std::move(e));
        } else if (e.down != s.buttonHeld[e.id]) {
          s.buttonHeld[e.id] = e.down;
          (e.down ? s.buttonDown : s.buttonUp)[e.id] = true;
        }
        break;
      case Event::Kind::PointerMove:
        // Moves are not limited per frame, so the last one wins. A finger lifted this frame is
        // still listed and still blocks them.
        if (s.touches.empty()) s.pointerPosition = e.position;
        break;
      case Event::Kind::Axis:
        s.axes[e.name] = e.value;
        break;
      case Event::Kind::ClearAxis:
        s.axes.erase(e.name);
        break;
    }
  }
  // The queue is empty here, so the swap makes the waiting events the next frame's queue, ahead of
  // anything queued afterwards.
  queue_.swap(later);
  followFirstTouch();
}

SystemSlot InputSystem::slot() const { return SystemSlot::Input; }

}  // namespace sw::rt
