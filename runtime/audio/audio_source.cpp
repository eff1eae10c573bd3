#include <algorithm>
#include <cmath>

#include "platform/audio.h"
#include "platform/log.h"
#include "runtime/audio/playback.h"
#include "runtime/core/console/enabled_property.h"
#include "runtime/core/engine_context.h"

namespace sw {
namespace {

float clamp01(float v) { return v == v ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }

void forget(AudioSource* s) { std::erase(rt::playingSources(), s); }

}  // namespace

void AudioSource::setVolume(float v) { volume_ = clamp01(v); }

void AudioSource::play() {
  if (!isActiveAndEnabled()) {
    log::warning("audio source on {} is disabled or inactive; '{}' not played", gameObject()->path(), clip_);
    return;
  }
  if (clip_.empty()) {
    log::warning("audio source on {} has no clip", gameObject()->path());
    return;
  }
  length_ = clipLength_ > 0 ? clipLength_ : rt::clipLength(clip_);
  time_ = 0;
  if (!playing_) rt::playingSources().push_back(this);
  playing_ = true;
}

void AudioSource::stop() {
  if (playing_) forget(this);
  playing_ = false;
  time_ = 0;
}

void AudioSource::setTime(float seconds) {
  if (!(seconds >= 0)) seconds = 0;
  time_ = playing_ ? std::min(seconds, length_) : seconds;
}

float AudioSource::effectiveVolume() const { return mute_ ? 0.0f : volume_ * Audio::listenerVolume(); }

void AudioSource::advance(float dt) {
  if (!playing_) return;
  time_ += dt * std::max(pitch_, 0.0f);
  // Frame times summed in float fall short of a whole second by a few microseconds; 0.1 ms of
  // slack lets a clip of a whole number of frames end in its last frame.
  if (time_ < length_ - 1e-4f) return;
  if (loop_ && length_ > 0) {
    time_ = std::max(std::fmod(time_, length_), 0.0f);
  } else {
    stop();
  }
}

void AudioSource::onEnable() {
  // A source added in code gets its clip after it is enabled: nothing to play yet, nothing to log.
  if (playOnAwake_ && !clip_.empty()) play();
}

void AudioSource::onDisable() { stop(); }

AudioSource::~AudioSource() {
  if (playing_) forget(this);
}

void AudioSource::describe(TypeBuilder<AudioSource>& t) {
  t.field("clip", &AudioSource::clip_);
  t.field("clipLength", &AudioSource::clipLength_);
  t.field("loop", &AudioSource::loop_);
  t.property<float>("volume", [](AudioSource& s) { return s.volume(); }, [](AudioSource& s, float v) { s.setVolume(v); });
  t.field("pitch", &AudioSource::pitch_);
  t.field("mute", &AudioSource::mute_);
  t.field("playOnAwake", &AudioSource::playOnAwake_);
  t.property<bool>("isPlaying", [](AudioSource& s) { return s.isPlaying(); });
  t.property<float>("time", [](AudioSource& s) { return s.time(); }, [](AudioSource& s, float v) { s.setTime(v); });
  t.op("Play", &AudioSource::play);
  t.op("Stop", &AudioSource::stop);
  rt::addEnabledProperty(t);
}

namespace Audio {
float listenerVolume() { return rt::context().listenerVolume; }
void setListenerVolume(float v) { rt::context().listenerVolume = clamp01(v); }
}  // namespace Audio

}  // namespace sw
