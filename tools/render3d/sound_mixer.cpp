/*
 * Mixes the world's playing audio sources into stereo sound. open() reads the clip bank and starts
 * an SDL device, whose callback runs mix() on the audio thread; update() walks the world's objects
 * on the caller's thread and swaps in a new voice list. The two meet only in voices_, under
 * mutex_, and each voice points to a clip owned by bank_.
 */
#include "render3d/sound_mixer.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/audio.h"
#include "platform/log.h"
#include "runtime/core/world.h"

namespace sw::view {

std::unique_ptr<SoundMixer> SoundMixer::open(std::string* error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    if (error) *error = std::string("no sound: ") + SDL_GetError();
    return nullptr;
  }
  std::unique_ptr<SoundMixer> m(new SoundMixer);
  m->bank_ = ClipBank::read(builtInClipBank(), error);
  if (!m->bank_) return nullptr;
  SDL_AudioSpec want{}, got{};
  want.freq = kRate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;
  want.userdata = m.get();
  // A stereo float frame is 8 bytes, so a buffer of 1024 frames arrives as 8192. No format change
  // is allowed at opening, so SDL converts for the hardware and this layout holds.
  want.callback = [](void* self, Uint8* stream, int bytes) {
    static_cast<SoundMixer*>(self)->mix(reinterpret_cast<float*>(stream), bytes / int(2 * sizeof(float)));
  };
  m->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &got, 0);
  if (m->device_ == 0) {
    if (error) *error = std::string("no sound: ") + SDL_GetError();
    return nullptr;
  }
  SDL_PauseAudioDevice(m->device_, 0);
  return m;
}

SoundMixer::~SoundMixer() {
  // Closing waits for a running callback to end, so it has to come before the voices and the bank
  // are destroyed.
  if (device_) SDL_CloseAudioDevice(device_);
}

int SoundMixer::voices() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return int(voices_.size());
}

void SoundMixer::update(const rt::World& world) {
  std::vector<Voice> now;
  auto walk = [&](auto&& self, const GameObject& o) -> void {
    // An inactive or dying object silences its whole subtree, since its children are not walked
    // either.
    if (!o.activeInHierarchy() || o.destroyRequested()) return;
    for (const auto& c : o.components())
      if (auto* s = dynamic_cast<const AudioSource*>(c.get()); s && s->enabled() && s->isPlaying() && !s->clip().empty()) {
        Voice v;
        v.source = s;
        v.clip = s->clip();
        v.sound = bank_->find(v.clip);
        if (!v.sound) {
          // The build writes every clip the content names: one it does not is said once.
          if (unknown_.insert(v.clip).second) log::warning("sound: no clip \"{}\" in the program's clips", v.clip);
          continue;
        }
        v.time = s->time();
        v.pitch = std::max(s->pitch(), 0.0f);
        v.volume = std::clamp(s->effectiveVolume(), 0.0f, 1.0f);
        v.length = s->clipLength();
        v.loop = s->loop();
        now.push_back(std::move(v));
      }
    for (const GameObject* child : o.children()) self(self, *child);
  };
  for (const GameObject* root : world.rootList()) walk(walk, *root);
  // Locked only after the walk, so the audio thread never waits for it. A voice at 1.10 s whose
  // source says 1.00 stays at 1.10; one whose source went back to 0 restarts there.
  std::lock_guard<std::mutex> lock(mutex_);
  // A voice that goes on keeps its own place (the audio thread runs ahead of the frames) unless
  // the source jumped (played again, set back).
  for (Voice& v : now)
    for (const Voice& old : voices_)
      if (old.source == v.source && old.clip == v.clip && std::abs(old.time - v.time) < 0.25) v.time = old.time;
  voices_ = std::move(now);
}

void SoundMixer::mix(float* out, int frames) {
  std::fill(out, out + 2 * frames, 0.0f);
  std::lock_guard<std::mutex> lock(mutex_);
  const double dt = 1.0 / kRate;
  for (Voice& v : voices_) {
    if (v.volume <= 0 || !v.sound) {
      // A muted voice still moves on, so it is at the right place when its volume returns.
      v.time += dt * v.pitch * frames;
      continue;
    }
    // The engine's pitch raises its tone; other clips keep theirs and only run faster.
    for (int i = 0; i < frames; ++i) {
      // Only this copy is wrapped; v.time itself keeps growing over a loop's rounds.
      double t = v.time;
      if (v.loop && v.length > 0) t = std::fmod(t, double(v.length));
      else if (v.length > 0 && t > v.length) break;
      const float s = v.sound->at(t) * v.volume * 0.5f;
      out[2 * i] += s;
      out[2 * i + 1] += s;
      v.time += dt * v.pitch;
    }
  }
  for (int i = 0; i < 2 * frames; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace sw::view
