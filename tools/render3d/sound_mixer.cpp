#include "render3d/sound_mixer.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/audio.h"
#include "runtime/core/world.h"

namespace sw::view {

namespace {

constexpr double kTau = 6.283185307179586;

double note(int semitonesFromA4) { return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0); }

bool has(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

// White noise that is the same at the same moment: a hash of the sample's index.
float noise(double seconds) {
  std::uint32_t x = static_cast<std::uint32_t>(seconds * SoundMixer::kRate) * 2654435761u;
  x ^= x >> 15;
  x *= 2246822519u;
  x ^= x >> 13;
  return float(x & 0xffff) / 32767.5f - 1.0f;
}

float square(double f, double t) { return std::sin(kTau * f * t) >= 0 ? 1.0f : -1.0f; }
float sine(double f, double t) { return float(std::sin(kTau * f * t)); }

// Notes one after the other, `step` seconds each, with a plucked envelope.
float jingle(const int* notes, int count, double step, double t) {
  const int i = int(t / step);
  if (i < 0 || i >= count) return 0;
  const double local = t - i * step;
  const double f = note(notes[i]);
  return float(std::exp(-local * 5)) * (0.6f * sine(f, t) + 0.25f * square(f, t));
}

// A music loop: four chords of four beats, an arpeggio over a bass, picked by the clip's name.
float music(const std::string& clip, double t) {
  static constexpr int kProgressions[4][4] = {{0, -4, -7, -2}, {0, 5, -3, 7}, {-5, 0, -2, 3}, {2, -3, 0, -5}};
  std::uint32_t h = 2166136261u;
  for (unsigned char c : clip) h = (h ^ c) * 16777619u;
  const int* chords = kProgressions[h % 4];
  const double beat = 0.25;  // eighth notes at 120 beats a minute
  const long step = long(t / beat);
  const int chord = chords[(step / 16) % 4];
  static constexpr int kArp[4] = {0, 4, 7, 12};
  const double local = t - step * beat;
  const double lead = note(chord + kArp[step % 4]);
  const double bass = note(chord - 24);
  return float(std::exp(-local * 6)) * 0.4f * (0.3f * square(lead, t) + 0.4f * sine(lead, t)) + 0.25f * sine(bass, t);
}

}  // namespace

float clipSample(const std::string& clip, double t) {
  if (t < 0) return 0;
  if (has(clip, "engine")) {
    // A low saw with a square an octave under: the engine at pitch 1 idles at 55 Hz; the
    // source's pitch (the engine's revs) is applied to the time by the mixer.
    const double f = 55.0;
    const double saw = 2 * (f * t - std::floor(f * t)) - 1;
    return 0.45f * float(saw) + 0.25f * square(f / 2, t);
  }
  if (has(clip, "music") || has(clip, "bg")) return music(clip, t);
  if (has(clip, "click") || has(clip, "button")) return t < 0.06 ? float(std::exp(-t * 70)) * sine(1400, t) : 0.0f;
  if (has(clip, "coin")) return float(std::exp(-t * 7)) * sine(t < 0.08 ? 988 : 1319, t);
  if (has(clip, "complete") || has(clip, "win")) {
    static constexpr int kUp[] = {3, 7, 10, 15, 19, 22};
    return jingle(kUp, 6, 0.14, t);
  }
  if (has(clip, "failed") || has(clip, "fail") || has(clip, "die")) {
    static constexpr int kDown[] = {7, 6, 5, 4, -5};
    return jingle(kDown, 5, 0.28, t);
  }
  if (has(clip, "punch") || has(clip, "kick") || has(clip, "crash") || has(clip, "hit")) {
    // A thump and a burst of noise.
    return float(std::exp(-t * 14)) * (0.5f * noise(t) + 0.4f * sine(70 + 40 * std::exp(-t * 20), t));
  }
  return t < 0.3 ? float(std::exp(-t * 10)) * sine(660, t) : 0.0f;
}

std::unique_ptr<SoundMixer> SoundMixer::open(std::string* error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    if (error) *error = std::string("no sound: ") + SDL_GetError();
    return nullptr;
  }
  std::unique_ptr<SoundMixer> m(new SoundMixer);
  SDL_AudioSpec want{}, got{};
  want.freq = kRate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;
  want.userdata = m.get();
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
  if (device_) SDL_CloseAudioDevice(device_);
}

int SoundMixer::voices() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return int(voices_.size());
}

void SoundMixer::update(const rt::World& world) {
  std::vector<Voice> now;
  auto walk = [&](auto&& self, const GameObject& o) -> void {
    if (!o.activeInHierarchy() || o.destroyRequested()) return;
    for (const auto& c : o.components())
      if (auto* s = dynamic_cast<const AudioSource*>(c.get()); s && s->enabled() && s->isPlaying() && !s->clip().empty()) {
        Voice v;
        v.source = s;
        v.clip = s->clip();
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
    if (v.volume <= 0) {
      v.time += dt * v.pitch * frames;
      continue;
    }
    // The engine's pitch raises its tone; other clips keep theirs and only run faster.
    for (int i = 0; i < frames; ++i) {
      double t = v.time;
      if (v.loop && v.length > 0) t = std::fmod(t, double(v.length));
      else if (v.length > 0 && t > v.length) break;
      const float s = clipSample(v.clip, t) * v.volume * 0.5f;
      out[2 * i] += s;
      out[2 * i + 1] += s;
      v.time += dt * v.pitch;
    }
  }
  for (int i = 0; i < 2 * frames; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace sw::view
