// The new-vehicle badge of the menu: mirrors the timer text until the special vehicle was tried.
#include "level/hazards/new_car_badge.h"

#include "hazard_fixture.h"
#include "platform/prefs.h"
#include "platform/ui.h"

namespace hazard_test {
namespace {

// The objects are listed without an enclosing bracket, so a test can append another one as text
// that begins with a comma. Label starts empty, which means a time found there was copied from
// Timer.
const char* kBadge = R"(
  {"name": "Timer", "components": [{"type": "Text", "text": "23:59:10"}]},
  {"name": "Badge", "components": [{"type": "SpecialCar", "_text": "/Timer", "_text2": "/Badge/Label"}],
   "children": [{"name": "Label", "components": [{"type": "Text", "text": ""}]}]})";

class Badge : public HazardScene {
 protected:
  // Looked up on each call, so it also finds the new objects after a second load().
  sw::Text& label() { return *at("/Badge/Label").getComponent<sw::Text>(); }
  SpecialCar& badge() { return *at("/Badge").getComponent<SpecialCar>(); }
};

TEST_F(Badge, MirrorsTheTimerTextEveryFrame) {
  load(kBadge);
  frames(1);
  EXPECT_EQ(label().text(), "23:59:10");
  EXPECT_EQ(badge()._timeString, "23:59:10");
  at("/Timer").getComponent<sw::Text>()->setText("23:59:09");
  frames(1);
  EXPECT_EQ(label().text(), "23:59:09");
}

TEST_F(Badge, HidesForGoodOnceTheSpecialVehicleWasTried) {
  load(kBadge);
  frames(1);
  sw::Prefs::setInt("DisableNewCar", 1);
  frames(1);
  EXPECT_FALSE(at("/Badge").activeSelf());
  EXPECT_FALSE(at("/Timer").activeSelf());
  EXPECT_FALSE(label().enabled());
  // Clearing the preference must not bring the badge back, because the hiding lasts as long as the
  // scene does.
  sw::Prefs::setInt("DisableNewCar", 0);
  frames(2);
  EXPECT_FALSE(at("/Badge").activeSelf());
}

TEST_F(Badge, ASecondBadgeRemovesItself) {
  load(std::string(kBadge) + R"(,
    {"name": "Badge2", "components": [{"type": "SpecialCar", "_text": "/Timer", "_text2": "/Badge2/Label"}],
     "children": [{"name": "Label", "components": [{"type": "Text", "text": "kept"}]}]})");
  // The second label starts as "kept", not the timer text, so a single write by the second badge
  // before its removal would show.
  frames(2);
  EXPECT_EQ(SpecialCar::_instace, &badge());
  EXPECT_EQ(at("/Badge2").getComponent<SpecialCar>(), nullptr);
  EXPECT_EQ(at("/Badge2/Label").getComponent<sw::Text>()->text(), "kept");
}

TEST_F(Badge, WorksAgainOnTheNextVisitToTheMenu) {
  load(kBadge);
  frames(1);
  load(R"({"name": "Elsewhere"})");
  frames(1);
  // The pointer has to be cleared with the scene. Were it still set, the badge of the next visit
  // could be taken for a second one.
  EXPECT_EQ(SpecialCar::_instace, nullptr);
  load(kBadge);
  frames(1);
  EXPECT_EQ(SpecialCar::_instace, &badge());
  EXPECT_EQ(label().text(), "23:59:10");
}

}  // namespace
}  // namespace hazard_test
