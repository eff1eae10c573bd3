// The shared sound manager on the menu scene's real content: it outlives scene loads, a later
// copy removes itself, and its play and stop rules.
#include <gtest/gtest.h>

#include "audio/sound_manager.h"
#include "audio/sounds_manager.h"
#include "platform/audio.h"
#include "platform/scene_manager.h"
#include "runtime/core/scene_manager_impl.h"
#include "support/game_fixture.h"

namespace {

constexpr int kMenu = 1;
constexpr int kLevel = 2;

class Sound : public sw::test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    world().scenes().setSource("Scn_Levels_New", R"({"objects": []})");  // stands in for a level
    enter(kMenu);
  }
  void enter(int buildIndex) {
    ASSERT_TRUE(world().scenes().loadNow(buildIndex));
    frames(1);
  }
  SoundManager& sm() { return *SoundManager::myScript; }
  int objectsNamed(const std::string& name) {
    int n = 0;
    for (const auto& o : world().objects())
      if (o->name() == name && !o->destroyRequested()) ++n;
    return n;
  }
};

TEST_F(Sound, TheManagerOutlivesSceneLoadsAndALaterCopyRemovesItself) {
  ASSERT_NE(SoundManager::myScript, nullptr);
  SoundManager* first = SoundManager::myScript;
  EXPECT_TRUE(first->gameObject()->persistent());
  EXPECT_TRUE(SoundManager::Is_Created);
  first->PlaySound(first->Sound_Menu);
  seconds(1.0f);

  enter(kLevel);
  EXPECT_EQ(SoundManager::myScript, first);
  EXPECT_TRUE(first->Sound_Menu->isPlaying()) << "the music carries on through a scene load";

  enter(kMenu);  // brings a second copy, which destroys its own object
  EXPECT_EQ(SoundManager::myScript, first);
  EXPECT_EQ(sw::findObjectsOfType<SoundManager>().size(), 1u);
  EXPECT_EQ(objectsNamed("SoundManager"), 1);
  EXPECT_EQ(objectsNamed("Sound_Menu"), 1) << "the copy's sources go with it";
  // The menu's opening restarts its music on the surviving sources, not on the copy's.
  EXPECT_TRUE(first->Sound_Menu->isPlaying());
  EXPECT_LT(first->Sound_Menu->time(), 0.5f) << "the menu's opening plays the survivor's music";
}

TEST_F(Sound, ALonePlayLeavesAPlayingSourceAloneAndStopAllFirstRestartsIt) {
  sm().PlaySound(sm().Sound_Garage);
  seconds(2.0f);
  const float position = sm().Sound_Garage->time();
  ASSERT_GT(position, 1.9f);
  sm().PlaySound(sm().Sound_Garage);
  EXPECT_FLOAT_EQ(sm().Sound_Garage->time(), position);
  // The garage row: stop everything, then play, so the music starts again from the beginning.
  sm().StopAll();
  sm().PlaySound(sm().Sound_Garage);
  EXPECT_TRUE(sm().Sound_Garage->isPlaying());
  EXPECT_EQ(sm().Sound_Garage->time(), 0.0f);
}

TEST_F(Sound, StopAllSilencesAllSevenIncludingAClickPlayedJustBefore) {
  SoundManager& m = sm();
  const sw::Ref<sw::AudioSource>* all[] = {&m.Sound_Menu, &m.Sound_Button, &m.Sound_LC,    &m.Sound_LF,
                                           &m.Sound_InGameBG, &m.Sound_LS, &m.Sound_Garage};
  for (auto* s : all) m.PlaySound(*s);
  for (auto* s : all) EXPECT_TRUE((*s)->isPlaying()) << (*s)->gameObject()->name();
  m.StopAll();
  for (auto* s : all) EXPECT_FALSE((*s)->isPlaying()) << (*s)->gameObject()->name();

  // The level-complete row plays its click after StopAll, so the click is heard.
  m.StopAll();
  m.PlaySound(m.Sound_Button);
  m.PlaySound(m.Sound_LC);
  EXPECT_TRUE(m.Sound_Button->isPlaying());
  EXPECT_TRUE(m.Sound_LC->isPlaying());
}

TEST_F(Sound, MenuContentHasMusicThatLoopsAndOneShotsThatEnd) {
  SoundManager& m = sm();
  struct Case {
    const sw::Ref<sw::AudioSource>* source;
    bool loops;
  };
  for (Case c : {Case{&m.Sound_Menu, true}, {&m.Sound_InGameBG, true}, {&m.Sound_LS, true}, {&m.Sound_Garage, true},
                 {&m.Sound_Button, false}, {&m.Sound_LC, false}, {&m.Sound_LF, false}}) {
    ASSERT_TRUE(*c.source);
    sw::AudioSource& s = **c.source;
    EXPECT_EQ(s.loop(), c.loops) << s.gameObject()->name();
    // Only the menu's music plays: the menu starts it when it opens; the others wait to be played.
    EXPECT_EQ(s.isPlaying(), c.source == &m.Sound_Menu) << s.gameObject()->name();
    EXPECT_GT(s.volume(), 0.0f) << s.gameObject()->name();
  }
  m.PlaySound(m.Sound_Button);
  m.PlaySound(m.Sound_LF);
  m.PlaySound(m.Sound_Menu);
  seconds(3.0f);
  EXPECT_FALSE(m.Sound_Button->isPlaying()) << "a click is short";
  EXPECT_FALSE(m.Sound_LF->isPlaying()) << "the level-failed sound ends";
  EXPECT_TRUE(m.Sound_Menu->isPlaying());
}

TEST_F(Sound, ANewProcessCreatesTheManagerAgain) {
  start();  // statics back to a new process's values
  EXPECT_FALSE(SoundManager::Is_Created);
  EXPECT_EQ(SoundManager::myScript, nullptr);
  enter(kMenu);
  ASSERT_NE(SoundManager::myScript, nullptr);
  EXPECT_EQ(sw::findObjectsOfType<SoundManager>().size(), 1u);
}

TEST_F(Sound, UnknownSoundNamesFromButtonsAreLoggedAndIgnored) {
  auto r = command("call SoundManager.PlaySound \"Sound_Nope\"");
  EXPECT_EQ(r.code, sw::rt::CommandResult::Ok) << r.message;
  EXPECT_TRUE(sw::test::logged(sw::LogLevel::Warning, "no sound 'Sound_Nope'", logStart_));
  run("call SoundManager.PlaySound \"Sound_LS\"\nexpect SoundManager.Sound_LS.playing true\n"
      "call SoundManager.StopSound \"Sound_LS\"\nexpect SoundManager.Sound_LS.playing false");
}

}  // namespace
