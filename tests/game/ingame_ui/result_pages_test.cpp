// Winning and losing a level on the game's own level interface: the double-reward offer, the
// coin count-up, unlocks, the vehicles won at levels 5 and 12, the rate page, the revive page
// and the level-failed page, with the analytics records they leave.
#include <ostream>
#include <gtest/gtest.h>

#include "ingame_fixture.h"
#include "platform/analytics.h"
#include "platform/prefs.h"
#include "platform/registry.h"
#include "platform/scene_manager.h"
#include "platform/vehicle.h"
#include "state/static_variables.h"

namespace ingame_test {
namespace {

using State = GameManager::GameState;

constexpr const char* kOffer = "/OurCanvas/DoubleRewardOffer";
constexpr const char* kComplete = "/OurCanvas/LevelComplete";
constexpr const char* kFailed = "/OurCanvas/LevelFailed";
constexpr const char* kRevive = "/OurCanvas/Revive";
constexpr const char* kNewVehicle = "/OurCanvas/NewVehicle";
constexpr const char* kRatePage = "/OurCanvas/RatePage";
// Holds a bare number, which the tests can parse, unlike the offer page's figure, which ends in "
// COINS".
constexpr const char* kCountUp = "/OurCanvas/LevelComplete/Panel/CoinsWon";

// Gives a placeholder when the parameter is absent, so a record without a level shows up as a
// failed comparison and not as a null dereference.
std::string levelParameter(const sw::rt::AnalyticsRecord& r) {
  const sw::AnalyticsParameter* p = r.parameter(sw::Analytics::kParameterLevelName);
  return p ? sw::rt::parameterText(*p) : "<no level parameter>";
}

// Looks up the static field by name, hence the null object passed to get(). An unregistered type
// or field yields the placeholder, which matches no scene name a test expects.
std::string pendingScene() {
  const sw::TypeInfo* t = sw::registry().find("LoadingManager");
  const sw::FieldInfo* f = t ? t->field("SceneName") : nullptr;
  return f ? std::get<std::string>(f->get(nullptr)) : "<no loading screen>";
}

// Shared steps for the tests below: play() prepares the profile and enters the level, then
// finish() wins it and stops with the first result page open.
class ResultPages : public LevelUiScene {
 protected:
  // The stored state must be set before enter(), because the interface reads it as the scene
  // starts. Marking the help as seen keeps the first-play overlay out of the way, and the default
  // of zero coins makes the later total equal to what the level paid.
  void play(int level, int unlocked, int coins = 0) {
    StaticVariables::_iSelectedLevel(level);
    StaticVariables::_iUnlockedLevels(unlocked);
    StaticVariables::_iTotalCoins(coins);
    StaticVariables::_iHelp(1);
    enter();
  }
  // Into the finish volume; the level-complete flow starts 1 s later.
  void finish() {
    driveInto("LC_Trigger");
    // The state changes as soon as the trigger fires, while the page follows a second later, so
    // 1.05 s ends just after it opens. A failed ASSERT here leaves only this helper; the calling
    // test carries on.
    ASSERT_EQ(gm().CurrentGameState, State::LevelComplete);
    seconds(1.05f);
  }
  float engineVolume() { return car().getComponent<sw::VehicleController>()->maxEngineSoundVolume(); }
};

// A win and its outcome. Each case starts with no coins, so paid is also the expected balance,
// doubling included, and unlockedAfter is the highest unlocked level once the page has been
// answered.
struct WinCase {
  int level, unlocked;
  bool watched;  // the doubling video paid
  int paid, unlockedAfter;
};
void PrintTo(const WinCase& c, std::ostream* os) { *os << "level " << c.level << ", unlocked " << c.unlocked << (c.watched ? ", doubled" : ""); }


class WinningALevel : public ResultPages, public ::testing::WithParamInterface<WinCase> {};

// Follows one win in order: the offer is open and nothing is paid, the offer is answered and the
// level pays, then the count-up runs on the level-complete page.
TEST_P(WinningALevel, OffersTheDoubleThenPaysUnlocksAndCountsUp) {
  const WinCase& c = GetParam();
  play(c.level, c.unlocked);
  finish();
  EXPECT_TRUE(shown(kOffer));
  EXPECT_FALSE(shown(kComplete));
  EXPECT_EQ(text("/OurCanvas/DoubleRewardOffer/Panel/CoinsOffered"),
            std::to_string(StaticVariables::levelScore(c.level)) + " COINS");
  EXPECT_EQ(StaticVariables::_iTotalCoins(), 0) << "nothing paid while the offer is open";
  // The completion record is indexed by the level number itself, not by level minus one, so level
  // 100 sits at index 100 and the string needs 101 characters.
  const auto slot = static_cast<std::size_t>(c.level);
  EXPECT_EQ(StaticVariables::levelsString()[slot], '1') << "marked at once";
  EXPECT_EQ(sw::Prefs::getString("LevelsStamp", "")[slot], '1') << "stored before the offer is answered";
  // The counter is a static member, so this also relies on it standing at zero when the test
  // begins.
  EXPECT_EQ(InGameUIHandler::LevelCompleteCount, 1);
  EXPECT_TRUE(shown("/OurCanvas"));
  EXPECT_FALSE(shown("/RccCanvas"));
  EXPECT_EQ(engineVolume(), 0.f);
  ASSERT_EQ(properties("Level").size(), 1u);
  EXPECT_EQ(properties("Level")[0].value, std::to_string(c.level));

  // Both answers must lead to the same page. For level 10, declining pays 1200 and the video path
  // pays 2400, with LC2Xcoins left at 1 or 2 to match.
  if (c.watched) ui().Success_2XLCCoins();  // what the reward dispatch does for a doubling video
  else press("/OurCanvas/DoubleRewardOffer/Panel/NoThanks");
  EXPECT_FALSE(shown(kOffer));
  EXPECT_TRUE(shown(kComplete));
  EXPECT_EQ(StaticVariables::_iTotalCoins(), c.paid);
  EXPECT_EQ(StaticVariables::_iUnlockedLevels(), c.unlockedAfter);
  EXPECT_EQ(sw::Prefs::getString("LevelsStamp", "")[slot], '1');
  EXPECT_EQ(ui().LC2Xcoins, c.watched ? 2 : 1);
  ASSERT_EQ(events(sw::Analytics::kEventLevelEnd).size(), 1u);
  EXPECT_EQ(levelParameter(events(sw::Analytics::kEventLevelEnd)[0]), "Level_" + std::to_string(c.level));
  EXPECT_FALSE(shown(kRatePage));

  auto* pulse = at("/OurCanvas/LevelComplete/Panel/Next")->getComponent<sw::Animator>();
  EXPECT_FALSE(pulse->enabled());
  // The checks fall 0.5, 0.9 and 1.2 s after the offer is answered: the button is awake but the
  // count still reads 0, then the count is under way, then it has reached the full amount.
  // Changing the count-up's delay or length means moving these times.
  seconds(0.5f);
  EXPECT_TRUE(pulse->enabled()) << "the Next button wakes with the count-up";
  EXPECT_EQ(text(kCountUp), "0") << "the count waits 0.15 s";
  seconds(0.4f);
  // std::stoi throws if the text is not a number. The strict bounds demand a real intermediate
  // value, from 1 to 1199 for a payout of 1200, so a jump straight to the end fails.
  const int midway = std::stoi(text(kCountUp));
  EXPECT_GT(midway, 0);
  EXPECT_LT(midway, c.paid);
  seconds(0.3f);
  EXPECT_EQ(text(kCountUp), std::to_string(c.paid));
}

// Winning the highest unlocked level opens the next, 10 giving 11. Replaying an older one leaves
// the mark alone, so 14 and 20 stay. Level 100 is the last, so its mark stays at 100 although it
// pays 10200.
INSTANTIATE_TEST_SUITE_P(Cases, WinningALevel,
                         ::testing::Values(WinCase{10, 10, false, 1200, 11}, WinCase{10, 10, true, 2400, 11},
                                           WinCase{10, 14, false, 1200, 14}, WinCase{3, 20, false, 500, 20},
                                           WinCase{100, 100, false, 10200, 100}));

TEST_F(ResultPages, TheLevelPaysOnceHoweverOftenItIsDeclinedOrDoubled) {
  play(10, 10);
  finish();
  ASSERT_TRUE(ui().BTnDoubleReward);
  // The first call declines the offer and pays 1200. The second call and the late doubling must
  // both be refused, which leaves the multiplier at 1, the unlock at 11 and a single level-end
  // event.
  ui().LCPage();
  ui().LCPage();
  ui().Success_2XLCCoins();
  EXPECT_EQ(StaticVariables::_iTotalCoins(), 1200);
  EXPECT_EQ(ui().LC2Xcoins, 1);
  EXPECT_EQ(StaticVariables::_iUnlockedLevels(), 11);
  EXPECT_EQ(events(sw::Analytics::kEventLevelEnd).size(), 1u);
  EXPECT_TRUE(sw::test::logged(sw::LogLevel::Warning, "already paid level 10", logStart_));
}

// A selected level past the last one (an edited store) is kept and reported as it is; the coin
// table and the completion record have no entry for it, so it pays and marks nothing.
TEST_F(ResultPages, ASelectedLevelPastTheTablePaysAndMarksNothingAndIsKept) {
  // Starts with 40 coins, so an unchanged balance can be told from one that was reset to zero.
  play(101, 3, 40);
  EXPECT_TRUE(sw::test::logged(sw::LogLevel::Warning, "selected level 101 is outside 1..", logStart_));
  finish();
  EXPECT_EQ(text("/OurCanvas/DoubleRewardOffer/Panel/CoinsOffered"), "0 COINS");
  press("/OurCanvas/DoubleRewardOffer/Panel/NoThanks");
  EXPECT_EQ(StaticVariables::_iTotalCoins(), 40);
  EXPECT_TRUE(sw::test::logged(sw::LogLevel::Warning, "no coin value for level 101", logStart_));
  // Indexes 0 to 100 make 101 characters, the longest the record may become.
  EXPECT_LE(sw::Prefs::getString("LevelsStamp", "").size(), 101u) << "never grown past the last level";
  EXPECT_TRUE(sw::test::logged(sw::LogLevel::Warning, "level 101 is outside the completion record", logStart_));
  // The unlock moves a single step, from 3 to 4, and does not jump to the level after the one
  // played.
  EXPECT_EQ(StaticVariables::_iUnlockedLevels(), 4) << "101 is above the highest unlocked level";
  ASSERT_EQ(events(sw::Analytics::kEventLevelEnd).size(), 1u);
  EXPECT_EQ(levelParameter(events(sw::Analytics::kEventLevelEnd)[0]), "Level_101");
  EXPECT_EQ(sw::Prefs::getInt("SelectedLevel", 0), 101);
}

// A win on a level that gives a vehicle. The record is the stored ownership string before the win,
// and vehicle is the selection expected afterwards, which stays 0 when nothing new is won.
struct VehicleCase {
  int level;
  const char* record;  // "UnlockedCarsA"; null: absent
  bool announced;
  int vehicle;  // selected afterwards
  const char* picture;
};
void PrintTo(const VehicleCase& c, std::ostream* os) { *os << "level " << c.level << (c.record ? ", recorded" : ""); }


class VehicleLevels : public ResultPages, public ::testing::WithParamInterface<VehicleCase> {};

TEST_P(VehicleLevels, PayAtOnceAndAnnounceTheVehicleASecondLater) {
  const VehicleCase& c = GetParam();
  // Stored before the scene is entered; a null record leaves the key unset, which is a case of its
  // own.
  if (c.record) sw::Prefs::setString("UnlockedCarsA", c.record);
  StaticVariables::_iSelectedVechicle(0);
  play(c.level, c.level);
  // Makes this win the fifth, which on an ordinary level would open the rate page and reset the
  // count. Here the count has to go on to 5 with the page closed.
  InGameUIHandler::LevelCompleteCount = 4;
  finish();
  EXPECT_FALSE(shown(kOffer)) << "no offer on this level";
  EXPECT_TRUE(shown(kComplete));
  EXPECT_EQ(StaticVariables::_iTotalCoins(), StaticVariables::levelScore(c.level));
  EXPECT_EQ(StaticVariables::_iUnlockedLevels(), c.level + 1);
  EXPECT_FALSE(shown(kRatePage)) << "the fifth win on this level opens no rate page";
  EXPECT_EQ(InGameUIHandler::LevelCompleteCount, 5);
  EXPECT_EQ(StaticVariables::_iSelectedVechicle(), c.vehicle);
  // finish() stops about 0.05 s into the level-complete page, so these two waits look at roughly
  // 0.95 s and 1.10 s, either side of the one-second announcement.
  seconds(0.9f);
  EXPECT_FALSE(shown(kNewVehicle));
  seconds(0.15f);
  EXPECT_EQ(shown(kNewVehicle), c.announced);
  auto* picture = at("/OurCanvas/NewVehicle/Panel/Picture")->getComponent<sw::Image>();
  EXPECT_EQ(picture->sprite(), c.picture);
  EXPECT_EQ(events(sw::Analytics::kEventLevelEnd).size(), 1u);
}

// Three leading ones already cover the vehicle of level 5 but not that of level 12; five cover
// both. The unannounced level 12 case still expects "Vehicle_2", so that is the picture's sprite
// when nothing sets it, and only the "Vehicle_4" case shows the sprite being changed.
INSTANTIATE_TEST_SUITE_P(Cases, VehicleLevels,
                         ::testing::Values(VehicleCase{5, nullptr, true, 2, "Vehicle_2"},
                                           VehicleCase{5, "10", true, 2, "Vehicle_2"},
                                           VehicleCase{5, "1110000000", false, 0, "Vehicle_2"},
                                           VehicleCase{12, "1110000000", true, 4, "Vehicle_4"},
                                           VehicleCase{12, "1111100000", false, 0, "Vehicle_2"}));

TEST_F(ResultPages, TheFifthWinOpensTheRatePageAndStartsTheCountAgain) {
  play(10, 10);
  // Set after play(), so the first win makes 4 and the second would make 5, where the page opens
  // and the count returns to 0.
  InGameUIHandler::LevelCompleteCount = 3;
  finish();
  press("/OurCanvas/DoubleRewardOffer/Panel/NoThanks");
  EXPECT_FALSE(shown(kRatePage)) << "the fourth win";
  EXPECT_EQ(InGameUIHandler::LevelCompleteCount, 4);

  press("/OurCanvas/LevelComplete/Panel/Retry");
  // One frame lets the retry's scene change happen; enter() then loads the level directly. The
  // count is static, so it carries over into the new scene.
  frames(1);
  enter();
  finish();
  press("/OurCanvas/DoubleRewardOffer/Panel/NoThanks");
  EXPECT_TRUE(shown(kRatePage)) << "the fifth win";
  EXPECT_EQ(InGameUIHandler::LevelCompleteCount, 0);
  press("/OurCanvas/RatePage/Panel/Later");
  EXPECT_FALSE(shown(kRatePage));
}

// What the Next button should do after a win: the level selected afterwards, the scene handed to
// the loading screen, and the funnel event that is logged.
struct NextCase {
  int level, unlocked;
  int selectedAfter;
  const char* scene;
  const char* funnel;
};
void PrintTo(const NextCase& c, std::ostream* os) { *os << "level " << c.level << ", unlocked " << c.unlocked; }


class NextButton : public ResultPages, public ::testing::WithParamInterface<NextCase> {};

TEST_P(NextButton, StartsTheNextLevelOrGoesHomeAfterTheLast) {
  const NextCase& c = GetParam();
  play(c.level, c.unlocked);
  finish();
  press("/OurCanvas/DoubleRewardOffer/Panel/NoThanks");
  press("/OurCanvas/LevelComplete/Panel/Next");
  EXPECT_EQ(StaticVariables::_iSelectedLevel(), c.selectedAfter);
  EXPECT_EQ(pendingScene(), c.scene);
  EXPECT_EQ(events(c.funnel).size(), 1u);
  frames(1);
  EXPECT_EQ(sw::SceneManager::activeSceneName(), "LoadingScene");
}

// Moving on reloads the level scene with the selection raised by one and is logged as
// "Funnel_Retry". After level 100 there is no next level, and after level 9 with only 3 unlocked
// the selection does not advance; both keep their level and go to the menu as "Funnel_Home".
INSTANTIATE_TEST_SUITE_P(Cases, NextButton,
                         ::testing::Values(NextCase{10, 10, 11, "Scn_Levels_New", "Funnel_Retry"},
                                           NextCase{3, 20, 4, "Scn_Levels_New", "Funnel_Retry"},
                                           NextCase{100, 100, 100, "Scn_Menu", "Funnel_Home"},
                                           NextCase{9, 3, 9, "Scn_Menu", "Funnel_Home"}));

TEST_F(ResultPages, PopupDoubleRewardShowsTheDoubledFigureOnce) {
  play(10, 10);
  finish();
  press("/OurCanvas/DoubleRewardOffer/Panel/NoThanks");
  // Lets the count-up finish first, since a running count would write over the doubled figure.
  seconds(1.5f);
  // Switched on by hand, so that finding it hidden afterwards shows the call hid it.
  at("/OurCanvas/LevelComplete/Panel/DoubleReward")->setActive(true);
  ui().LevelDoubleReward();
  EXPECT_EQ(text(kCountUp), "2400");
  EXPECT_EQ(ui().DoubleReward, 1);
  EXPECT_FALSE(shown("/OurCanvas/LevelComplete/Panel/DoubleReward"));
  EXPECT_EQ(StaticVariables::_iTotalCoins(), 1200) << "the popup pays its own coins";
  // A marker the interface would not write: if it survives the second call, that call left the
  // text alone.
  at(kCountUp)->getComponent<sw::Text>()->setText("x");
  ui().LevelDoubleReward();
  EXPECT_EQ(text(kCountUp), "x");
}

TEST_F(ResultPages, AFallBeforeAnySavePointOpensTheLevelFailedPage) {
  play(4, 4);
  driveInto("LF_Trigger");
  EXPECT_FALSE(shown(kFailed));
  // With no save point reached there is nothing to revive at, so the failed page follows within
  // 0.2 s and the revive page stays closed.
  seconds(0.2f);
  EXPECT_TRUE(shown(kFailed));
  EXPECT_FALSE(shown("/RccCanvas"));
  EXPECT_FALSE(shown(kRevive));
  EXPECT_EQ(gm().CurrentGameState, State::LevelFaild);
  ASSERT_EQ(events("Level_failed").size(), 1u);
  EXPECT_EQ(levelParameter(events("Level_failed")[0]), "Level_4");
  EXPECT_TRUE(events(sw::Analytics::kEventLevelEnd).empty());
}

// A game state at the moment the loss arrives, and whether the failed page may open from it.
struct LossCase {
  State state;
  bool opens;
};
void PrintTo(const LossCase& c, std::ostream* os) { *os << "state " << static_cast<int>(c.state); }


class LevelLostFrom : public ResultPages, public ::testing::WithParamInterface<LossCase> {};

TEST_P(LevelLostFrom, OpensTheFailedPageOnlyFromPlayFailureOrRevive) {
  const LossCase& c = GetParam();
  play(6, 6);
  // Forces the state directly, so the case tests the check inside LF() alone and not the route by
  // which the game gets into that state.
  gm().CurrentGameState = c.state;
  ui().LF();
  EXPECT_EQ(shown(kFailed), c.opens);
  // A refused loss must leave the state exactly as it was, so a paused or completed level is not
  // turned into a failed one.
  EXPECT_EQ(gm().CurrentGameState, c.opens ? State::LevelFaild : c.state);
  EXPECT_EQ(events("Level_failed").size(), c.opens ? 1u : 0u);
  EXPECT_EQ(engineVolume(), 0.f) << "the engine is silenced either way";
}

INSTANTIATE_TEST_SUITE_P(States, LevelLostFrom,
                         ::testing::Values(LossCase{State::GamePlay, true}, LossCase{State::LevelFaild, true},
                                           LossCase{State::Revive, true}, LossCase{State::Pause, false},
                                           LossCase{State::LevelComplete, false}));

// Reaches the pause through its real button, unlike the forced state above, so the open pause page
// is checked to survive the loss as well.
TEST_F(ResultPages, AFallWhilePausedOpensNoLevelFailedPage) {
  play(6, 6);
  press("/OurCanvas/HUD/PauseButton");
  ui().LF();  // the loss arriving while the pause page is open
  EXPECT_FALSE(shown(kFailed));
  EXPECT_TRUE(shown("/OurCanvas/Pause"));
  EXPECT_EQ(gm().CurrentGameState, State::Pause);
  EXPECT_TRUE(events("Level_failed").empty());
}

class RevivePage : public ResultPages {
 protected:
  // Touching the save point first is what sends the fall to the revive state and not to failure.
  // The 1.2 s wait gets past the engine sound's delayed start, and the volume is asserted above
  // zero so that the silence after the fall means something. The page itself opens within the
  // following second.
  void fallAfterSavePoint() {
    driveInto("SavePoint1");
    seconds(1.2f);
    ASSERT_GT(engineVolume(), 0.f);
    driveInto("LF_Trigger");
    ASSERT_EQ(gm().CurrentGameState, State::Revive);
    EXPECT_EQ(engineVolume(), 0.f) << "silenced at once";
    EXPECT_FALSE(shown(kRevive));
    seconds(1.0f);
    ASSERT_TRUE(shown(kRevive));
  }
};

TEST_F(RevivePage, DecliningOpensTheLevelFailedPage) {
  play(8, 8);
  fallAfterSavePoint();
  EXPECT_FALSE(shown("/RccCanvas"));
  EXPECT_TRUE(shown("/OurCanvas"));
  press("/OurCanvas/Revive/Panel/NoThanks");
  EXPECT_FALSE(shown(kRevive));
  EXPECT_TRUE(shown(kFailed));
  EXPECT_EQ(gm().CurrentGameState, State::LevelFaild);
  ASSERT_EQ(events("Level_failed").size(), 1u);
  EXPECT_EQ(levelParameter(events("Level_failed")[0]), "Level_8");
}

TEST_F(RevivePage, APaidReviveResumesAtTheSavePointWithTheHudAndTheEngine) {
  play(8, 8, 500);
  fallAfterSavePoint();
  // What the reward dispatch does for a revive with coins: take 500, then resume.
  StaticVariables::addCoins(-500);
  // Resuming comes after the coins are taken, so the HUD has to show 0, not the 500 held at the
  // fall.
  gm().Call_ResumeGameplay();
  EXPECT_EQ(gm().CurrentGameState, State::GamePlay);
  EXPECT_FALSE(shown(kRevive));
  EXPECT_TRUE(shown("/OurCanvas"));
  EXPECT_TRUE(shown("/RccCanvas"));
  EXPECT_FLOAT_EQ(engineVolume(), 0.2f);
  EXPECT_EQ(text("/OurCanvas/HUD/Coins/Value"), "0") << "the HUD shows the balance after paying";
  // The two positions are compared by distance, with a tolerance of a thousandth of a unit for
  // rounding.
  EXPECT_NEAR(glm::length(car().transform().position() - volume("SavePoint1")->transform().position()), 0, 1e-3);
  EXPECT_TRUE(events("Level_failed").empty());
}

TEST_F(RevivePage, ShowsTheBalanceItWouldBePaidFrom) {
  // 499 is one coin short of the 500 a revive costs, so this also shows that the page opens for a
  // player who cannot pay with coins.
  play(8, 8, 499);
  fallAfterSavePoint();
  EXPECT_EQ(text("/OurCanvas/Revive/Panel/Coins/Value"), "499");
}

}  // namespace
}  // namespace ingame_test
