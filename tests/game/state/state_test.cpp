// The persisted-state facade, its key register and the shared utilities, on a real profile.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "platform/prefs.h"
#include "platform/services.h"
#include "runtime/core/scene_manager_impl.h"
#include "state/pref_keys.h"
#include "state/static_variables.h"
#include "state/utility.h"
#include "support/game_fixture.h"

namespace {

using sw::test::EngineTest;
using S = StaticVariables;

// Exercises the saved game state through its facade and compares it with what the preference store
// really holds. Values go in through the facade or straight into the store, and a call to start()
// stands for a new process, so what is read afterwards comes from the store and not from memory.
// The later tests turn to the shared utility components, which must outlive scene loads, and to
// the register of keys.
class State : public EngineTest {};

// The completion record is 101 characters long: a leading '9' and then one digit per level, so
// level n sits at index n.
TEST_F(State, FreshInstallReadsTheRegisterDefaultsAndWritesNothing) {
  EXPECT_EQ(S::_iSelectedLevel(), 1);
  EXPECT_EQ(S::_iTotalCoins(), 0);
  EXPECT_EQ(S::_iSelectedVechicle(), 1);
  EXPECT_EQ(S::_iHomeOrGarage(), "Home");
  EXPECT_EQ(S::_iTotalLevels(), 100);
  EXPECT_EQ(S::_iUnlockedLevels(), 1);
  EXPECT_EQ(S::_iHelp(), 0);
  EXPECT_EQ(S::_isavepointHelp(), 0);
  EXPECT_FALSE(sw::Prefs::hasKey(MyGamePrefs::UnlockedCars));
  EXPECT_EQ(S::levelsString(), "9" + std::string(100, '0'));
  // Checked after the reads above, so a getter that stored its default would show up here.
  EXPECT_TRUE(sw::Services::prefs()->all().empty()) << "defaults are never written back";
}

TEST_F(State, PropertiesPersistAcrossAProcessRestart) {
  S::_iTotalCoins(1500);
  S::_iHomeOrGarage("Garage");
  // Zero differs from the default of 1, so reading 0 after the restart shows that the value was
  // stored.
  S::_iSelectedVechicle(0);
  start();
  EXPECT_EQ(S::_iTotalCoins(), 1500);
  EXPECT_EQ(S::_iHomeOrGarage(), "Garage");
  EXPECT_EQ(S::_iSelectedVechicle(), 0);
  EXPECT_EQ(sw::Prefs::getInt("Vehcicle", -1), 0) << "the stored key keeps its historical spelling";
}

TEST_F(State, CoinTableByLevel) {
  struct Case {
    int level, coins;
  };
  // The table is indexed by level minus one. The samples from level 4 on fit 100 * level + 200, as
  // in 10 giving 1200, while the first three levels pay 100, 300 and 500.
  for (Case c : {Case{1, 100}, {2, 300}, {3, 500}, {4, 600}, {10, 1200}, {50, 5200}, {100, 10200}})
    EXPECT_EQ(S::EachLevelScore[static_cast<std::size_t>(c.level - 1)], c.coins) << "level " << c.level;
  // Levels just outside 1 to 100 earn nothing and do not index past the table.
  EXPECT_EQ(S::levelScore(0), 0);
  EXPECT_EQ(S::levelScore(101), 0);
}

TEST_F(State, SpendingWithoutACheckLeavesADebtThatIsReadAsWritten) {
  // The balance goes from 300 to -200, and the later 100 brings it to -100. Had the read clamped
  // the debt to zero, the last sum would give 100.
  S::addCoins(300);
  S::addCoins(-500);
  EXPECT_EQ(sw::Prefs::getInt("TotalCoins"), -200) << "the store keeps what is written";
  EXPECT_TRUE(sw::test::logged(sw::LogLevel::Error, "takes the balance 300 below zero", logStart_));
  // Declares the one overdraft this test causes on purpose.
  expectedBrokenCoinRules = 1;
  EXPECT_EQ(S::_iTotalCoins(), -200) << "no clamping on read";
  S::addCoins(100);
  EXPECT_EQ(S::_iTotalCoins(), -100) << "the next change starts from the debt";
}

TEST_F(State, MarkingTheCompletionRecord) {
  S::markLevelCompleted(3);
  std::string stored = sw::Prefs::getString("LevelsStamp");
  ASSERT_EQ(stored.size(), 101u);
  EXPECT_EQ(stored[0], '9');
  EXPECT_EQ(stored[3], '1');
  // Only the digit of level 3 may change; the count would expose a mark on a neighbouring level.
  EXPECT_EQ(std::count(stored.begin(), stored.end(), '1'), 1);
  S::markLevelCompleted(100);
  EXPECT_EQ(sw::Prefs::getString("LevelsStamp")[100], '1');
  // Past the end: neither grown nor corrupted.
  S::markLevelCompleted(101);
  // Index 0 holds the leading '9', so marking level 0 would overwrite it, and -4 would index
  // before the string.
  S::markLevelCompleted(0);
  S::markLevelCompleted(-4);
  EXPECT_EQ(sw::Prefs::getString("LevelsStamp").size(), 101u);
  EXPECT_EQ(sw::Prefs::getString("LevelsStamp")[0], '9');
  EXPECT_TRUE(sw::test::logged(sw::LogLevel::Warning, "outside the completion record", logStart_));
}

TEST_F(State, AnUnsetRecordIsLoadedFromTheStoreBeforeMarking) {
  std::string stamp = "9" + std::string(100, '0');
  // Level 7 is already complete in the store. Marking level 8 from a blank record would lose it;
  // the expected "0110" covers levels 6 to 9 and shows both marks.
  stamp[7] = '1';
  sw::Prefs::setString("LevelsStamp", stamp);
  start();  // new process: the in-memory copy is unset
  S::markLevelCompleted(8);
  EXPECT_EQ(sw::Prefs::getString("LevelsStamp").substr(6, 4), "0110");
}

TEST_F(State, SetIfAbsentNeverOverwritesAValueOfItsType) {
  Vane_SetPrefsHash::SetHashPrefs_String("UnlockedCarsA", "1000000000");
  Vane_SetPrefsHash::SetHashPrefs_String("UnlockedCarsA", "1111111111");
  EXPECT_EQ(sw::Prefs::getString("UnlockedCarsA"), "1000000000");
  // A value of another type is damaged: it is told with its value and the starting value is
  // written in its place (left, it would never be repaired: the key is present).
  const std::size_t logStart = sw::rt::logRecordCount();
  sw::Prefs::setInt("X", 4);
  // X is present but holds an int, so this call replaces it, unlike the repeated string write
  // above.
  Vane_SetPrefsHash::SetHashPrefs_String("X", "text");
  EXPECT_EQ(sw::Prefs::getString("X"), "text");
  EXPECT_TRUE(sw::test::logged(sw::LogLevel::Warning, "'X' holds the int 4 where a string", logStart));
  Vane_SetPrefsHash::SetHashPrefs_Float("F", 2.5f);
  EXPECT_FLOAT_EQ(sw::Prefs::getFloat("F"), 2.5f);
  EXPECT_TRUE(Utility::CheckHash("F"));
  EXPECT_FALSE(Utility::CheckHash("G"));
}

TEST_F(State, ShuffleKeepsTheEntries) {
  std::vector<int> empty, one{7}, many{1, 2, 3, 4, 5, 6, 7, 8};
  EXPECT_TRUE(Utility::RandomArray_Int(empty).empty());
  EXPECT_EQ(Utility::RandomArray_Int(one), std::vector<int>{7});
  auto shuffled = Utility::RandomArray_Int(many);
  // The order after a shuffle is random, so the copy is sorted before comparing; this still
  // catches a lost or repeated entry.
  std::sort(shuffled.begin(), shuffled.end());
  EXPECT_EQ(shuffled, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST_F(State, UtilityIsOneInstanceAcrossScenesAndSwitchesWithDelay) {
  auto* first = sw::GameObject::create("Utility")->addComponent<Utility>();
  frames(1);
  auto* second = sw::GameObject::create("Utility2")->addComponent<Utility>();
  // A Ref tests false once its object is destroyed, whereas a raw pointer would dangle after the
  // next frame.
  sw::Ref<sw::GameObject> secondObj(second->gameObject());
  frames(1);
  EXPECT_FALSE(secondObj) << "a later copy destroys its own object";
  EXPECT_EQ(Utility::myScript(), first);
  EXPECT_TRUE(first->gameObject()->persistent());

  auto* target = sw::GameObject::create("Target");
  Utility::myScript()->SetActiveWithDelay(target, false, 0);
  // Even a delay of zero does not act inside the call, so the target is still active here.
  EXPECT_TRUE(target->activeSelf());
  frames(1);
  EXPECT_FALSE(target->activeSelf()) << "a zero delay hides it on the next frame";
  Utility::myScript()->SetActiveWithDelay(target, true, 0.5f);
  // The two waits straddle the half second: 0.45 s is too early, and 0.55 s in total is past it.
  seconds(0.45f);
  EXPECT_FALSE(target->activeSelf());
  seconds(0.1f);
  EXPECT_TRUE(target->activeSelf());
}

// Describes one component type for the parameterised test. The accessors are plain function
// pointers, so the lambdas given for them cannot capture anything.
struct Survivor {
  const char* type;
  bool firstOnly;                   // a later copy removes itself
  sw::Component* (*instance)();     // the class's static instance
  std::size_t (*live)();            // copies alive
};
void PrintTo(const Survivor& c, std::ostream* os) { *os << c.type; }

class Survivors : public EngineTest, public ::testing::WithParamInterface<Survivor> {
 protected:
  // Loads a scene of one object carrying the behaviour, and runs its first frame.
  void enter(int buildIndex) {
    // A failed ASSERT returns from this helper only; the calling test goes on to its next line.
    ASSERT_TRUE(world().scenes().loadNow(buildIndex));
    frames(1);
  }
};

TEST_P(Survivors, OutliveSceneLoadsAndALaterCopyRemovesItselfUnlessEveryCopyIsKept) {
  const Survivor& c = GetParam();
  // Doubled braces come out of fmt as single ones, leaving one placeholder for the component type.
  const std::string scene = fmt::format(R"({{"objects": [{{"name": "Keeper", "components": [{{"type": "{}"}}]}}]}})", c.type);
  // Both scenes carry the same object, so each load brings in a fresh copy to meet the survivor.
  world().scenes().setSource("Scn_Menu", scene);
  world().scenes().setSource("Scn_Levels_New", scene);
  enter(1);
  ASSERT_EQ(c.live(), 1u);
  sw::Component* first = c.instance();
  ASSERT_NE(first, nullptr);
  sw::Ref<sw::GameObject> firstObj(first->gameObject());
  enter(2);
  enter(1);
  EXPECT_TRUE(firstObj) << "the first copy survives the scene loads";
  EXPECT_TRUE(firstObj->persistent());
  // Three loads create three copies: one is left when later copies remove themselves, and all
  // three when every copy is kept.
  EXPECT_EQ(c.live(), c.firstOnly ? 1u : 3u);
  if (c.firstOnly) {
    EXPECT_EQ(c.instance(), first);
  } else {
    EXPECT_NE(c.instance(), first) << "the latest copy is the instance";
  }
}

// The type also serves as the test name, so it must be unique and hold only characters that gtest
// accepts.
INSTANTIATE_TEST_SUITE_P(
    Types, Survivors,
    ::testing::Values(
        Survivor{"Utility", true, []() -> sw::Component* { return Utility::myScript(); },
                 [] { return sw::findObjectsOfType<Utility>(true).size(); }},
        Survivor{"Vane_SetPrefsHash", true, []() -> sw::Component* { return Vane_SetPrefsHash::myScript; },
                 [] { return sw::findObjectsOfType<Vane_SetPrefsHash>(true).size(); }},
        Survivor{"UtilityVane", false, []() -> sw::Component* { return UtilityVane::myScript; },
                 [] { return sw::findObjectsOfType<UtilityVane>(true).size(); }}),
    [](const ::testing::TestParamInfo<Survivor>& i) { return std::string(i.param.type); });

TEST_F(State, RegisterListsEveryKeyOnce) {
  std::set<std::string> seen;
  // insert reports false for a key already in the set, which names the duplicate in the failure.
  for (auto& k : prefKeyRegister()) EXPECT_TRUE(seen.insert(k.key).second) << k.key;
  EXPECT_TRUE(seen.count("LevelsStamp"));
  EXPECT_TRUE(seen.count("Vehcicle"));
}

}  // namespace
