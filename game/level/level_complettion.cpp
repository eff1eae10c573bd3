/*
 * Reads the stored completion record into memory and switches on the stamp of each level whose
 * character is '1'. awake settles which instance owns _instance, and onEnable works only for that
 * one, so awake has to come first. While FirstTimeOpening is 0, onEnable also merges the levels
 * below the selected one into the record and loads it again to show them. Stamps are only switched
 * on here, not off.
 */
#include "level/level_complettion.h"

#include <algorithm>

#include "platform/log.h"
#include "state/levels_stamp.h"
#include "state/pref_keys.h"
#include "state/static_variables.h"

namespace {

constexpr std::size_t kRecordLength = StaticVariables::kLevelCount + 1;  // marker + one per level

std::string storedRecord() { return levels_stamp::stored(); }

}  // namespace

void LevelComplettion::awake() {
  if (_instance && _instance != this) {
    sw::Component::destroy(this);
    return;
  }
  _instance = this;
}

void LevelComplettion::onDestroy() {
  // A destroyed duplicate must not clear the pointer to the instance that stays.
  if (_instance == this) _instance = nullptr;
}

void LevelComplettion::onEnable() {
  if (_instance != this) return;  // a duplicate on its way out
  enablesFunction();
  if (Keys::FirstTimeOpening.get() == 0) {
    fillFromSelectedLevel();
    enablesFunction();
    // Set last, so an opening that ends before this point repeats the fill; marks already stored
    // survive the repeat.
    Keys::FirstTimeOpening.set(1);
  }
}

void LevelComplettion::copyRecord(const std::string& record) {
  if (record.size() > kRecordLength)
    sw::log::warning("completion record of {} characters; only the first {} are read", record.size(), kRecordLength);
  // The length is fixed whatever was stored: a short record is padded with '0' and a long one cut,
  // so index n is valid for each level n.
  _completedLevels.assign(kRecordLength, '0');
  std::copy_n(record.begin(), std::min(record.size(), kRecordLength), _completedLevels.begin());
}

void LevelComplettion::enablesFunction() {
  StaticVariables::_levelsString = storedRecord();
  const std::string& record = *StaticVariables::_levelsString;
  copyRecord(record);
  const std::size_t shown = std::min(record.size(), kRecordLength);
  // Index 0 is the record's marker, never a level.
  for (std::size_t i = 1; i < shown; ++i) {
    if (record[i] != '1' || i >= _completeStamp.size() || !_completeStamp[i]) continue;
    _completeStamp[i]->setActive(true);
  }
}

void LevelComplettion::fillFromSelectedLevel() {
  std::string record = levels;
  if (record.size() != kRecordLength || record[0] != '9') {
    sw::log::warning("LevelComplettion.levels is not an empty record of {} characters; using the default",
                     kRecordLength);
    record = emptyLevelsStamp();
  }
  // Levels already marked stay marked: the record only ever gains completed levels.
  const std::string stored = storedRecord();
  for (std::size_t i = 1; i < std::min(stored.size(), kRecordLength); ++i)
    if (stored[i] == '1') record[i] = '1';
  const int selected = StaticVariables::_iSelectedLevel();
  if (selected < 1 || selected > StaticVariables::kLevelCount)
    sw::log::warning("selected level {} is outside 1..{}; the record is filled within it", selected,
                     StaticVariables::kLevelCount);
  // Selected level 5 gives 4, so levels 1 to 4 are marked but not 5 itself; 0 gives 0, and a
  // number past the last level marks them all.
  const int below = selected < 1 ? 0 : std::min(selected - 1, StaticVariables::kLevelCount);
  for (int n = 1; n <= below; ++n) record[static_cast<std::size_t>(n)] = '1';
  StaticVariables::_levelsString = record;
  Keys::LevelsStamp.set(record);
}

// The stamps stay as they are; a new mark shows at the next enablesFunction.
void LevelComplettion::LevelCompleteIndication(int levelNumber) {
  StaticVariables::markLevelCompleted(levelNumber);
  copyRecord(StaticVariables::levelsString());
}

void LevelComplettion::describe(sw::TypeBuilder<LevelComplettion>& t) {
  t.field("_completeStamp", &LevelComplettion::_completeStamp);
  t.field("levels", &LevelComplettion::levels);
  t.property<std::string>("_completedLevels", [](LevelComplettion& c) {
    return std::string(c._completedLevels.begin(), c._completedLevels.end());
  });
  t.op("enablesFunction", &LevelComplettion::enablesFunction);
  t.op("LevelCompleteIndication", &LevelComplettion::LevelCompleteIndication);
}
