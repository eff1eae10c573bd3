#pragma once
// The game's audio sources made audible: each frame the playing sources of the world (their
// clip, place in it, pitch and volume after the listener's) are handed to SDL's audio output,
// whose thread mixes a voice per source from the clips the build synthesized (render3d/clip_bank.h).
// The listener volume and the sound switch act through the sources' volumes, so silence is silence.
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "render3d/clip_bank.h"

namespace sw::rt {
class World;
}

namespace sw::view {

class SoundMixer {
 public:
  static constexpr int kRate = 44100;
  // Null, with the reason, when SDL has no audio output (or the program's clips do not read).
  static std::unique_ptr<SoundMixer> open(std::string* error);
  ~SoundMixer();
  SoundMixer(const SoundMixer&) = delete;
  SoundMixer& operator=(const SoundMixer&) = delete;

  // Takes the world's playing sources (the main thread, once a frame).
  void update(const rt::World& world);
  // How many voices are sounding.
  int voices() const;
  // Fills `frames` stereo frames (interleaved floats): what the audio thread does.
  void mix(float* out, int frames);

 private:
  SoundMixer() = default;
  struct Voice {
    const void* source = nullptr;
    std::string clip;
    const BankClip* sound = nullptr;
    double time = 0;  // seconds into the clip
    float pitch = 1, volume = 1, length = 0;
    bool loop = false;
  };
  mutable std::mutex mutex_;
  std::vector<Voice> voices_;
  std::unique_ptr<ClipBank> bank_;
  std::set<std::string> unknown_;  // clip names played that the bank does not hold
  unsigned device_ = 0;
};

}  // namespace sw::view
