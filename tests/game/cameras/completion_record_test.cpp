// The level completion record on a level-selection page given as scene text: the stamps it
// shows, the first-opening fill from the last selected level and the marking of one level.
#include <ostream>
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "level/level_complettion.h"
#include "platform/prefs.h"
#include "runtime/core/scene_manager_impl.h"
#include "state/pref_keys.h"
#include "state/static_variables.h"
#include "support/game_fixture.h"

namespace cameras_test {
namespace {

const std::string kEmpty = "9" + std::string(100, '0');

// A record with the given levels completed.
std::string recordWith(std::initializer_list<int> levels) {
  std::string r = kEmpty;
  for (int n : levels) r[static_cast<std::size_t>(n)] = '1';
  return r;
}

class CompletionRecord : public sw::test::EngineTest {
 protected:
  // The level-selection page: 101 stamps (index 0 unused) under /Canvas/LevelSelection/Map,
  // all hidden, and the record's keeper on the page, which starts `pageActive`.
  std::string pageJson(bool pageActive = true, int stamps = 101, bool twoKeepers = false) {
    std::string objects, refs;
    for (int i = 0; i < stamps; ++i) {
      objects += fmt::format(R"({}{{"name": "Stamp_{}", "active": false}})", i ? "," : "", i);
      refs += fmt::format(R"({}"./Map/Stamp_{}")", i ? "," : "", i);
    }
    std::string keeper = fmt::format(R"({{"type": "LevelComplettion", "_completeStamp": [{}]}})", refs);
    return fmt::format(R"({{"name": "Scn_Menu", "objects": [{{"name": "Canvas", "children": [
      {{"name": "LevelSelection", "active": {}, "components": [{}{}],
        "children": [{{"name": "Map", "children": [{}]}}]}}]}}]}})",
                       pageActive ? "true" : "false", keeper, twoKeepers ? ", " + keeper : "", objects);
  }
  void openMenu(const std::string& json) {
    world().scenes().setSource("Scn_Menu", json);
    std::string error;
    ASSERT_TRUE(world().scenes().loadNow(1, &error)) << error;
    frames(1);
  }
  sw::GameObject* page() { return sw::GameObject::find("Canvas")->findChild("LevelSelection"); }
  // The page's keeper; a hidden page's has not woken yet, so it is not the instance.
  LevelComplettion& keeper() { return *page()->getComponent<LevelComplettion>(); }
  std::string shownStamps() {
    std::string s;
    for (std::size_t i = 0; i < keeper()._completeStamp.size(); ++i)
      s += keeper()._completeStamp[i]->activeSelf() ? '1' : '0';
    return s;
  }
  std::string completed() { return std::string(keeper()._completedLevels.begin(), keeper()._completedLevels.end()); }
};

struct FirstOpening {
  const char* name;
  int selected;       // _iSelectedLevel at the first opening (0: never written)
  std::string before;  // stored record ("" : absent)
  std::string after;   // stored record after the opening
};
void PrintTo(const FirstOpening& c, std::ostream* os) { *os << c.name; }


class FirstOpeningFill : public CompletionRecord, public ::testing::WithParamInterface<FirstOpening> {};

