#pragma once
// Keeps and shows the level completion record ("LevelsStamp") on the level-selection page: a
// stamp on every completed level. On the first opening of an installation the levels below the
// last selected one are counted as completed.
#include <string>
#include <vector>

#include "platform/behaviour.h"
#include "state/pref_keys.h"

class LevelComplettion final : public sw::Behaviour {
 public:
  std::vector<sw::Ref<sw::GameObject>> _completeStamp;  // stamp of level n at index n
  std::string levels = emptyLevelsStamp();  // an empty record
  std::vector<char> _completedLevels;  // the record's characters as last loaded or marked
  static inline LevelComplettion* _instance = nullptr;

  void awake() override;
  void onEnable() override;
  void onDestroy() override;

  // Loads the record and shows the stamps of the completed levels.
  void enablesFunction();
  // Marks one level completed in the record and stores it.
  void LevelCompleteIndication(int levelNumber);

  static void describe(sw::TypeBuilder<LevelComplettion>& t);

 private:
  void copyRecord(const std::string& record);
  void fillFromSelectedLevel();
};
