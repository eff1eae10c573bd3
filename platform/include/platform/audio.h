#pragma once
// Audio: sources that play named clips, and the listener's master volume.
// Registered type name: "AudioSource".
#include <string>

#include "platform/registry.h"
#include "platform/scene.h"

namespace sw {

class AudioSource final : public Component {
 public:
  // The clip, by name.
  const std::string& clip() const { return clip_; }
  void setClip(std::string name) { clip_ = std::move(name); }
  // Length of the clip in seconds as set on this source; 0 takes the length from the runtime's
  // clip table.
  float clipLength() const { return clipLength_; }
  void setClipLength(float seconds) { clipLength_ = seconds; }
  bool loop() const { return loop_; }
  void setLoop(bool on) { loop_ = on; }
  // 0 to 1; values outside are clamped.
  float volume() const { return volume_; }
  void setVolume(float v);
  // Playback speed factor; 1 is normal.
  float pitch() const { return pitch_; }
  void setPitch(float p) { pitch_ = p; }
  bool mute() const { return mute_; }
  void setMute(bool on) { mute_ = on; }
  bool playOnAwake() const { return playOnAwake_; }
  void setPlayOnAwake(bool on) { playOnAwake_ = on; }

  // Starts the clip from its beginning (also when it is already playing). A source that is
  // disabled or on an inactive object, or has no clip, does not play (logged).
  void play();
  void stop();
  bool isPlaying() const { return playing_; }
  // Playback position in seconds.
  float time() const { return time_; }
  void setTime(float seconds);
  // What a listener would hear: volume x listener volume, 0 when muted.
  float effectiveVolume() const;

  void onEnable() override;
  void onDisable() override;
  ~AudioSource() override;

  static void describe(TypeBuilder<AudioSource>& t);

  // Runtime use: moves playback on by `dt` seconds; a clip that is not looping stops at its end.
  void advance(float dt);

 private:
  std::string clip_;
  float clipLength_ = 0;
  bool loop_ = false;
  float volume_ = 1;
  float pitch_ = 1;
  bool mute_ = false;
  bool playOnAwake_ = true;
  bool playing_ = false;
  float time_ = 0;
  float length_ = 0;  // of the clip being played
};

namespace Audio {

// The master volume of everything heard, 0 to 1 (values outside are clamped).
float listenerVolume();
void setListenerVolume(float volume);

}  // namespace Audio
}  // namespace sw
