#pragma once
// The loading screen. Callers write the wanted scene into SceneName and change to the loading
// scene; it shows a caption, a hint and a progress bar, silences the music and hides the
// banner, waits 2 seconds, loads the wanted scene in the background with its activation held
// back, and lets it take over once the load reports 85 % progress.
#include <memory>
#include <string>
#include <vector>

#include "frontend/loading/loading_progress_bar.h"
#include "platform/behaviour.h"
#include "platform/scene_manager.h"
#include "platform/ui.h"

class LoadingManager final : public sw::Behaviour {
 public:
  // The pending scene, kept for the whole process and never cleared: each caller writes it
  // before every change.
  static inline std::string SceneName;
  // Number (from 1) of the background picture shown last, kept for the whole process.
  static inline int LoadingBGCount = 0;

  sw::Ref<sw::Text> Text_Loading;
  sw::Ref<LoadingProgressBar> ProgressBar;
  sw::Ref<sw::GameObject> BG;              // carries the background Image
  std::vector<std::string> LaodingSprites;  // background pictures; may be empty
  std::string DefaultScene;                 // loaded when no scene is pending
  sw::Ref<sw::Text> Text_Hint;
  std::vector<std::string> _sHintStrings;   // empty, or at least three; only the first three show

  std::shared_ptr<sw::AsyncOperation> AsyncOp;  // absent until loading starts
  bool Is_ReadyToLoad = false;
  std::string _sCurrentHint;

  static constexpr float kLoadDelaySeconds = 2.0f;
  static constexpr float kActivateAtProgress = 0.85f;
  static constexpr int kHintChoices = 3;

  void start() override;
  void update() override;

  // Target of the delayed call "LoadNextScene": starts the loading routine.
  void LoadNextScene();
  // Shows the next background picture on BG.
  void checkSprite();
  // Shows one of the first three hints, drawn uniformly.
  void Check_Hint();

  static void describe(sw::TypeBuilder<LoadingManager>& t);
  static void resetProcessState();

 private:
  sw::Routine loadLEvelTest();
};
