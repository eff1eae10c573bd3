/*
 * Registers the four traffic behaviours with the type registry, each under its class name, so both
 * spellings must stay in step.
 */
#include "level/traffic/traffic_types.h"

#include "level/traffic/ai_car_handler1.h"
#include "level/traffic/ai_car_move_horizontally.h"
#include "level/traffic/ai_handler.h"
#include "level/traffic/ai_plane_handler.h"

void registerTrafficTypes() {
  auto& r = sw::registry();
  r.add<AICarHandler1>("AICarHandler1");
  r.add<AIPlaneHandler>("AIPlaneHandler");
  r.add<AICarMoveHorizontally>("AICarMoveHorizontally");
  r.add<AIHandler>("AIHandler");
}
