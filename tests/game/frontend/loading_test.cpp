// The loading screen end to end on the real scene manager and the real content: the first
// two seconds, the rising bar, activation at 85 %, the pending scene, music and banner, the
// background picture and the hint.
#include <map>
#include <vector>

#include <gtest/gtest.h>

#include "audio/sound_manager.h"
#include "ads/ad_manager.h"
#include "frontend/loading/loading_manager.h"
#include "frontend/loading/scene_table.h"
#include "platform/scene_manager.h"
#include "runtime/ads/local_ads.h"
#include "runtime/core/scene_manager_impl.h"
#include "support/game_fixture.h"

namespace {

// The level scene is an empty stand-in: these tests are about getting there.
class Loading : public sw::test::EngineTest {
 protected:
  void SetUp() override { restart(); }
  // A new process on the same profile.
  void restart(std::uint64_t seed = 1) {
    start(seed);
    // Set again after each start, because the replacement belongs to the world that start has just
    // set up.
    world().scenes().setSource("Scn_Levels_New", R"({"objects": []})");
  }
  // A process start: the launch scene and its first frame.
  void launch() {
    engine().launch();
    frames(1);
  }
  // What a caller does: name the scene, change to the loading screen.
  void goThroughLoading(const std::string& target) {
    LoadingManager::SceneName = target;
    sw::SceneManager::loadScene(SceneTable::kLoadingScene);
    frames(2);  // the change at the end of the first, the screen's first frame in the second
  }
  // Looked up on each call, since every visit to the loading screen has its own manager. The
  // result is dereferenced unchecked, so lm() and bar() may be used only while that screen is
  // active.
  LoadingManager& lm() { return *sw::findObjectOfType<LoadingManager>(); }
  LoadingProgressBar& bar() { return *lm().ProgressBar; }
  std::string scene() { return sw::SceneManager::activeSceneName(); }
  // Runs frames until the loading screen has handed over (at most 10 s).
  void untilLoaded() {
    // Running out of frames is no failure here; callers check the scene afterwards.
    for (int i = 0; i < 600 && scene() == SceneTable::kLoadingScene; ++i) frames(1);
  }
};

TEST_F(Loading, ZeroForTwoSecondsThenTheBarRisesAndTheDefaultSceneTakesOver) {
  launch();
  ASSERT_EQ(scene(), "LoadingScene");
  const float shown = world().time();
  EXPECT_EQ(lm().Text_Loading->text(), "LOADING ");
  EXPECT_FALSE(lm().Is_ReadyToLoad);
  // Stops a hundredth of a second short of the two seconds, so rounding of the clock cannot carry
  // the loop into the frame where loading starts.
  while (world().time() < shown + 1.99f) {
    ASSERT_EQ(lm().AsyncOp, nullptr) << "at " << world().time();
    EXPECT_EQ(bar().LoadingPer->text(), "LOADING... 0%");
    EXPECT_EQ(bar().LoadingBar->fillAmount(), 0.0f);
    frames(1);
  }
  std::vector<float> percentages;
  std::shared_ptr<sw::AsyncOperation> op;
  while (scene() == "LoadingScene" && percentages.size() < 600) {
    frames(1);
    // The frame just run may have changed the scene, and then there is no manager or bar left to
    // read.
    if (scene() != "LoadingScene") break;
    if (!op && lm().AsyncOp) {
      // The shared pointer keeps the operation alive after the loading screen is gone, so isDone
      // can still be asked at the end.
      op = lm().AsyncOp;
      EXPECT_GE(world().time(), shown + 2.0f - 1e-3f) << "loading starts after two seconds";
    }
    percentages.push_back(bar().mf_Percentage);
    // The caption drops the fraction while the bar uses the full value: 42.7 would read 42% with a
    // fill of 0.427.
    EXPECT_EQ(bar().LoadingPer->text(), "LOADING... " + std::to_string(int(bar().mf_Percentage)) + "%");
    EXPECT_FLOAT_EQ(bar().LoadingBar->fillAmount(), bar().mf_Percentage / 100.0f);
  }
  ASSERT_TRUE(op);
  EXPECT_EQ(scene(), "Scn_Menu") << "no pending scene: the loading screen's DefaultScene";
  // Equal neighbours pass, so the bar may pause but must never fall back.
  EXPECT_TRUE(std::is_sorted(percentages.begin(), percentages.end()));
  // More than two readings strictly between 0 and 85 are required; a bar that jumped from empty to
  // the activation point would fail.
  EXPECT_GT(std::count_if(percentages.begin(), percentages.end(), [](float p) { return p > 0 && p < 85; }), 2)
      << "the bar is seen rising";
  EXPECT_TRUE(op->isDone());
  EXPECT_EQ(LoadingManager::SceneName, "");
}

TEST_F(Loading, ActivationIsAllowedInTheFrameProgressReaches85AndTheBarThenHolds) {
  world().scenes().setAsyncStep(0.03f);  // 0.84, then 0.87
  launch();
  seconds(2.0f);
  std::shared_ptr<sw::AsyncOperation> op;
  // The operation need not exist in the exact frame the two seconds end, so up to 100 further
  // frames are allowed for it to appear.
  for (int i = 0; i < 100 && !op; ++i) {
    op = lm().AsyncOp;
    if (!op) frames(1);
  }
  ASSERT_TRUE(op);
  EXPECT_FALSE(op->allowSceneActivation()) << "held back while loading";
  // The progress each frame's update reads (the load moves on at the end of the frame).
  float before = -1, seen = -1;
  while (!lm().Is_ReadyToLoad) {
    before = seen;
    // Read before the frame runs, because this is the value the update will see. When the loop
    // ends, seen is the progress that allowed activation and before the one a frame earlier: 0.87
    // and 0.84 with this step.
    seen = op->progress();
    frames(1);
    ASSERT_EQ(scene(), "LoadingScene");
    if (!lm().Is_ReadyToLoad) {
      EXPECT_FALSE(op->allowSceneActivation());
    }
  }
  EXPECT_LT(before, 0.85f);
  EXPECT_GE(seen, 0.85f);
  EXPECT_LT(seen, 0.9f) << "this step size crosses 0.85 before the load completes";
  EXPECT_TRUE(op->allowSceneActivation());
  const float held = bar().mf_Percentage;
  // Repeats the same multiplication and truncation, so rounding of the float cannot make the two
  // sides differ.
  EXPECT_EQ(held, float(int(seen * 100)));
  EXPECT_EQ(bar().LoadingPer->text(), "LOADING... " + std::to_string(int(held)) + "%");
  // The load still has to reach 0.9 before it completes: the bar no longer follows it.
  for (int i = 0; i < 10 && scene() == "LoadingScene"; ++i) {
    // Progress still climbs from 0.87 to 0.9 in these frames, so a bar that kept following it
    // would show a higher number.
    EXPECT_EQ(bar().mf_Percentage, held) << "no update after activation";
    frames(1);
  }
  EXPECT_EQ(scene(), "Scn_Menu");
  EXPECT_TRUE(op->isDone());
}

TEST_F(Loading, ThePendingSceneIsLoadedAndKept) {
  struct Case {
    const char* pending;
    const char* arrives;
  };
  // An empty name and "Scn_Menu" both arrive at the menu; the kept name is what tells the two
  // cases apart.
  for (Case c : {Case{"", "Scn_Menu"}, {"Scn_Levels_New", "Scn_Levels_New"}, {"Scn_Menu", "Scn_Menu"}}) {
    SCOPED_TRACE(c.pending);
    restart();
    // Set after the restart and before the launch, because the launch scene is the loading screen
    // itself and reads the name.
    LoadingManager::SceneName = c.pending;
    launch();
    untilLoaded();
    EXPECT_EQ(scene(), c.arrives);
    EXPECT_EQ(LoadingManager::SceneName, c.pending) << "the pending name is never cleared";
  }
}

TEST_F(Loading, EveryChangeThroughTheLoadingScreenReachesItsTarget) {
  launch();
  untilLoaded();
  ASSERT_EQ(scene(), "Scn_Menu");
  // Level chosen on the map, retry inside the level, back home.
  for (const char* target : {"Scn_Levels_New", "Scn_Levels_New", "Scn_Menu", "Scn_Levels_New", "Scn_Menu"}) {
    SCOPED_TRACE(target);

    // The second target equals the scene already active, so this also covers a level that reloads
    // itself.
    goThroughLoading(target);
    ASSERT_EQ(scene(), "LoadingScene");
    // Each visit starts again from zero; nothing of the previous load's percentage may remain.
    EXPECT_EQ(bar().LoadingPer->text(), "LOADING... 0%");
    untilLoaded();
    EXPECT_EQ(scene(), target);
  }
}

TEST_F(Loading, AnUnknownPendingSceneFallsBackToTheDefaultScene) {
  LoadingManager::SceneName = "Scn_Nowhere";
  launch();
  untilLoaded();
  EXPECT_EQ(scene(), "Scn_Menu");
  // The search begins at logStart_, so a record from an earlier test cannot satisfy it.
  EXPECT_TRUE(sw::test::logged(sw::LogLevel::Warning, "'Scn_Nowhere' is not in the build list", logStart_));
}

TEST_F(Loading, TheFirstLoadingRunsWithoutSoundOrAdManagersAndLogsNothingWrong) {
  // The condition the test rests on: no sound manager exists until a later scene brings one, so
  // the first loading screen has to cope with null.
  ASSERT_EQ(SoundManager::myScript, nullptr);
  launch();
  untilLoaded();
  EXPECT_EQ(scene(), "Scn_Menu");
  for (auto level : {sw::LogLevel::Warning, sw::LogLevel::Error})
    for (auto& r : sw::rt::logRecordsSince(logStart_)) EXPECT_NE(r.level, level) << r.message;
}

TEST_F(Loading, TheLoadingScreenStopsTheMusic) {
  launch();
  untilLoaded();
  ASSERT_NE(SoundManager::myScript, nullptr);
  SoundManager& sm = *SoundManager::myScript;
  // Two different sounds are started, so stopping just one source would not pass.
  sm.PlaySound(sm.Sound_Menu);
  sm.PlaySound(sm.Sound_Button);
  goThroughLoading("Scn_Levels_New");
  // The same object must still be registered after the scene change; the two checks below also
  // read its sounds through the old reference.
  EXPECT_EQ(SoundManager::myScript, &sm);
  EXPECT_FALSE(sm.Sound_Menu->isPlaying());
  EXPECT_FALSE(sm.Sound_Button->isPlaying());
}

TEST_F(Loading, TheLoadingScreenHidesTheBannerOfTheLiveAdManager) {
  launch();
  untilLoaded();
  ASSERT_NE(AdManager::Instance, nullptr);
  sw::rt::LocalAds& ads = engine().ads();
  AdManager::Instance->RequestBanner();
  // The banner does not have to appear at once after the request, so up to three seconds are
  // allowed.
  for (int i = 0; i < 180 && ads.visibleBanners() == 0; ++i) frames(1);
  ASSERT_EQ(ads.visibleBanners(), 1);
  // The log position is taken once the banner is up, so only hides from this change of scene are
  // counted.
  const std::size_t from = ads.logSize();
  goThroughLoading("Scn_Levels_New");
  EXPECT_EQ(ads.visibleBanners(), 0);
  untilLoaded();
  int hides = 0;
  // starts_with gives a bool, which adds 1 for each matching line. The range covers the whole stay
  // on the loading screen, so a hide repeated every frame would be caught.
  for (const auto& line : ads.log(from)) hides += line.starts_with("hide banner");
  EXPECT_EQ(hides, 1) << "once per loading screen";
}

TEST_F(Loading, EachLoadingScreenShowsTheNextBackgroundPictureAndWraps) {
  launch();
  // A copy, because the manager it comes from goes away with the first change of scene.
  const std::vector<std::string> pictures = lm().LaodingSprites;
  ASSERT_EQ(pictures.size(), 3u);
  for (int screen = 0; screen < 7; ++screen) {
    SCOPED_TRACE(screen);
    if (screen > 0) goThroughLoading("Scn_Menu");
    // The counter holds the number of the picture shown, counted from 1. The fourth visit, screen
    // 3, gives 3 % 3 + 1 = 1 and picture 0 again.
    EXPECT_EQ(LoadingManager::LoadingBGCount, screen % 3 + 1);
    EXPECT_EQ(lm().BG->getComponent<sw::Image>()->sprite(), pictures[static_cast<std::size_t>(screen % 3)]);
  }
  // A counter set out of range from outside still gives a picture of the list.
  for (int outside : {-5, 3, 40}) {
    // The value 3 is the ordinary wrap, while -5 and 40 lie outside the list. Any valid picture is
    // accepted, as long as the counter and the sprite agree on it.
    LoadingManager::LoadingBGCount = outside;
    lm().checkSprite();
    ASSERT_GE(LoadingManager::LoadingBGCount, 1);
    ASSERT_LE(LoadingManager::LoadingBGCount, 3);
    EXPECT_EQ(lm().BG->getComponent<sw::Image>()->sprite(),
              pictures[static_cast<std::size_t>(LoadingManager::LoadingBGCount - 1)]);
  }
  restart();  // a new process starts again from the first picture
  launch();
  EXPECT_EQ(lm().BG->getComponent<sw::Image>()->sprite(), pictures[0]);
}

TEST_F(Loading, WithoutPicturesOrHintsTheScreenKeepsWhatTheSceneDraws) {
  // A minimal loading scene: a manager with a picture object and a hint text but no lists for
  // them, and no caption or bar. Each of these may be absent without stopping the load.
  world().scenes().setSource("LoadingScene", R"({"objects": [
    {"name": "BG", "components": [{"type": "Image", "sprite": "scene_bg"}]},
    {"name": "Hint", "components": [{"type": "Text", "text": "drawn"}]},
    {"name": "L", "components": [{"type": "LoadingManager", "BG": "/BG", "Text_Hint": "/Hint",
                                  "DefaultScene": "Scn_Menu"}]}]})");
  launch();
  EXPECT_EQ(lm().BG->getComponent<sw::Image>()->sprite(), "scene_bg");
  // The counter must not move when there is nothing to pick from, and no remainder by an empty
  // list may be taken.
  EXPECT_EQ(LoadingManager::LoadingBGCount, 0);
  EXPECT_EQ(lm().Text_Hint->text(), "drawn");
  EXPECT_EQ(lm()._sCurrentHint, "");
  untilLoaded();
  EXPECT_EQ(scene(), "Scn_Menu") << "no caption or bar needed to load";
}

