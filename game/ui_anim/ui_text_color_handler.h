#pragma once
// Dims one label of a row of tab labels (opacity 0.2, the others 1), or every label for
// "HomeOffTxt"; bound to the tab buttons.
#include <string>
#include <vector>

#include "platform/behaviour.h"

class UITextColorHandler final : public sw::Behaviour {
 public:
  static constexpr float kDimmedAlpha = 0.2f;
  static constexpr const char* kAllOff = "HomeOffTxt";

  static inline UITextColorHandler* _this = nullptr;

  std::vector<sw::Ref<sw::GameObject>> _ListOfText;

  void awake() override { _this = this; }
  void onDestroy() override {
    if (_this == this) _this = nullptr;
  }

  void UIText(const std::string& UITextName);

  static void describe(sw::TypeBuilder<UITextColorHandler>& t);
};
