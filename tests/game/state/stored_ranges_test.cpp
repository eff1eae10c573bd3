// Stored values outside what the game writes (an edited or damaged store) are read as written,
// with no warning and no change to the store; the game guards where one would index past a list,
// wrap or loop, and shows and keeps the value as it is. Also the key table's own consistency.
#include <algorithm>
#include <functional>
#include <limits>
#include <ostream>
#include <set>
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "frontend/level_selection_handler.h"
#include "frontend/menu_ui_manager.h"
#include "platform/prefs.h"
#include "platform/services.h"
#include "state/pref_keys.h"
#include "state/static_variables.h"
#include "support/game_fixture.h"

namespace {

using S = StaticVariables;
// Checks how stored values that break their key's rules are read. Each row of kCases is written
// straight into the store, read twice through the facade or the key itself, and compared with the
// expected repair, the number of warnings and the untouched entry; a restart then repeats the
// read. A separate test walks prefKeyRegister() without a profile and checks that the declarations
// agree with themselves and with the facade's key names.
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

struct Tampered {
  const char* key;
  sw::PrefValue stored;
  std::function<std::string()> read;  // what the game reads
  std::string readAs;
};
void PrintTo(const Tampered& c, std::ostream* os) {
  *os << c.key << " = " << (c.stored.type == sw::PrefType::String ? c.stored.s : std::to_string(c.stored.i));
}

// The parameter type picks the getter: the facade uses the same name for getter and setter, and
// only the getter takes no argument and returns int.
std::function<std::string()> facade(int (*get)()) {
  return [get] { return std::to_string(get()); };
}
// Reads a key directly instead of through the facade. The key is captured by reference and must
// outlive the returned function.
std::function<std::string()> key(const IntPref& k) {
  return [&k] { return std::to_string(k.get()); };
}

const Tampered kCases[] = {
    {"UnlockedLevels", sw::PrefValue::ofInt(-5), facade(&S::_iUnlockedLevels), "-5"},
    {"UnlockedLevels", sw::PrefValue::ofInt(kMin), facade(&S::_iUnlockedLevels), "-2147483648"},
    {"UnlockedLevels", sw::PrefValue::ofInt(101), facade(&S::_iUnlockedLevels), "101"},
    {"TotalCoins", sw::PrefValue::ofInt(-250), facade(&S::_iTotalCoins), "-250"},
    {"TotalCoins", sw::PrefValue::ofInt(kMax), facade(&S::_iTotalCoins), "2147483647"},
    {"TotalLevels", sw::PrefValue::ofInt(0), facade(&S::_iTotalLevels), "0"},
    {"SelectedLevel", sw::PrefValue::ofInt(101), facade(&S::_iSelectedLevel), "101"},
    {"SelectedLevel", sw::PrefValue::ofInt(0), facade(&S::_iSelectedLevel), "0"},
    {"Vehcicle", sw::PrefValue::ofInt(11), facade(&S::_iSelectedVechicle), "11"},
    {"Vehcicle", sw::PrefValue::ofInt(-1), facade(&S::_iSelectedVechicle), "-1"},
    {"Help", sw::PrefValue::ofInt(7), facade(&S::_iHelp), "7"},
    {"DayNumberG", sw::PrefValue::ofInt(9), key(Keys::DayNumber), "9"},
    {"HomeOrGarage", sw::PrefValue::ofString("Neither"), [] { return S::_iHomeOrGarage(); }, "Neither"},
};

class TamperedValue : public sw::test::EngineTest, public ::testing::WithParamInterface<Tampered> {};

TEST_P(TamperedValue, ReadsAsWrittenWithoutAWordAndKeepsTheStore) {
  const Tampered& c = GetParam();
  sw::Services::prefs()->set(c.key, c.stored);
  const std::size_t from = sw::rt::logRecordCount();
  EXPECT_EQ(c.read(), c.readAs);
  const auto records = sw::rt::logRecordsSince(from);
  EXPECT_TRUE(std::none_of(records.begin(), records.end(), [&](const sw::rt::LogRecord& r) {
    return r.message.find(c.key) != std::string::npos;
  })) << "a value of the right type is no fault to report";
  EXPECT_EQ(sw::Services::prefs()->get(c.key), c.stored) << "reading never rewrites the store";
}

INSTANTIATE_TEST_SUITE_P(Cases, TamperedValue, ::testing::ValuesIn(kCases));

// The game on stored values it never writes: it shows them as they are and goes on from them.
class StoredAsWritten : public sw::test::EngineTest {
 protected:
  void toMenu() {
    run("prefs set introdone 1\nprefs set firstvisit 1\nlaunch\nwait 2.5\nexpect Scene.name \"Scn_Menu\"");
  }
};

TEST_F(StoredAsWritten, ADebtShowsInTheMenuAndIsNotWrittenOff) {
  sw::Prefs::setInt("TotalCoins", -250);
  toMenu();
  ASSERT_TRUE(MenuUIManager::Instance);
  run("expect MenuUIManager.TotalScoreTxts[0].text \"-250\"\ncall MenuUIManager.UpdateScore 100");
  EXPECT_EQ(sw::Prefs::getInt("TotalCoins", 0), -150);
  run("expect MenuUIManager.TotalScoreTxts[0].text \"-150\"");
}

TEST_F(StoredAsWritten, AnUnlockedCountPastTheLastLevelLeavesTheMapOnItsFirstSet) {
  sw::Prefs::setInt("UnlockedLevels", 101);
  toMenu();
  run("call MenuUIManager.Menu_Action LevelSelection\nwait 1");
  ASSERT_TRUE(LevelSelectionHandler::Instance);
  EXPECT_EQ(LevelSelectionHandler::Instance->SetOfLevelsInd, 0);
  EXPECT_EQ(sw::Prefs::getInt("UnlockedLevels", 0), 101);
}

// Every int key at once at an extreme: the menu, the level map, the garage, the daily-bonus page
// and a level run without a crash or an index past a list, and the store keeps what it held
// for the keys the game does not move on its own.
class ExtremeStore : public StoredAsWritten, public ::testing::WithParamInterface<std::int32_t> {};

TEST_P(ExtremeStore, TheGameRunsOnIt) {
  const std::int32_t v = GetParam();
  for (const PrefKeyInfo& k : prefKeyRegister())
    if (k.asInt) sw::Prefs::setInt(k.key, v);
  run("launch\nwait 4\nexpect Scene.name \"Scn_Menu\"");
  run("call MenuUIManager.Menu_Action LevelSelection\nwait 1\ncall MenuUIManager.Menu_Action Garage\nwait 1");
  run("call DailyBonusMenuManager.onBonusButtonClick\nwait 1\ncall UpgradeVechicle.BtnAct_NextVehicle\n"
      "call UpgradeVechicle.BtnAct_PrevVehicle");
  run("level 1\nwait 3\nexpect Scene.name \"Scn_Levels_New\"");
  EXPECT_EQ(sw::Prefs::getInt("TotalLevels", 0), v) << "never written by the game";
  EXPECT_EQ(sw::Prefs::getInt("HScore", 0), v) << "never written by the game";
}

INSTANTIATE_TEST_SUITE_P(Values, ExtremeStore, ::testing::Values(kMin, -1, 0, 101, kMax), [](const auto& info) {
  return info.param < 0 ? fmt::format("minus{}", -static_cast<std::int64_t>(info.param)) : std::to_string(info.param);
});

TEST(PrefKeyTable, EveryKeyOnceAndEveryDefaultAmongTheValuesTheGameWrites) {
  std::set<std::string> seen;
  for (const PrefKeyInfo& k : prefKeyRegister()) {
    EXPECT_TRUE(seen.insert(k.key).second) << k.key << " declared twice";
    EXPECT_NE(std::string(k.meaning), "") << k.key;
    ASSERT_EQ(k.asInt != nullptr, k.type == sw::PrefType::Int) << k.key;
    ASSERT_EQ(k.asString != nullptr, k.type == sw::PrefType::String) << k.key;
    if (const IntPref* i = k.asInt) {
      EXPECT_STREQ(i->key, k.key);
      EXPECT_LE(i->min, i->max) << k.key;
      EXPECT_TRUE(i->inRange(i->fallback)) << k.key << ": its default is outside what the game writes";
    } else {
      EXPECT_STREQ(k.asString->key, k.key);
      if (k.asString->valid) {
        EXPECT_TRUE(k.asString->valid(k.asString->fallback)) << k.key << ": invalid default";
      }
    }
  }
  // The facade's key fields are the table's literals (they are the stored format).
  for (const std::string* field : {&S::_sSelectedLevel, &S::_sTotalCoins, &S::_sSelectedVechicle, &S::_sHomeOrGarage,
                                   &S::_sTotalLevels, &S::_sUnlockedLevels, &S::_sHelp, &S::_savepointHelp,
                                   &MyGamePrefs::UnlockedCars})
    EXPECT_TRUE(seen.count(*field)) << *field;
}

}  // namespace
