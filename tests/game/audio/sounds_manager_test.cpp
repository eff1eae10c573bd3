// The id-addressed sound bank on the menu scene's real content: each id's volume rule and
// timing, fading out without stopping, and how fades that meet on one source resolve.
#include <ostream>
#include <gtest/gtest.h>

#include "audio/sounds_manager.h"
#include "platform/audio.h"
#include "runtime/core/scene_manager_impl.h"
#include "support/game_fixture.h"

namespace {

using Id = SoundsManager::Sounds;
using Field = sw::Ref<sw::AudioSource> SoundsManager::*;

constexpr int kMenu = 1;
// Differs from each target in kRules (0.65, 1.0, 0.4 and 0.05), so a volume that was never changed
// can't pass for one that reached its target.
constexpr float kStartVolume = 0.2f;
constexpr float kTolerance = 0.03f;  // a frame of 1/60 s moves a 0.5 s fade by about 0.02

class Bank : public sw::test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    enterMenu();
  }
  // Tests call this again to reload the scene. A failed ASSERT here returns from this helper only,
  // so the calling test runs on.
  void enterMenu() {
    ASSERT_TRUE(world().scenes().loadNow(kMenu));
    frames(1);
    ASSERT_NE(SoundsManager::myScript, nullptr);
  }
  SoundsManager& bank() { return *SoundsManager::myScript; }
  // Dereferences the field, so the source must be set; a test that clears one has to check for
  // null first.
  sw::AudioSource& src(Field f) { return *(bank().*f); }
  // Frames of 1/60 s from the moment of the call.
  void at(float secondsSinceCall, float& elapsed) {
    // Adding 0.5 rounds to the nearest frame, where plain truncation could lose one to float
    // error: going from 1.25 s to 1.6 s gives 21 frames. Times are absolute, measured from the
    // moment `elapsed` was 0.
    frames(static_cast<int>((secondsSinceCall - elapsed) * 60.0f + 0.5f));
    elapsed = secondsSinceCall;
  }
};

// The volume rule of one id. Playback starts at once in each case; delaySeconds only holds back
// the fade, and fadeSeconds of 0 means the target is set within the call.
struct Rule {
  Id id;
  Field source;
  float target, fadeSeconds, delaySeconds;
};
// Found by gtest through argument-dependent lookup; without it a failing case would be printed as
// raw bytes.
void PrintTo(const Rule& c, std::ostream* os) { *os << "id " << static_cast<int>(c.id) << ", target " << c.target; }


const Rule kRules[] = {
    {Id::MenuBG, &SoundsManager::Sound_MenuBG, 0.65f, 0.5f, 1.0f},
    {Id::UpgradeBG, &SoundsManager::Sound_UpgradeBG, 0.65f, 0.5f, 1.0f},
    {Id::BtnAct, &SoundsManager::Sound_BtnAct, 1.0f, 1.0f, 0},
    {Id::LC, &SoundsManager::Sound_LC, 1.0f, 1.0f, 0},
    {Id::LF, &SoundsManager::Sound_LF, 1.0f, 1.0f, 0},
    {Id::PlayAreaBG, &SoundsManager::Sound_PlayAreaBG, 1.0f, 1.0f, 0},
    {Id::Punch1, &SoundsManager::Sound_Punch1, 0.4f, 0, 0},
    {Id::Punch2, &SoundsManager::Sound_Punch2, 0.4f, 0, 0},
    {Id::Kick1, &SoundsManager::Sound_Kick1, 0.4f, 0, 0},
    {Id::Kick2, &SoundsManager::Sound_Kick2, 0.4f, 0, 0},
    {Id::PlayerDie, &SoundsManager::Sound_PlayerDie, 0.4f, 0, 0},
    {Id::SpecialPunch, &SoundsManager::Sound_SpecailPunch, 0.4f, 0, 0},
    {Id::PlayBG1, &SoundsManager::Sound_PlayBG1, 0.05f, 0, 0},
    {Id::PlayBG2, &SoundsManager::Sound_PlayBG2, 0.05f, 0, 0},
    {Id::PlayBG3, &SoundsManager::Sound_PlayBG3, 0.05f, 0, 0},
    {Id::PlayBG4, &SoundsManager::Sound_PlayBG4, 0.05f, 0, 0},
    {Id::PlayBG5, &SoundsManager::Sound_PlayBG5, 0.05f, 0, 0},
    {Id::PlayBG6, &SoundsManager::Sound_PlayBG6, 0.05f, 0, 0},
};

