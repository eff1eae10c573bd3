/*
 * Runs a ping-pong scale tween and remembers its id and the scale to return to; the pop components
 * start it from their lifecycle hooks and stop it on disable.
 */
#include "ui_anim/pop_tween.h"

namespace ui_anim {

void Pulse::start(sw::GameObject& element, float scaleTo) {
  sw::Tween::stop(tween_);
  const sw::Vec3 s = element.transform().localScale();
  // The scale read here is the one stop() restores, so a running pulse has to go through stop()
  // before it is started again.
  restScale_ = {s.x, s.y};
  sw::TweenParams p;
  p.ease = sw::Ease::Linear;
  p.loop = sw::LoopMode::PingPong;
  tween_ = sw::Tween::scaleTo(element, scaleTo, scaleTo, kSwingSeconds, p);
}

void Pulse::stop(sw::GameObject& element) {
  // A newer scale tween that took the element over ended the pulse already; its scale is its own.
  if (!sw::Tween::isActive(tween_)) return;
  sw::Tween::stop(tween_);
  tween_ = {};
  const sw::Vec3 s = element.transform().localScale();
  // z is kept as found, because the pulse swings only x and y.
  element.transform().setLocalScale({restScale_.x, restScale_.y, s.z});
}

}  // namespace ui_anim

void PopTweenCustom::startAt(AnimationsAt moment) {
  if (AnimationAt == moment) pulse_.start(*gameObject(), ScaleTo);
}

void PopTweenCustom::awake() { startAt(AnimationsAt::AtAwake); }
void PopTweenCustom::start() { startAt(AnimationsAt::AtStart); }
void PopTweenCustom::onEnable() { startAt(AnimationsAt::AtOnEnable); }

void PopTweenCustom::describe(sw::TypeBuilder<PopTweenCustom>& t) {
  t.field("AnimationAt", &PopTweenCustom::AnimationAt, sw::enumNameList(kAnimationsAtNames));
  t.field("ScaleTo", &PopTweenCustom::ScaleTo);
}
