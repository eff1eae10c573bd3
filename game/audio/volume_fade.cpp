/*
 * Runs each fade as a tween whose callback vector carries all that a step needs. The fader on the
 * source's object remembers the tween ids, so that stop can end them, while FadeStep does the
 * writing of the volume.
 */
#include "audio/volume_fade.h"

#include <cmath>

#include "platform/math.h"

void SoundVolumeFade::fade(sw::AudioSource& source, float target, float seconds, float delay) {
  sw::GameObject& object = *source.gameObject();
  auto* fader = object.getComponent<SoundVolumeFade>();
  if (!fader) fader = object.addComponent<SoundVolumeFade>();
  // Ended tweens are dropped here, which keeps the list short on a source that is faded again and
  // again.
  std::erase_if(fader->fades_, [](sw::TweenId id) { return !sw::Tween::isActive(id); });
  const float number = static_cast<float>(fader->nextNumber_);
  fader->nextNumber_ = (fader->nextNumber_ + 1) % kNumberWrap;
  sw::TweenParams p;
  p.delay = delay;
  p.ease = sw::Ease::Linear;
  p.onUpdate = "FadeStep";
  // Start and end differ only in x, so the target and the number reach every step unchanged.
  fader->fades_.push_back(sw::Tween::value(object, sw::Vec3{0, target, number}, sw::Vec3{1, target, number}, seconds, p));
}

void SoundVolumeFade::stop(sw::AudioSource& source) {
  auto* fader = source.gameObject()->getComponent<SoundVolumeFade>();
  if (!fader) return;
  for (sw::TweenId id : fader->fades_) sw::Tween::stop(id);
  fader->fades_.clear();
}

void SoundVolumeFade::FadeStep(sw::Vec3 step) {
  auto* source = gameObject()->getComponent<sw::AudioSource>();
  if (!source) return;
  const int number = static_cast<int>(std::lround(step.z));
  // A new number marks the first step of another fade, the moment to take the start volume. From
  // 0.2 to 1.0, progress 0.5 then gives 0.6.
  if (number != current_) {
    current_ = number;
    from_ = source->volume();
  }
  source->setVolume(step.x >= 1 ? step.y : sw::math::lerp(from_, step.y, step.x));
}

void SoundVolumeFade::describe(sw::TypeBuilder<SoundVolumeFade>& t) { t.op("FadeStep", &SoundVolumeFade::FadeStep); }
