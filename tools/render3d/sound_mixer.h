#pragma once
// The game's audio sources made audible: each frame the playing sources of the world (their
// clip, place in it, pitch and volume after the listener's) are handed to SDL's audio output,
// whose thread mixes a voice per source from clips synthesized by name (an engine tone that
// follows the engine's pitch, clicks, coins, hits, the win and fail jingles, music loops). The
// listener volume and the sound switch act through the sources' volumes, so silence is silence.
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace sw::rt {
class World;
}

namespace sw::view {

// One sample of a clip `seconds` into it, by the clip's name: -1..1. The clip sounds the same
// wherever it is played; a clip name with no sound of its own gets a short tone.
float clipSample(const std::string& clip, double seconds);

class SoundMixer {
 public:
  static constexpr int kRate = 44100;
  // Null, with the reason, when SDL has no audio output.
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
    double time = 0;  // seconds into the clip
    float pitch = 1, volume = 1, length = 0;
    bool loop = false;
  };
  mutable std::mutex mutex_;
  std::vector<Voice> voices_;
  unsigned device_ = 0;
};

}  // namespace sw::view
