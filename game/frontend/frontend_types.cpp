/*
 * Enters the eight menu behaviours in the type registry, each under its class name as spelled in
 * the code, UpgradeVechicle included, so a class renamed here needs its string looked at
 * separately.
 */
#include "frontend/frontend_types.h"

#include "frontend/car_rotation.h"
#include "frontend/gui_scroll_child_center.h"
#include "frontend/level_selection_handler.h"
#include "frontend/menu_page_handler.h"
#include "frontend/menu_ui_manager.h"
#include "frontend/rate_us_manager.h"
#include "frontend/upgrade_vechicle.h"

void registerFrontendTypes() {
  auto& r = sw::registry();
  r.add<MenuUIManager>("MenuUIManager");
  r.add<MenuPageHandler>("MenuPageHandler");
  r.add<LevelSelectionHandler>("LevelSelectionHandler");
  r.add<UpgradeVechicle>("UpgradeVechicle");
  r.add<CarRotation>("CarRotation");
  r.add<UITyreRotation>("UITyreRotation");
  r.add<GUI_ScrollChildCenter>("GUI_ScrollChildCenter");
  r.add<RateUsManager>("RateUsManager");
}
