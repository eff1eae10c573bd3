#pragma once
// Endless pulses: the element's scale swings in x and y between the scale it had and a target,
// 0.25 s each way, until the element is disabled or destroyed.
#include "platform/behaviour.h"
#include "platform/enum_names.h"
#include "platform/tween.h"

namespace ui_anim {

class Pulse {
 public:
  static constexpr float kSwingSeconds = 0.25f;

  void start(sw::GameObject& element, float scaleTo);
  // Ends the pulse and puts the element back at the scale it had when the pulse started, so the
  // next pulse swings from there again rather than from wherever this one was cut off.
  void stop(sw::GameObject& element);

 private:
  sw::TweenId tween_;
  sw::Vec2 restScale_{1, 1};
};

}  // namespace ui_anim

class PopTween final : public sw::Behaviour {
 public:
  static constexpr float kPopScale = 1.1f;

  void onEnable() override { pulse_.start(*gameObject(), kPopScale); }
  void onDisable() override { pulse_.stop(*gameObject()); }

  static void describe(sw::TypeBuilder<PopTween>&) {}

 private:
  ui_anim::Pulse pulse_;
};

enum class AnimationsAt : int { AtAwake = 0, AtStart = 1, AtOnEnable = 2 };
inline constexpr sw::EnumName<AnimationsAt> kAnimationsAtNames[] = {
    {"AtAwake", AnimationsAt::AtAwake}, {"AtStart", AnimationsAt::AtStart}, {"AtOnEnable", AnimationsAt::AtOnEnable}};

class PopTweenCustom final : public sw::Behaviour {
 public:
  AnimationsAt AnimationAt = AnimationsAt::AtOnEnable;
  float ScaleTo = 1.1f;

  void awake() override;
  void start() override;
  void onEnable() override;
  void onDisable() override { pulse_.stop(*gameObject()); }

  static void describe(sw::TypeBuilder<PopTweenCustom>& t);

 private:
  void startAt(AnimationsAt moment);
  ui_anim::Pulse pulse_;
};
