/*
 * Plays a page's entrance by starting its tweens in one call, with a single running delay threaded
 * through the fades, drops, growth, rises and side slides in that order. What was started before a
 * bad entry stays started, since nothing is rolled back. The placements list remembers each moved
 * element's resting position and its last move across openings, so a page reopened in mid-flight
 * still lands its elements in the right place.
 */
#include "ui_anim/page_tween.h"

#include "platform/log.h"
#include "platform/ui.h"
#include "ui_anim/alpha_script.h"

namespace {

constexpr int kX = 0;
constexpr int kY = 1;

sw::Image* imageOf(const sw::Ref<sw::GameObject>& entry) { return entry ? entry->getComponent<sw::Image>() : nullptr; }

}  // namespace

const char* PageTween::pageName() const {
  const sw::TypeInfo* t = typeInfo();
  return t ? t->name.c_str() : "page script";
}

void PageTween::awake() {
  for (std::size_t i = 0; i < AlphaObjs.size(); ++i) {
    if (!AlphaObjs[i]) continue;
    if (sw::Image* image = imageOf(AlphaObjs[i])) image->setAlpha(0);
    else sw::log::error("{} on '{}': AlphaObjs entry {} has no image", pageName(), gameObject()->path(), i);
  }
  if (differences_.hiddenOnCreation) gameObject()->setActive(false);
  // Room for every element the entrance moves, made as the page is built: its first opening then
  // allocates nothing.
  placements_.reserve(MoveObj.size() + MoveObj_FromDown.size() + MoveObj_FromLeft.size() + MoveObj_FromRight.size());
}

bool PageTween::present(const sw::Ref<sw::GameObject>& entry, const char* list, std::size_t index) const {
  if (entry) return true;
  sw::log::error("{} on '{}': {} entry {} is not set; the entrance stops there", pageName(), gameObject()->path(),
                 list, index);
  return false;
}

// Adds a placement on first sight of an element. The reference holds only until another element is
// added, because adding can erase or reallocate entries; moveIn therefore looks it up again
// instead of keeping it.
PageTween::Placement& PageTween::placementOf(sw::GameObject& element) {
  for (Placement& p : placements_)
    if (p.element.get() == &element) return p;
  // Entries of destroyed elements are dropped only when a new one is added, which keeps the list
  // from growing with dead ones.
  std::erase_if(placements_, [](const Placement& p) { return !p.element; });
  placements_.push_back({&element, element.transform().position(), {}});
  return placements_.back();
}

sw::Vec3 PageTween::homeOf(sw::GameObject& element) {
  Placement& p = placementOf(element);
  // Reopened while its entrance still runs, the element goes back to where it belongs, not to the
  // point of its flight it had reached.
  if (!sw::Tween::isActive(p.move)) p.home = element.transform().position();
  return p.home;
}

void PageTween::moveIn(sw::GameObject& element, int axis, float start, float delay) {
  const sw::Vec3 home = homeOf(element);
  element.transform().setPosition(home);  // the From tween goes back to where the element is now
  sw::Vec3 from = home;
  // With home (300, 200, 0), axis 1 and start 1000, the element flies from (300, 1000, 0) back to
  // (300, 200, 0).
  from[axis] = start;
  sw::TweenParams p;
  p.delay = delay;
  p.ease = kMoveEase;
  placementOf(element).move = sw::Tween::moveFrom(element, from, kTweenSeconds, p);
}

// Three entries entered with delay 0.2 and step 0.1 start at 0.2, 0.3 and 0.4, and leave 0.5 for
// the next group.
bool PageTween::moveGroup(const List& list, const char* name, int axis, float start, float step, float& delay) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (!present(list[i], name, i)) return false;
    moveIn(*list[i], axis, start, delay);
    delay += step;
  }
  return true;
}

void PageTween::Call_TweenIn() {
  gameObject()->setActive(true);
  float delay = 0;
  for (std::size_t i = 0; i < AlphaObjs.size(); ++i) {
    // An empty fade entry is skipped and uses up no delay, unlike the other lists, where it ends
    // the entrance.
    if (!AlphaObjs[i]) continue;
    if (!imageOf(AlphaObjs[i])) {
      sw::log::error("{} on '{}': AlphaObjs entry {} has no image; the entrance stops there", pageName(),
                     gameObject()->path(), i);
      return;
    }
    AlphaScript::AlphFade(AlphaObjs[i].get(), kFadeAlpha, kTweenSeconds, delay, sw::Ease::Linear, true);
    delay += kStaggerSeconds;
  }
  // Checks and shrinks the whole list before the drops begin: the growth loop below relies on this
  // when it dereferences entries unchecked.
  for (std::size_t i = 0; i < ScaleObj.size(); ++i) {
    if (!present(ScaleObj[i], "ScaleObj", i)) return;
    ScaleObj[i]->transform().setLocalScale({0, 0, 0});
  }
  if (!moveGroup(MoveObj, "MoveObj", kY, kDropStartY, kStaggerSeconds, delay)) return;
  for (const auto& entry : ScaleObj) {
    const float size = differences_.textsAtHalfSize && entry->getComponent<sw::Text>() ? kTextScale : 1.f;
    sw::TweenParams p;
    p.delay = delay;
    p.ease = sw::Ease::Linear;
    sw::Tween::scaleTo(*entry, sw::Vec3{size, size, size}, kTweenSeconds, p);
    delay += kStaggerSeconds;
  }
  if (!moveGroup(MoveObj_FromDown, "MoveObj_FromDown", kY, kRiseStartY, kStaggerSeconds, delay)) return;
  if (!moveGroup(MoveObj_FromLeft, "MoveObj_FromLeft", kX, kLeftStartX, kStaggerSeconds, delay)) return;
  moveGroup(MoveObj_FromRight, "MoveObj_FromRight", kX, kRightStartX, kStaggerFromRightSeconds, delay);
}

void PageTween::Call_TweenOut() {
  for (std::size_t i = 0; i < AlphaObjs.size(); ++i) {
    if (!AlphaObjs[i]) continue;
    if (sw::Image* image = imageOf(AlphaObjs[i])) image->setAlpha(0);
    else sw::log::error("{} on '{}': AlphaObjs entry {} has no image", pageName(), gameObject()->path(), i);
  }
  gameObject()->setActive(false);
}