class BankRule : public Bank, public ::testing::WithParamInterface<Rule> {};

TEST_P(BankRule, StartsAtOnceThenReachesItsVolumeOnTime) {
  const Rule& r = GetParam();
  sw::AudioSource& s = src(r.source);
  s.setVolume(kStartVolume);
  // Cleared so that the loop check below proves PlaySound applied its second argument.
  s.setLoop(false);
  bank().PlaySound(r.id, true);
  EXPECT_TRUE(s.isPlaying());
  EXPECT_EQ(s.time(), 0.0f);
  EXPECT_TRUE(s.loop());
  if (r.fadeSeconds == 0) {
    EXPECT_FLOAT_EQ(s.volume(), r.target) << "set at once";
    // A second and a half later the volume must be the same, which shows that no fade was started
    // beside the direct set.
    frames(90);
    EXPECT_FLOAT_EQ(s.volume(), r.target);
    return;
  }
  float elapsed = 0;
  if (r.delaySeconds > 0) {
    at(r.delaySeconds - 0.1f, elapsed);
    EXPECT_FLOAT_EQ(s.volume(), kStartVolume) << "still waiting";
  }
  // For MenuBG this is 1.0 + 0.25 = 1.25 s, where the volume should be (0.2 + 0.65) / 2 = 0.425.
  at(r.delaySeconds + r.fadeSeconds / 2, elapsed);
  EXPECT_NEAR(s.volume(), (kStartVolume + r.target) / 2, kTolerance) << "half way, linearly";
  // A tenth of a second past the end, so the target can be compared exactly and not within
  // kTolerance.
  at(r.delaySeconds + r.fadeSeconds + 0.1f, elapsed);
  EXPECT_FLOAT_EQ(s.volume(), r.target);
  EXPECT_TRUE(s.isPlaying());
}

// Case names come from the numeric id, and gtest needs them unique, so an id may appear in kRules
// only once.
INSTANTIATE_TEST_SUITE_P(EveryId, BankRule, ::testing::ValuesIn(kRules),
                         [](const ::testing::TestParamInfo<Rule>& i) { return "id" + std::to_string(int(i.param.id)); });

TEST_F(Bank, MenuMusicLowersItsVolumeToo) {
  sw::AudioSource& s = src(&SoundsManager::Sound_MenuBG);
  s.setVolume(0.9f);
  bank().PlaySound(Id::MenuBG, false);
  EXPECT_FALSE(s.loop());
  float elapsed = 0;
  at(1.25f, elapsed);
  EXPECT_NEAR(s.volume(), (0.9f + 0.65f) / 2, kTolerance);
  at(1.6f, elapsed);
  EXPECT_FLOAT_EQ(s.volume(), 0.65f);
}

TEST_F(Bank, NoneUnknownIdsAndAbsentSourcesPlayNothing) {
  bank().Sound_LC = nullptr;
  // The cast lets plain numbers, even negative ones, reach PlaySound as ids.
  for (int id : {0, 19, -1, 4}) bank().PlaySound(static_cast<Id>(id), true);
  frames(1);
  for (const Rule& r : kRules) {
    // The source cleared above is null, and src() would dereference it.
    if (!(bank().*r.source)) continue;
    EXPECT_FALSE(src(r.source).isPlaying()) << int(r.id);
  }
}

TEST_F(Bank, StopFadesToSilenceOverASecondAndKeepsPlaying) {
  sw::AudioSource& s = src(&SoundsManager::Sound_PlayAreaBG);
  s.setVolume(1.0f);
  s.play();
  bank().StopSound(bank().Sound_PlayAreaBG);
  float elapsed = 0;
  at(0.5f, elapsed);
  EXPECT_NEAR(s.volume(), 0.5f, kTolerance);
  at(1.1f, elapsed);
  EXPECT_EQ(s.volume(), 0.0f);
  EXPECT_TRUE(s.isPlaying());
}

