/*
 * Delivers drag events to the handlers on an object and implements the scroll view as one of them.
 * A drag moves the content with the pointer and records a velocity; once the drag ends, advance()
 * spends that velocity as a glide. Enabled views list themselves in a shared vector, through which
 * the glide is driven.
 */
#include <algorithm>
#include <cmath>

#include "platform/time.h"
#include "platform/ui.h"
#include "runtime/core/console/enabled_property.h"
#include "runtime/ui/scroll_views.h"

namespace sw {
namespace {

// Handlers are gathered first: a handler may add or remove components of the object.
template <class F>
void sendToHandlers(GameObject& target, F&& call) {
  std::vector<Handle> handles;
  for (const auto& c : target.components())
    if (dynamic_cast<DragHandler*>(c.get())) handles.push_back(c->handle());
  for (Handle h : handles) {
    // Each handle is resolved again just before its call, since an earlier handler may have
    // destroyed or disabled this component.
    auto* c = dynamic_cast<Component*>(resolve(h));
    if (!c || !c->isActiveAndEnabled()) continue;
    call(*dynamic_cast<DragHandler*>(c));
  }
}

}  // namespace

void sendBeginDrag(GameObject& target, const PointerEvent& e) {
  sendToHandlers(target, [&](DragHandler& h) { h.onBeginDrag(e); });
}
void sendDrag(GameObject& target, const PointerEvent& e) {
  sendToHandlers(target, [&](DragHandler& h) { h.onDrag(e); });
}
void sendEndDrag(GameObject& target, const PointerEvent& e) {
  sendToHandlers(target, [&](DragHandler& h) { h.onEndDrag(e); });
}

void ScrollRect::beginDrag(const PointerEvent& e) { sendBeginDrag(*gameObject(), e); }
void ScrollRect::drag(const PointerEvent& e) { sendDrag(*gameObject(), e); }
void ScrollRect::endDrag(const PointerEvent& e) { sendEndDrag(*gameObject(), e); }

// A locked axis is zeroed: with only vertical scrolling, a move of (5, 8) becomes (0, 8).
Vec2 ScrollRect::allowed(Vec2 d) const { return {horizontal_ ? d.x : 0.0f, vertical_ ? d.y : 0.0f}; }

Vec2 ScrollRect::contentPosition() const {
  RectTransform* c = content_.get();
  return c ? c->anchoredPosition() : Vec2{0, 0};
}

void ScrollRect::setContentPosition(Vec2 p) {
  if (RectTransform* c = content_.get()) c->setAnchoredPosition(p);
}

void ScrollRect::onBeginDrag(const PointerEvent& e) {
  dragging_ = true;
  // Measuring starts here, not where the finger went down, so a first drag event at this same
  // position moves the content by nothing.
  dragPointer_ = e.position;
  velocity_ = {0, 0};
}

void ScrollRect::onDrag(const PointerEvent& e) {
  if (!dragging_) return;
  Vec2 d = allowed(e.position - dragPointer_);
  dragPointer_ = e.position;
  setContentPosition(contentPosition() + d);
  float dt = Time::unscaledDeltaTime();
  // A move of 10 in 0.02 s gives 500 per second. With a zero time step the former velocity stays,
  // which avoids a division by zero.
  if (dt > 0) velocity_ = d / dt;
}

void ScrollRect::onEndDrag(const PointerEvent&) {
  dragging_ = false;
  if (!inertia_) velocity_ = {0, 0};
}

void ScrollRect::advance(float dt) {
  if (dragging_ || dt <= 0 || (velocity_.x == 0 && velocity_.y == 0)) return;
  if (!inertia_ || !content_.get()) {
    velocity_ = {0, 0};
    return;
  }
  setContentPosition(contentPosition() + allowed(velocity_) * dt);
  // The rate is the share of velocity left after one second, so the slowing doesn't depend on
  // frame rate: a rate of 0.25 over 0.5 s leaves half. A rate of 0 stops the glide after one step,
  // and 1 never slows it.
  velocity_ *= std::pow(std::clamp(decelerationRate_, 0.0f, 1.0f), dt);
  // Repeated scaling only creeps towards zero, so a small remainder is cut off to end the glide.
  if (glm::length(velocity_) < kStopSpeed) velocity_ = {0, 0};
}

void ScrollRect::onEnable() { rt::enabledScrollViews().push_back(this); }

void ScrollRect::onDisable() {
  std::erase(rt::enabledScrollViews(), this);
  dragging_ = false;
  velocity_ = {0, 0};
}

// The list holds raw pointers, so none may outlive its view; erasing one that onDisable() already
// removed does nothing.
ScrollRect::~ScrollRect() { std::erase(rt::enabledScrollViews(), this); }

void ScrollRect::describe(TypeBuilder<ScrollRect>& t) {
  t.field("content", &ScrollRect::content_);
  t.field("horizontal", &ScrollRect::horizontal_);
  t.field("vertical", &ScrollRect::vertical_);
  t.field("inertia", &ScrollRect::inertia_);
  t.field("decelerationRate", &ScrollRect::decelerationRate_);
  t.field("velocity", &ScrollRect::velocity_);
  t.property<Vec2>(
      "contentPosition", [](ScrollRect& s) { return s.contentPosition(); },
      [](ScrollRect& s, Vec2 p) { s.setContentPosition(p); });
  t.property<bool>("dragging", [](ScrollRect& s) { return s.dragging(); });
  rt::addEnabledProperty(t);
}

}  // namespace sw
