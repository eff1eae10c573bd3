#pragma once
// One play of a level: builds the selected level from its template, places the selected
// vehicle, holds the play state and puts the vehicle back on the track. The level templates are
// prefabs: only the selected one is read and built.
#include <string>
#include <vector>

#include "level/save_point_manager.h"
#include "platform/behaviour.h"
#include "platform/enum_names.h"
#include "platform/prefab.h"

class GameManager final : public sw::Behaviour {
 public:
  enum class GameState { GamePlay = 0, LevelComplete = 1, LevelFaild = 2, Pause = 3, Revive = 4 };
  static constexpr sw::EnumName<GameState> kGameStateNames[] = {{"GamePlay", GameState::GamePlay},
                                                                {"LevelComplete", GameState::LevelComplete},
                                                                {"LevelFaild", GameState::LevelFaild},
                                                                {"Pause", GameState::Pause},
                                                                {"Revive", GameState::Revive}};

  sw::Ref<sw::GameObject> _adLoading;
  static inline GameManager* Instance = nullptr;
  sw::Ref<sw::GameObject> PlayerPos;
  sw::Ref<sw::GameObject> CurrentLevelObj;
  std::vector<sw::Prefab> ListOfLevels;  // "levels/level_007.json", by level number
  std::vector<sw::Ref<sw::GameObject>> ListOfVehicle;
  sw::Ref<sw::GameObject> CurrentVehile;
  sw::Ref<SavePointManager> CurrentLevel;
  std::vector<std::string> ListOfMaterials;  // candidate sky materials
  GameState CurrentGameState = GameState::GamePlay;
  bool _IsGrounded = false;

  void awake() override;
  void start() override;
  void onDestroy() override;

  void SetIntialProperties();
  // Changes the play state and tells the game's listeners (platform/game_events.h) when it changed.
  void setState(GameState state);
  static const char* stateName(GameState state);
  void Call_ResumeGameplay();
  void ResetCar();
  void close();

  // The level and vehicle that a level start uses: the stored choice, or a safe one when the
  // stored value is outside the scene's lists.
  int levelToBuild() const;
  int vehicleToDrive() const;

  static void describe(sw::TypeBuilder<GameManager>& t);

 private:
  void placeAtLastSavePoint();
  bool started_ = false;  // a level was built and a vehicle placed: its start was told
};
