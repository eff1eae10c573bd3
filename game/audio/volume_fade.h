#pragma once
// Linear volume fades of one audio source, run by the tween library on the source's object.
// The library's newer-wins rule keeps one fade writing at a time. Each fade reads the
// source's volume when it begins (after its delay), so it carries on from wherever an earlier
// fade left the volume.
#include <vector>

#include "platform/audio.h"
#include "platform/behaviour.h"
#include "platform/tween.h"

class SoundVolumeFade final : public sw::Behaviour {
 public:
  // Fades `source` to `target` over `seconds` after `delay` seconds of game time; adds the fader
  // to the source's object when it has none.
  static void fade(sw::AudioSource& source, float target, float seconds, float delay);
  // Ends every fade of `source` (waiting or running), leaving its volume where it is.
  static void stop(sw::AudioSource& source);

  // Tween callback: x is the progress 0..1, y the target volume, z the number of the fade.
  void FadeStep(sw::Vec3 step);

  static void describe(sw::TypeBuilder<SoundVolumeFade>& t);

 private:
  // Fade numbers travel as floats; wrapping keeps them exact.
  static constexpr int kNumberWrap = 1 << 20;
  int nextNumber_ = 0;
  int current_ = -1;  // the fade that wrote last
  float from_ = 0;
  std::vector<sw::TweenId> fades_;
};
