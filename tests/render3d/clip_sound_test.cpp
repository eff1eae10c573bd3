// The clips the build synthesized: every clip the content names is in the program's bank and
// sounds (its first half second is no silence, never past full scale); loops go round without a
// seam; a sound with an end is silent after it. The generator refuses a clip name it has no
// synthesis for, and a bank cut short does not read.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "render3d/clip_bank.h"
#include "sounds/clip_synth.h"
#include "support/runtime_fixture.h"

namespace {

using sw::view::BankClip;
using sw::view::ClipBank;

float loudest(const BankClip& clip, double from, double to) {
  float peak = 0;
  for (double t = from; t < to; t += 1.0 / 44100) peak = std::max(peak, std::abs(clip.at(t)));
  return peak;
}

std::unique_ptr<ClipBank> builtIn() {
  std::string error;
  auto bank = ClipBank::read(sw::view::builtInClipBank(), &error);
  EXPECT_TRUE(bank) << error;
  return bank;
}

TEST(ClipBank, HoldsEveryClipOfTheContentAndEachSounds) {
  auto bank = builtIn();
  ASSERT_TRUE(bank);
  const auto names = sw::snd::clipNamesIn(STUNTWAY_CONTENT_DIR, nullptr);
  ASSERT_GT(names.size(), 15u);
  // The vehicles' engine loop, which the lengths list leaves to the level's audio sources.
  EXPECT_NE(std::find(names.begin(), names.end(), "engine_loop"), names.end());
  for (const std::string& name : names) {
    const BankClip* clip = bank->find(name);
    ASSERT_TRUE(clip) << name;
    EXPECT_GT(loudest(*clip, 0, 0.5), 0.1f) << name;
    EXPECT_LE(loudest(*clip, 0, 0.5), 1.0f) << name;
    // What the build wrote is the synthesis, sample for sample (to 16 bits).
    EXPECT_NEAR(clip->at(0.1), sw::snd::synthesizedSample(name, 0.1), 2.0 / 32767) << name;
  }
  EXPECT_EQ(bank->find("no_such_clip"), nullptr);
}

TEST(ClipBank, LoopsGoRoundAndSoundsEnd) {
  auto bank = builtIn();
  ASSERT_TRUE(bank);
  const BankClip* music = bank->find("menu_music");
  const BankClip* engine = bank->find("engine_loop");
  const BankClip* click = bank->find("button_click");
  ASSERT_TRUE(music && engine && click);
  EXPECT_TRUE(music->loop && engine->loop);
  EXPECT_FALSE(click->loop);
  // One period on, the same sound: what the synthesis gives at that moment.
  const double period = sw::snd::loopPeriod("menu_music");
  EXPECT_NEAR(music->at(3.3 + period), music->at(3.3), 1e-3);
  EXPECT_NEAR(music->at(50.0), sw::snd::synthesizedSample("menu_music", 50.0), 2.0 / 32767);
  EXPECT_NEAR(engine->at(7.01), sw::snd::synthesizedSample("engine_loop", 7.01), 2.0 / 32767);
  EXPECT_EQ(loudest(*click, 0.1, 0.5), 0.0f);
  EXPECT_EQ(click->at(10.0), 0.0f);
}

TEST(ClipBank, ABankCutShortDoesNotRead) {
  const std::string_view whole = sw::view::builtInClipBank();
  std::string error;
  EXPECT_FALSE(ClipBank::read(whole.substr(0, whole.size() - 1), &error));
  EXPECT_NE(error.find("cut short"), std::string::npos) << error;
  EXPECT_FALSE(ClipBank::read("RIFF....", &error));
}

TEST(ClipGenerator, RefusesAClipNameWithNoSynthesis) {
  sw::test::TempDir dir;
  std::filesystem::create_directories(dir.file("content/scenes"));
  std::ofstream(dir.file("content/clips.json")) << R"({"button_click": 0.25, "mystery_hum": 2.0})";
  std::ofstream(dir.file("content/scenes/A.json"))
      << R"({"objects": [{"name": "S", "components": [{"type": "AudioSource", "clip": "kazoo"}]}]})";
  const std::string cmd = std::string(STUNTWAY_CLIPGEN) + " --content " + dir.file("content") + " --out " + dir.path() +
                          " >" + dir.file("out.txt") + " 2>&1";
  const int status = std::system(cmd.c_str());
  std::stringstream out;
  out << std::ifstream(dir.file("out.txt")).rdbuf();
  EXPECT_EQ(WEXITSTATUS(status), 1) << out.str();
  EXPECT_NE(out.str().find("\"mystery_hum\", which has no synthesis"), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("\"kazoo\", which has no synthesis"), std::string::npos) << out.str();
  EXPECT_FALSE(std::filesystem::exists(dir.file("clips.bin"))) << "no bank is written";
}

}  // namespace
