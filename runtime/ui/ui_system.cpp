/*
 * Follows each finger from touch to lift and turns its movement into begin, drag and end events
 * for one object chosen at the start. input() must run before animate() in a frame, because it
 * decides whether the frame is held, and both then stand still. Presses keep handles, not
 * pointers, so a target may vanish in mid-drag.
 */
#include "runtime/ui/ui_system.h"

#include <algorithm>

#include "platform/input.h"
#include "platform/time.h"
#include "runtime/core/engine_context.h"
#include "runtime/core/lifecycle_access.h"
#include "runtime/core/world.h"
#include "runtime/ui/scroll_views.h"

namespace sw::rt {

namespace {
struct ScrollViews {
  static constexpr PartLifetime kLifetime = PartLifetime::Run;
  std::vector<ScrollRect*> enabled;
};
}  // namespace

std::vector<ScrollRect*>& enabledScrollViews() { return context().part<ScrollViews>().enabled; }

namespace {

// Gives null for a target that is gone or inactive, so no event is sent to it.
GameObject* liveTarget(Handle h) {
  auto* o = dynamic_cast<GameObject*>(resolve(h));
  return o && o->activeInHierarchy() ? o : nullptr;
}

}  // namespace

GameObject* UiSystem::pick(Vec2 point) {
  World* world = World::current();
  if (!world) return nullptr;
  const auto& all = world->allComponents();
  for (auto it = all.rbegin(); it != all.rend(); ++it) {
    Component* c = *it;
    if (!c || !dynamic_cast<DragHandler*>(c) || !c->isActiveAndEnabled() || rt::life(*c).destroyRequested) continue;
    auto* rect = c->gameObject()->getComponent<RectTransform>();
    // The first match from the back wins. A handler without a RectTransform matches at every
    // point, and so hides those earlier in the list.
    if (!rect || rect->containsScreenPoint(point)) return c->gameObject();
  }
  return nullptr;
}

void UiSystem::release(Press& p, Vec2 position) {
  // A press that never became a drag ends silently. The flag is cleared even when the target is
  // gone.
  if (!p.dragging) return;
  p.dragging = false;
  if (GameObject* g = liveTarget(p.target))
    sendEndDrag(*g, PointerEvent{p.fingerId, position, position - p.last, p.pressPosition});
}

void UiSystem::track(const Touch& t) {
  auto it = std::find_if(presses_.begin(), presses_.end(), [&](const Press& p) { return p.fingerId == t.fingerId; });
  if (t.phase == TouchPhase::Began) {
    // A finger id that begins again while still tracked first ends its old drag at the last known
    // position.
    if (it != presses_.end()) {
      release(*it, it->last);
      presses_.erase(it);
    }
    if (GameObject* g = pick(t.position)) presses_.push_back(Press{t.fingerId, g->handle(), t.position, t.position});
    return;
  }
  if (it == presses_.end()) return;
  Press& p = *it;
  if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
    release(p, t.position);
    presses_.erase(it);
    return;
  }
  GameObject* g = liveTarget(p.target);
  if (!g) {
    presses_.erase(it);
    return;
  }
  PointerEvent e{p.fingerId, t.position, t.position - p.last, p.pressPosition};
  if (!p.dragging) {
    // The distance is measured in a straight line from the press point, so slow movement over
    // several frames still adds up to a drag.
    if (glm::length(t.position - p.pressPosition) >= ScrollRect::kDragThresholdPixels) {
      p.dragging = true;
      sendBeginDrag(*g, e);
      sendDrag(*g, e);
    }
  } else if (t.position != p.last) {
    sendDrag(*g, e);
  }
  // Updated before the threshold is reached as well, so the first event's delta covers this
  // frame's step only, not the whole way from the press.
  p.last = t.position;
}

void UiSystem::input() {
  // A frame held by a movie does not advance the frame count.
  const long frame = Time::frameCount();
  // An unchanged count means a held frame. The initial -1 lets frame 0 through.
  blocked_ = frame == lastFrame_;
  if (blocked_) return;
  lastFrame_ = frame;

  const int n = Input::touchCount();
  for (int i = 0; i < n; ++i) track(Input::getTouch(i));
  // A finger that vanished without lifting (input reset) ends its drag where it was.
  std::erase_if(presses_, [&](Press& p) {
    for (int i = 0; i < n; ++i)
      if (Input::getTouch(i).fingerId == p.fingerId) return false;
    // Ending at the last position makes the final delta zero.
    release(p, p.last);
    return true;
  });
}

void UiSystem::animate(float, float unscaledDt) {
  // Without this, views would glide on behind a movie.
  if (blocked_) return;
  auto& views = enabledScrollViews();
  // A glide moves content only; it never enables or disables a view.
  for (ScrollRect* v : views) v->advance(unscaledDt);
}

SystemSlot UiSystem::slot() const { return SystemSlot::Ui; }

}  // namespace sw::rt
