// The sound switch on the menu scene's real content: fresh install, toggling, the stored
// choice across a restart of the process, and the master volume.
#include <gtest/gtest.h>

#include "audio/sound_btn.h"
#include "audio/sound_manager.h"
#include "platform/audio.h"
#include "platform/prefs.h"
#include "runtime/core/scene_manager_impl.h"
#include "support/game_fixture.h"

namespace {

// The build index that loads the menu scene.
constexpr int kMenu = 1;

struct Shown {
  const char* value;
  const char* caption;
  float alpha;
  const char* picture;
  bool onImage, offImage;
  float listener;
};
// Everything the switch controls in one state, so that a press which updates only part of it
// fails. Off dims the caption to 0.7 and sets the master volume to 0.
constexpr Shown kOn{"On", "Sound On", 1.0f, "btn_sound_on", true, false, 1.0f};
constexpr Shown kOff{"Off", "Sound Off", 0.7f, "btn_sound_off", false, true, 0.0f};

class SoundSwitch : public sw::test::EngineTest {
 protected:
  void enterMenu() {
    // An assertion in a helper returns from the helper only, so a test carries on after a failed
    // load. The frame lets the scene's scripts run before the switch is read.
    ASSERT_TRUE(world().scenes().loadNow(kMenu));
    frames(1);
    ASSERT_NE(SoundBtn::myScript, nullptr);
  }
  SoundBtn& btn() { return *SoundBtn::myScript; }
  // Clicks through the button component and not the handler, so the scene's wiring is tested too.
  void press() { ASSERT_TRUE(btn().Btn_Sound->getComponent<sw::Button>()->click()); }
  void expectShown(const Shown& s, const char* when) {
    SCOPED_TRACE(when);
    EXPECT_EQ(btn().Is_Sound, s.value);
    EXPECT_EQ(sw::Prefs::getString("MYSOUNDS"), s.value);
    EXPECT_EQ(btn().Text_Sound->text(), s.caption);
    EXPECT_FLOAT_EQ(btn().Text_Sound->alpha(), s.alpha);
    EXPECT_EQ(btn().Btn_Sound->getComponent<sw::Image>()->sprite(), s.picture);
    EXPECT_EQ(btn().ImgSound_On->enabled(), s.onImage);
    EXPECT_EQ(btn().ImgSound_Off->enabled(), s.offImage);
    EXPECT_FLOAT_EQ(sw::Audio::listenerVolume(), s.listener);
  }
};

TEST_F(SoundSwitch, FreshInstallStoresOnAndShowsSoundOn) {
  // Guards the premise: a value left in the profile would make this an ordinary start.
  ASSERT_FALSE(sw::Prefs::hasKey("MYSOUNDS"));
  enterMenu();
  EXPECT_EQ(btn().SoundString, "MYSOUNDS");
  expectShown(kOn, "first creation");
}

TEST_F(SoundSwitch, TwoPressesComeBackAndOffMutesWhatIsPlaying) {
  enterMenu();
  SoundManager& sm = *SoundManager::myScript;
  sm.PlaySound(sm.Sound_Menu);
  // The level is taken from the scene's content, so the test compares before and after and needs
  // no fixed number.
  const float heard = sm.Sound_Menu->effectiveVolume();
  ASSERT_GT(heard, 0.0f);
  press();
  expectShown(kOff, "one press");
  EXPECT_EQ(sm.Sound_Menu->effectiveVolume(), 0.0f);
  EXPECT_TRUE(sm.Sound_Menu->isPlaying()) << "muting keeps the music going";
  press();
  expectShown(kOn, "two presses");
  EXPECT_FLOAT_EQ(sm.Sound_Menu->effectiveVolume(), heard);
}

TEST_F(SoundSwitch, TheChoiceSurvivesARestartOfTheProcess) {
  enterMenu();
  press();
  // The stored choice survives start() while the volume returns to 1. Checking that 1 first proves
  // that the later 0 comes from the switch reading the stored Off.
  start();  // a new process on the same profile: the runtime starts at full volume
  ASSERT_FLOAT_EQ(sw::Audio::listenerVolume(), 1.0f);
  enterMenu();
  expectShown(kOff, "after the restart");
  press();
  start();
  enterMenu();
  expectShown(kOn, "after the second restart");
}

TEST_F(SoundSwitch, TheSwitchReappliesTheChoiceOnEveryMenuLoad) {
  enterMenu();
  press();
  // If the choice were applied only on the first creation, the volume would stay at 1 here
  // although Off is stored.
  sw::Audio::setListenerVolume(1);  // something else turned the volume up
  enterMenu();
  expectShown(kOff, "menu loaded again");
}

TEST_F(SoundSwitch, AStrangeStoredValueIsLoggedReadsAsOnAndAPressStoresOn) {
  sw::Prefs::setString("MYSOUNDS", "loud");
  enterMenu();
  EXPECT_TRUE(sw::test::logged(sw::LogLevel::Warning, "neither On nor Off", logStart_));
  EXPECT_EQ(btn().Text_Sound->text(), "Sound On");
  EXPECT_FLOAT_EQ(sw::Audio::listenerVolume(), 1.0f);
  // The press turns On into Off and anything else into On. "loud" already reads as On, so this
  // first press changes the stored text but not what is heard.
  press();
  EXPECT_EQ(sw::Prefs::getString("MYSOUNDS"), "On") << "any value but On becomes On";
}

// Without its caption the switch leaves the two state images alone; the button picture and
// the master volume still follow the choice.
TEST_F(SoundSwitch, WithoutACaptionTheStateImagesAreLeftAsTheSceneDrawsThem) {
  // The switch has no Text_Sound here, and both state images start disabled. Off would normally
  // enable one and On the other, so both staying disabled through the two states shows that
  // neither was touched.
  world().scenes().setSource("Scn_Menu", R"({"objects": [
    {"name": "Btn", "components": [{"type": "Image", "sprite": "plain"},
      {"type": "SoundBtn", "Btn_Sound": ".", "BtnTex_On": "on", "BtnTex_Off": "off",
       "ImgSound_On": "./On", "ImgSound_Off": "./Off", "SoundString": "MYSOUNDS"}],
     "children": [{"name": "On", "components": [{"type": "Image", "enabled": false}]},
                  {"name": "Off", "components": [{"type": "Image", "enabled": false}]}]}]})");
  sw::Prefs::setString("MYSOUNDS", "Off");
  enterMenu();
  EXPECT_EQ(btn().Btn_Sound->getComponent<sw::Image>()->sprite(), "off");
  EXPECT_FALSE(btn().ImgSound_On->enabled());
  EXPECT_FALSE(btn().ImgSound_Off->enabled());
  EXPECT_EQ(sw::Audio::listenerVolume(), 0.0f);
  // Off becomes On: the picture and the volume change, the two images do not.
  btn().SoundBtnAct();
  EXPECT_EQ(btn().Btn_Sound->getComponent<sw::Image>()->sprite(), "on");
  EXPECT_FALSE(btn().ImgSound_On->enabled());
  EXPECT_FALSE(btn().ImgSound_Off->enabled());
  EXPECT_EQ(sw::Audio::listenerVolume(), 1.0f);
}

}  // namespace