// Draws a hint the given number of times and counts how often each one came up. Every draw is also
// checked for reaching the text on screen.
std::map<std::string, int> drawHints(LoadingManager& lm, int draws) {
  std::map<std::string, int> seen;
  for (int i = 0; i < draws; ++i) {
    lm.Check_Hint();
    EXPECT_EQ(lm.Text_Hint->text(), lm._sCurrentHint);
    ++seen[lm._sCurrentHint];
  }
  return seen;
}

TEST_F(Loading, EachOfThreeHintsShowsAboutAThirdOfTheTime) {
  // Fixed seeds make each run repeatable, and three of them keep the result from resting on one
  // lucky sequence.
  for (std::uint64_t seed : {1u, 7u, 2024u}) {
    SCOPED_TRACE(seed);
    restart(seed);
    launch();
    const std::vector<std::string> hints = lm()._sHintStrings;
    ASSERT_EQ(hints.size(), 3u);
    auto seen = drawHints(lm(), 3000);
    EXPECT_EQ(seen.size(), 3u);
    for (const auto& h : hints) {
      // An even draw gives 1000 of 3000 with a standard deviation of about 26, so a margin of 100
      // is nearly four deviations.
      EXPECT_GT(seen[h], 900) << h;
      EXPECT_LT(seen[h], 1100) << h;
    }
  }
}

