/*
 * Adds the level component types to the shared registry, each under its class name as a string.
 */
#include "level/level_types.h"

#include "level/collision_handler.h"
#include "level/game_manager.h"
#include "level/save_point_manager.h"

void registerLevelTypes() {
  auto& r = sw::registry();
  r.add<SavePointManager>("SavePointManager");
  r.add<GameManager>("GameManager");
  r.add<CollisionHandler>("CollisionHandler");
  r.add<PlayerFall>("PlayerFall");
}