TEST_P(FirstOpeningFill, MarksEveryLevelBelowTheSelectedOneOnce) {
  const FirstOpening& c = GetParam();
  if (c.selected) StaticVariables::_iSelectedLevel(c.selected);
  if (!c.before.empty()) Keys::LevelsStamp.set(c.before);
  openMenu(pageJson());
  EXPECT_EQ(Keys::LevelsStamp.get(), c.after);
  EXPECT_EQ(Keys::FirstTimeOpening.get(), 1);
  EXPECT_EQ(StaticVariables::_levelsString.value_or("unset"), c.after);
  EXPECT_EQ(completed(), c.after);
  std::string stamps = c.after;
  stamps[0] = '0';  // the marker's stamp is never shown
  EXPECT_EQ(shownStamps(), stamps);

  // Later openings show the record as stored and fill nothing.
  StaticVariables::_iSelectedLevel(30);
  openMenu(pageJson());
  EXPECT_EQ(Keys::LevelsStamp.get(), c.after);
  EXPECT_EQ(shownStamps(), stamps);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FirstOpeningFill,
    ::testing::Values(FirstOpening{"FreshInstall", 0, "", kEmpty},
                      FirstOpening{"SelectedOne", 1, "", kEmpty},
                      FirstOpening{"SelectedEight", 8, "", recordWith({1, 2, 3, 4, 5, 6, 7})},
                      FirstOpening{"SelectedHundred", 100, "", "9" + std::string(99, '1') + "0"},
                      // A level completed before the page was first opened stays completed.
                      FirstOpening{"KeepsStoredMarks", 4, recordWith({1, 2, 3, 4}), recordWith({1, 2, 3, 4})},
                      FirstOpening{"BadSelection", -3, "", kEmpty}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CompletionRecord, MarkingALevelStoresTheWholeRecord) {
  StaticVariables::_iSelectedLevel(3);
  openMenu(pageJson());
  keeper().LevelCompleteIndication(12);
  const std::string want = recordWith({1, 2, 12});
  EXPECT_EQ(Keys::LevelsStamp.get(), want);
  EXPECT_EQ(StaticVariables::_levelsString.value_or(""), want);
  EXPECT_EQ(completed(), want);
  keeper().LevelCompleteIndication(100);
  keeper().LevelCompleteIndication(12);
  EXPECT_EQ(Keys::LevelsStamp.get(), recordWith({1, 2, 12, 100}));
  // Shown on the next load.
  EXPECT_FALSE(keeper()._completeStamp[12]->activeSelf());
  keeper().enablesFunction();
  EXPECT_TRUE(keeper()._completeStamp[12]->activeSelf());
  EXPECT_TRUE(keeper()._completeStamp[100]->activeSelf());

  // Outside the record: logged, nothing changes.
  keeper().LevelCompleteIndication(101);
  keeper().LevelCompleteIndication(0);
  EXPECT_EQ(Keys::LevelsStamp.get(), recordWith({1, 2, 12, 100}));
  EXPECT_TRUE(sw::test::logged(sw::LogLevel::Warning, "outside the completion record", logStart_));
}

TEST_F(CompletionRecord, MarkingBeforeAnyLoadReadsTheStoredRecordFirst) {
  Keys::FirstTimeOpening.set(1);
  openMenu(pageJson(false));  // the page is hidden: nothing loaded yet
  Keys::LevelsStamp.set(recordWith({5}));
  StaticVariables::_levelsString.reset();
  keeper().LevelCompleteIndication(6);
  EXPECT_EQ(Keys::LevelsStamp.get(), recordWith({5, 6}));
}

TEST_F(CompletionRecord, EveryEnableShowsTheRecordAsStored) {
  Keys::FirstTimeOpening.set(1);
  Keys::LevelsStamp.set(recordWith({2}));
  openMenu(pageJson(false));
  EXPECT_EQ(shownStamps(), std::string(101, '0')) << "hidden page: nothing loaded";
  page()->setActive(true);
  EXPECT_EQ(shownStamps(), std::string(2, '0') + "1" + std::string(98, '0'));
  page()->setActive(false);
  Keys::LevelsStamp.set(recordWith({2, 3}));
  page()->setActive(true);
  EXPECT_TRUE(keeper()._completeStamp[3]->activeSelf());
  // Stamps of levels not completed are left as they are.
  keeper()._completeStamp[50]->setActive(true);
  keeper().enablesFunction();
  EXPECT_TRUE(keeper()._completeStamp[50]->activeSelf());
}

struct OddRecord {
  const char* name;
  std::string stored;
  int stamps;
  std::string shown;  // stamps active after the opening
};
void PrintTo(const OddRecord& c, std::ostream* os) { *os << c.name; }


class OddStoredRecord : public CompletionRecord, public ::testing::WithParamInterface<OddRecord> {};

TEST_P(OddStoredRecord, IsShownAsFarAsItGoes) {
  const OddRecord& c = GetParam();
  Keys::FirstTimeOpening.set(1);
  Keys::LevelsStamp.set(c.stored);
  openMenu(pageJson(true, c.stamps));
  EXPECT_EQ(shownStamps(), c.shown);
  EXPECT_EQ(completed().size(), 101u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OddStoredRecord,
    ::testing::Values(OddRecord{"Short", "9101", 101, std::string("0101") + std::string(97, '0')},
                      OddRecord{"Empty", "", 101, std::string(101, '0')},
                      OddRecord{"Long", "9" + std::string(149, '1'), 101, "0" + std::string(100, '1')},
                      OddRecord{"FewerStamps", recordWith({1, 5, 9}), 6, "010001"},
                      OddRecord{"MarkerIsNoLevel", "1" + std::string(100, '0'), 101, std::string(101, '0')}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CompletionRecord, OneKeeperPerSceneAndANewOneWithTheNextScene) {
  StaticVariables::_iSelectedLevel(4);
  openMenu(pageJson(true, 101, true));
  frames(1);
  EXPECT_EQ(page()->getComponents<LevelComplettion>().size(), 1u) << "the duplicate removed itself";
  ASSERT_NE(LevelComplettion::_instance, nullptr);
  EXPECT_EQ(Keys::LevelsStamp.get(), recordWith({1, 2, 3}));

  // Back to the menu later: the page's new keeper is the instance and shows the record.
  Keys::LevelsStamp.set(recordWith({1, 2, 3, 4}));
  openMenu(pageJson());
  ASSERT_NE(LevelComplettion::_instance, nullptr);
  EXPECT_EQ(LevelComplettion::_instance->gameObject(), page());
  EXPECT_TRUE(keeper()._completeStamp[4]->activeSelf());
}

}  // namespace
}  // namespace cameras_test
