#pragma once
// Plays the TweenHandler animations of one page at once: the handlers on the page's object and
// on its descendants that were active when the page was created.
#include <vector>

#include "platform/behaviour.h"
#include "ui_anim/tween_handler.h"

class PageAnimHandler final : public sw::Behaviour {
 public:
  std::vector<sw::Ref<TweenHandler>> Tween_Objs;

  void awake() override;

  void Call_TweenIn();
  void Call_TweenOut();

  static void describe(sw::TypeBuilder<PageAnimHandler>& t);
};
