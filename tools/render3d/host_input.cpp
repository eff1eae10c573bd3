#include "render3d/host_input.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/log.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "runtime/core/world.h"
#include "runtime/input/input_system.h"

namespace sw::view {

namespace {

constexpr int kFinger = 0;

rt::InputSystem* queue() { return rt::InputSystem::current(); }

Button* buttonOf(const GameObject* o) {
  if (!o || !o->activeInHierarchy()) return nullptr;
  Button* b = o->getComponent<Button>();
  return b && b->enabled() ? b : nullptr;
}

Button* childButton(const GameObject& o, std::string_view name) {
  for (const GameObject* c : o.children())
    if (c->name() == name)
      if (Button* b = buttonOf(c)) return b;
  return nullptr;
}

// Whether the widget covers `p`: its rectangle; a picture without one covers the screen (as it
// is drawn); a button without one (a pedal's "Press") takes its parent's.
bool contains(const GameObject& o, Vec2 p) {
  if (Button::shrunkAway(o)) return false;  // not seen
  if (auto* r = o.getComponent<RectTransform>()) return r->containsScreenPoint(p);
  if (o.getComponent<Image>() || !o.parent()) return true;
  return contains(*o.parent(), p);
}

bool takesPointer(const GameObject& o) {
  if (const Image* i = o.getComponent<Image>(); i && i->enabled() && i->alpha() > 0) return true;
  return buttonOf(&o) != nullptr;
}

// The last widget drawn that takes the pointer at `p`: canvases in their sorting order, each
// depth first (the order they are drawn in).
void topmost(GameObject& o, Vec2 p, GameObject*& hit) {
  if (!o.activeInHierarchy() || o.destroyRequested()) return;
  if (takesPointer(o) && contains(o, p)) hit = &o;
  for (GameObject* c : o.children()) topmost(*c, p, hit);
}

void click(Button* b) {
  if (b) b->click();
}

}  // namespace

GameObject* HostInput::widgetAt(Vec2 screen) {
  rt::World* world = rt::World::current();
  if (!world) return nullptr;
  std::vector<GameObject*> canvases;
  for (GameObject* root : world->rootList())
    if (root->activeInHierarchy() && root->getComponent<Canvas>()) canvases.push_back(root);
  std::stable_sort(canvases.begin(), canvases.end(), [](GameObject* a, GameObject* b) {
    return a->getComponent<Canvas>()->sortingOrder() < b->getComponent<Canvas>()->sortingOrder();
  });
  GameObject* hit = nullptr;
  for (GameObject* c : canvases) topmost(*c, screen, hit);
  auto heldControl = [](const GameObject& o) { return childButton(o, "Press") || childButton(o, "TurnLeft"); };
  for (GameObject* o = hit; o; o = o->parent()) {
    if (heldControl(*o)) return o;
    // The parts of a held control (its Press and Release, its wheel's halves) stand for it.
    if (o->parent() && heldControl(*o->parent()) && !o->getComponent<RectTransform>()) return o->parent();
    if (buttonOf(o)) return o;
    // A child picture of a button (an icon, a label's plate) passes the tap to it; a picture
    // that is no button's part ends the search.
    if (o != hit && !contains(*o, screen)) break;
    if (o->getComponent<Canvas>()) break;
  }
  return nullptr;
}

void HostInput::key(std::string_view name, bool down) {
  if (auto* q = queue()) q->queueKey(name, down);
  if (name != "escape" || !down) return;
  // Escape: resume when the pause page is open, else pause when the HUD offers it.
  for (const char* path : {"/OurCanvas/Pause/Panel/Resume", "/OurCanvas/HUD/PauseButton"}) {
    GameObject* o = GameObject::findPath(path);
    Button* b = buttonOf(o);
    if (b && b->interactable()) {
      b->click();
      return;
    }
  }
}

void HostInput::pointerDown(Vec2 screen) {
  if (held_) pointerUp(screen);
  held_ = true;
  downAt_ = screen;
  moved_ = false;
  if (auto* q = queue()) {
    q->queuePointerMove(screen);
    q->queueTouch(kFinger, screen, TouchPhase::Began);
    q->queuePointerButton(0, true);
  }
  GameObject* w = widgetAt(screen);
  target_ = w;
  hold_ = Hold::None;
  if (!w) return;
  if (Button* press = childButton(*w, "Press")) {
    hold_ = Hold::Pedal;
    click(press);
  } else if (childButton(*w, "TurnLeft")) {
    hold_ = Hold::Wheel;
    wheelSide_.clear();
    steer(screen);
  } else {
    hold_ = Hold::Tap;
  }
}

void HostInput::steer(Vec2 screen) {
  GameObject* w = target_.get();
  auto* r = w ? w->getComponent<RectTransform>() : nullptr;
  if (!w || !r) return;
  const std::string side = screen.x < r->screenCentre().x ? "TurnLeft" : "TurnRight";
  if (side == wheelSide_) return;
  wheelSide_ = side;
  click(childButton(*w, side));
}

void HostInput::pointerMove(Vec2 screen) {
  auto* q = queue();
  if (!held_) {
    if (q) q->queuePointerMove(screen);
    return;
  }
  if (q) q->queueTouch(kFinger, screen, TouchPhase::Moved);
  if (glm::distance(screen, downAt_) >= ScrollRect::kDragThresholdPixels) moved_ = true;
  if (hold_ == Hold::Wheel) steer(screen);
}

void HostInput::pointerUp(Vec2 screen) {
  if (!held_) return;
  held_ = false;
  if (auto* q = queue()) {
    q->queueTouch(kFinger, screen, TouchPhase::Ended);
    q->queuePointerButton(0, false);
  }
  GameObject* w = target_.get();
  target_ = nullptr;
  if (!w) return;
  switch (hold_) {
    case Hold::Pedal: click(childButton(*w, "Release")); break;
    case Hold::Wheel: click(childButton(*w, "Centre")); break;
    case Hold::Tap:
      // A tap: lifted over the widget it went down on, without dragging (a drag scrolls).
      if (!moved_ && widgetAt(screen) == w) click(buttonOf(w));
      break;
    case Hold::None: break;
  }
  hold_ = Hold::None;
}

}  // namespace sw::view
