#pragma once
// The page scripts of the menu and of the level result screens. Each follows PageTween's
// pattern; only the main menu and the level selection differ from it.
#include "ui_anim/page_tween.h"

// The main menu is shown from creation and lets its labels grow to full size.
class Tween_Menu final : public PageTweenOf<Tween_Menu> {
 public:
  Tween_Menu() : PageTweenOf({.hiddenOnCreation = false, .textsAtHalfSize = false}) {}
};

class Tween_Settings final : public PageTweenOf<Tween_Settings> {};
class Tween_Garage final : public PageTweenOf<Tween_Garage> {};

// The level selection refreshes the completed-level stamps whenever it is enabled.
class Tween_LS final : public PageTweenOf<Tween_LS> {
 public:
  void onEnable() override;
};

class Tween_LC final : public PageTweenOf<Tween_LC> {};
class Tween_2XLC final : public PageTweenOf<Tween_2XLC> {};
class Tween_LF final : public PageTweenOf<Tween_LF> {};
class Tween_Rate final : public PageTweenOf<Tween_Rate> {};
class Tween_UnlockSpclCar final : public PageTweenOf<Tween_UnlockSpclCar> {};
