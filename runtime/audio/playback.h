#pragma once
// Playback bookkeeping shared by the audio sources and the audio system.
#include <string>
#include <string_view>
#include <vector>

namespace sw {
class AudioSource;
}

namespace sw::rt {

// Sources playing now, in the order they started.
std::vector<AudioSource*>& playingSources();

// Length of a clip in seconds from the clip table, `kDefaultClipSeconds` for one not listed.
inline constexpr float kDefaultClipSeconds = 1.0f;
float clipLength(std::string_view clip);
void setClipLength(std::string clip, float seconds);
void clearClipLengths();

}  // namespace sw::rt
