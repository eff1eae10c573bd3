/*
 * Loads a menu scene with one bonus object and checks that the panel's active state follows the
 * claim flag in both directions, one frame after each change.
 */
#include <gtest/gtest.h>

#include "runtime/core/scene_manager_impl.h"
#include "state/static_variables.h"
#include "support/game_fixture.h"

namespace {

class TwoxVideo : public sw::test::EngineTest {};

TEST_F(TwoxVideo, ThePanelIsUpExactlyWhileACollectedBonusWaits) {
  world().scenes().setSource("Scn_Menu", R"({"name": "Scn_Menu", "objects": [
    {"name": "DailyBonus", "components": [{"type": "TwoxVideoScript", "_pannel": "/DailyBonus/Double"}],
     "children": [{"name": "Double"}]}]})");
  std::string error;
  ASSERT_TRUE(world().scenes().loadNow(1, &error)) << error;
  sw::GameObject* panel = world().roots()[0]->findChild("Double");
  frames(1);
  EXPECT_FALSE(panel->activeSelf());
  StaticVariables::_onClaimButtonClick = true;
  frames(1);
  EXPECT_TRUE(panel->activeSelf());
  // Hiding the panel by hand shows that its state is applied again per frame, not just when the
  // flag changes.
  panel->setActive(false);
  frames(1);
  EXPECT_TRUE(panel->activeSelf()) << "held up while the flag is set";
  StaticVariables::_onClaimButtonClick = false;
  frames(1);
  EXPECT_FALSE(panel->activeSelf());
}

}  // namespace