TEST_F(Loading, WithFiveHintsTheFourthAndFifthNeverShow) {
  launch();
  // The list is replaced on the live manager, so the following draws use it. Only the first three
  // entries can come up, each still about a third of the time.
  lm()._sHintStrings = {"one", "two", "three", "four", "five"};
  auto seen = drawHints(lm(), 3000);
  EXPECT_EQ(seen.count("four"), 0u);
  EXPECT_EQ(seen.count("five"), 0u);
  for (const char* h : {"one", "two", "three"}) EXPECT_GT(seen[h], 900) << h;
}

TEST_F(Loading, TheFirstScreenOfAProcessShowsAHintFromTheList) {
  std::map<std::string, int> firstHints;
  for (std::uint64_t seed = 1; seed <= 12; ++seed) {
    restart(seed);
    launch();
    const auto& hints = lm()._sHintStrings;
    // This is the hint chosen by the screen's own start, with no call to Check_Hint from the test.
    EXPECT_NE(std::find(hints.begin(), hints.end(), lm()._sCurrentHint), hints.end());
    EXPECT_EQ(lm().Text_Hint->text(), lm()._sCurrentHint);
    ++firstHints[lm()._sCurrentHint];
  }
  // Two different hints among twelve starts are enough: a generator that ignored the seed would
  // give the same one each time.
  EXPECT_GT(firstHints.size(), 1u) << "the seed changes the hint";
}

}  // namespace
