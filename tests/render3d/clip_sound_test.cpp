// Every clip the content names sounds: its first half second is no silence, and the same
// moment of a clip is the same sample wherever it is played.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include <nlohmann/json.hpp>

#include "render3d/sound_mixer.h"

namespace {

float loudest(const std::string& clip, double from, double to) {
  float peak = 0;
  for (double t = from; t < to; t += 1.0 / sw::view::SoundMixer::kRate) peak = std::max(peak, std::abs(sw::view::clipSample(clip, t)));
  return peak;
}

TEST(ClipSound, EveryClipOfTheContentSounds) {
  std::ifstream in(std::string(STUNTWAY_CONTENT_DIR) + "/clips.json");
  const auto clips = nlohmann::json::parse(in);
  ASSERT_FALSE(clips.empty());
  for (auto it = clips.begin(); it != clips.end(); ++it) {
    EXPECT_GT(loudest(it.key(), 0, 0.5), 0.1f) << it.key();
    EXPECT_LE(loudest(it.key(), 0, 0.5), 1.0f) << it.key();
    EXPECT_EQ(sw::view::clipSample(it.key(), 0.123), sw::view::clipSample(it.key(), 0.123)) << it.key();
  }
  // The vehicles' engine loop, which the clip list leaves to the vehicles, sounds too.
  EXPECT_GT(loudest("engine_loop", 0, 0.1), 0.3f);
  // A short clip ends: nothing after its sound.
  EXPECT_EQ(loudest("button_click", 0.1, 0.5), 0.0f);
}

}  // namespace