TEST_F(Bank, StopAllLeavesHitsAndTheDeathSoundAlone) {
  for (const Rule& r : kRules) bank().PlaySound(r.id, true);
  // The longest rule takes 1.0 s of waiting plus 0.5 s of fading, so by 2 s each source has
  // reached its target before the stop.
  seconds(2.0f);
  bank().StopAllSounds();
  seconds(1.1f);
  for (const Rule& r : kRules) {
    // Hits and the death sound are recognised by their 0.4 target alone. A new rule with that
    // target would be expected to survive StopAllSounds as well.
    const bool hit = r.target == 0.4f;
    EXPECT_FLOAT_EQ(src(r.source).volume(), hit ? 0.4f : 0.0f) << int(r.id);
    EXPECT_TRUE(src(r.source).isPlaying()) << int(r.id);
  }
}

TEST_F(Bank, AStopDuringTheMusicsWaitWins) {
  sw::AudioSource& s = src(&SoundsManager::Sound_MenuBG);
  s.setVolume(kStartVolume);
  bank().PlaySound(Id::MenuBG, true);
  seconds(0.5f);
  bank().StopSound(bank().Sound_MenuBG);
  // The music's fade was due at 1.0 s and the fade-out ends at 1.5 s. Checking at 2.5 s lies past
  // both, so a waiting fade that still ran would show.
  seconds(2.0f);
  EXPECT_EQ(s.volume(), 0.0f);
}

TEST_F(Bank, AFadeBeginsFromTheVolumeTheSourceHasWhenItsWaitEnds) {
  sw::AudioSource& s = src(&SoundsManager::Sound_MenuBG);
  s.setVolume(1.0f);
  s.play();
  bank().StopSound(bank().Sound_MenuBG);  // 1.0 -> 0 over the first second
  float elapsed = 0;
  at(0.5f, elapsed);
  ASSERT_NEAR(s.volume(), 0.5f, kTolerance);
  bank().PlaySound(Id::MenuBG, true);  // waits until 1.5 s, by when the fade-out has ended
  at(1.45f, elapsed);
  EXPECT_EQ(s.volume(), 0.0f);
  at(1.75f, elapsed);
  EXPECT_NEAR(s.volume(), 0.65f / 2, kTolerance) << "from 0, where the fade-out left it";
  at(2.1f, elapsed);
  EXPECT_FLOAT_EQ(s.volume(), 0.65f);
}

TEST_F(Bank, AVolumeSetAtOnceEndsAFadeUnderWay) {
  sw::AudioSource& s = src(&SoundsManager::Sound_PlayBG1);
  s.setVolume(1.0f);
  s.play();
  bank().StopSound(bank().Sound_PlayBG1);
  // The fade-out is near 0.7 here and would reach 0 at 1.0 s. The last check comes well after
  // that, so a fade still running would have pulled the volume below 0.05.
  seconds(0.3f);
  bank().PlaySound(Id::PlayBG1, true);
  EXPECT_FLOAT_EQ(s.volume(), 0.05f);
  seconds(1.5f);
  EXPECT_FLOAT_EQ(s.volume(), 0.05f);
}

TEST_F(Bank, TheBankOutlivesSceneLoadsAsOneCopy) {
  SoundsManager* first = SoundsManager::myScript;
  EXPECT_TRUE(first->gameObject()->persistent());
  // Playback must survive both reloads, which shows the source itself was kept and not rebuilt.
  src(&SoundsManager::Sound_PlayBG2).play();
  enterMenu();
  enterMenu();
  EXPECT_EQ(SoundsManager::myScript, first);
  EXPECT_EQ(sw::findObjectsOfType<SoundsManager>().size(), 1u);
  EXPECT_TRUE(src(&SoundsManager::Sound_PlayBG2).isPlaying());
}

}  // namespace
