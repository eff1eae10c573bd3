/*
 * Ties the interface-animation behaviours to the engine by two hand-kept lists: one puts each
 * class in the type registry under a string name, the other clears the static pointers through
 * which these behaviours are reached.
 */
#include "ui_anim/ui_anim_types.h"

#include "ui_anim/alpha_script.h"
#include "ui_anim/color_change.h"
#include "ui_anim/page.h"
#include "ui_anim/page_anim_handler.h"
#include "ui_anim/page_tweens.h"
#include "ui_anim/pop_tween.h"
#include "ui_anim/tween_handler.h"
#include "ui_anim/ui_animation_handler.h"
#include "ui_anim/ui_text_color_handler.h"

// Each string equals its class name. A new page class needs a line here and, for its own static
// instance, one in the reset below.
void registerUiAnimTypes() {
  auto& r = sw::registry();
  r.add<TweenHandler>("TweenHandler");
  r.add<PageAnimHandler>("PageAnimHandler");
  r.add<Page>("Page");
  r.add<PageWatch>("PageWatch");
  r.add<UIAnimationHandler>("UIAnimationHandler");
  r.add<AlphaScript>("AlphaScript");
  r.add<AlphaTween>("AlphaTween");
  r.add<PopTween>("PopTween");
  r.add<PopTweenCustom>("PopTweenCustom");
  r.add<UITextColorHandler>("UITextColorHandler");
  r.add<ColorChange>("ColorChange");
  r.add<Tween_Menu>("Tween_Menu");
  r.add<Tween_Settings>("Tween_Settings");
  r.add<Tween_Garage>("Tween_Garage");
  r.add<Tween_LS>("Tween_LS");
  r.add<Tween_LC>("Tween_LC");
  r.add<Tween_2XLC>("Tween_2XLC");
  r.add<Tween_LF>("Tween_LF");
  r.add<Tween_Rate>("Tween_Rate");
  r.add<Tween_UnlockSpclCar>("Tween_UnlockSpclCar");
}

// These pointers outlive an engine, so one left set could lead a later engine in the same process
// to an object of the earlier one. PageTweenOf gives every page class a separate instance, hence a
// line for each.
void resetUiAnimProcessState() {
  UIAnimationHandler::Instance = nullptr;
  UITextColorHandler::_this = nullptr;
  ColorChange::myScript = nullptr;
  Tween_Menu::instance = nullptr;
  Tween_Settings::instance = nullptr;
  Tween_Garage::instance = nullptr;
  Tween_LS::instance = nullptr;
  Tween_LC::instance = nullptr;
  Tween_2XLC::instance = nullptr;
  Tween_LF::instance = nullptr;
  Tween_Rate::instance = nullptr;
  Tween_UnlockSpclCar::instance = nullptr;
}
