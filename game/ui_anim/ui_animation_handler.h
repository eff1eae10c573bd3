#pragma once
// Switches between pages: after 0.1 s every page of the list plays its exit, the chosen one its
// entrance, and the row of tab buttons pops in.
#include <vector>

#include "platform/behaviour.h"
#include "platform/routine.h"
#include "ui_anim/page_anim_handler.h"

class UIAnimationHandler final : public sw::Behaviour {
 public:
  static constexpr float kSwitchDelaySeconds = 0.1f;
  static constexpr float kTabPopSeconds = 0.25f;

  static inline UIAnimationHandler* Instance = nullptr;

  std::vector<sw::Ref<PageAnimHandler>> ListOfObjects;
  std::vector<sw::Ref<sw::GameObject>> mlist_UiTabObj;

  void awake() override { Instance = this; }
  void onDestroy() override {
    if (Instance == this) Instance = nullptr;
  }

  // The switch to ListOfObjects[ID], as a routine for the caller to start on its own behaviour.
  sw::Routine Enable_UIAnimation(int ID);
  // The same switch started on this handler (buttons and the console).
  void StartUIAnimation(int ID) { startRoutine(Enable_UIAnimation(ID)); }

  static void describe(sw::TypeBuilder<UIAnimationHandler>& t);
};
