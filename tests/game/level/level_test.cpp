// One play of a level on the real runtime: building the level, placing the vehicle, the trigger
// rules, save points, resets and the revive.
#include <ostream>
#include <gtest/gtest.h>

#include "level/save_point_manager.h"
#include "level_fixture.h"
#include "platform/movie.h"
#include "platform/prefs.h"
#include "platform/render.h"
#include "platform/vehicle.h"
#include "state/static_variables.h"

namespace level_test {
namespace {

using State = GameManager::GameState;

// Levels are numbered from 1 and vehicles from 0, so level 2 builds "Level_2" while vehicle 0 is
// the first entry of ListOfVehicle. The level played is a copy; its template has to stay inactive,
// or two levels would stand in the scene at once.
TEST_F(LevelScene, BuildsTheSelectedLevelAndPlacesTheSelectedVehicle) {
  StaticVariables::_iSelectedLevel(2);
  StaticVariables::_iSelectedVechicle(0);
  enter();
  ASSERT_TRUE(gm().CurrentLevelObj);
  EXPECT_EQ(gm().CurrentLevelObj->name(), "Level_2");
  EXPECT_TRUE(gm().CurrentLevelObj->activeSelf());
  for (auto& t : gm().ListOfLevels) EXPECT_FALSE(sw::GameObject::findPath(t.source())->activeSelf()) << "templates stay inactive";
  EXPECT_EQ(gm().CurrentLevel.get(), gm().CurrentLevelObj->getComponent<SavePointManager>());
  EXPECT_EQ(gm().CurrentVehile.get(), gm().ListOfVehicle[0].get());
  EXPECT_TRUE(gm().ListOfVehicle[0]->activeSelf());
  EXPECT_FALSE(gm().ListOfVehicle[1]->activeSelf());
  EXPECT_FALSE(gm().ListOfVehicle[2]->activeSelf());
  EXPECT_NEAR(car().transform().position().z, 0, 0.2);
  EXPECT_EQ(gm().CurrentGameState, State::GamePlay);
  EXPECT_EQ(sw::findObjectOfType<sw::ChaseCamera>()->target(), &car());
  // Either sky is accepted, so the test does not depend on which of the two this run was given.
  std::string sky = sw::Render::skybox();
  EXPECT_TRUE(sky == "Sky_A" || sky == "Sky_B") << sky;
}

// The first three are the stored numbers, which may lie outside the lists; `builds` is the level
// object's expected name and `drives` the expected index in ListOfVehicle.
struct BadChoice {
  int level, vehicle, unlocked;
  const char* builds;
  int drives;
};
// GoogleTest finds this by its name and argument type, and prints the stored numbers for a failing
// case instead of the struct's bytes.
void PrintTo(const BadChoice& c, std::ostream* os) { *os << "level " << c.level << ", vehicle " << c.vehicle << ", unlocked " << c.unlocked; }


class BadStoredChoice : public LevelScene, public ::testing::WithParamInterface<BadChoice> {};

TEST_P(BadStoredChoice, FallsBackSafelyAndKeepsTheStoredValue) {
  const BadChoice& c = GetParam();
  StaticVariables::_iSelectedLevel(c.level);
  StaticVariables::_iSelectedVechicle(c.vehicle);
  StaticVariables::_iUnlockedLevels(c.unlocked);
  enter();
  EXPECT_EQ(gm().CurrentLevelObj->name(), c.builds);
  EXPECT_EQ(gm().CurrentVehile.get(), gm().ListOfVehicle[static_cast<std::size_t>(c.drives)].get());
  // Read by key and not through StaticVariables, so the number compared is the stored one and not
  // one corrected on the way out.
  EXPECT_EQ(sw::Prefs::getInt("SelectedLevel"), c.level) << "the stored value is not overwritten";
  EXPECT_EQ(sw::Prefs::getInt("Vehcicle"), c.vehicle);
}

// The scene has levels 1 to 3 and vehicles 0 to 2. A level outside its range gives way to the
// unlocked count, held to 3: level 4 with 2 unlocked builds Level_2, and -7 with 9 unlocked builds
// Level_3. A level inside the range is built even beyond the unlocked count, as level 2 with 1
// unlocked shows. A vehicle outside its range (3, -1, 99) becomes vehicle 0.
INSTANTIATE_TEST_SUITE_P(Cases, BadStoredChoice,
                         ::testing::Values(BadChoice{0, 1, 1, "Level_1", 1}, BadChoice{4, 0, 2, "Level_2", 0},
                                           BadChoice{-7, 3, 9, "Level_3", 0}, BadChoice{2, -1, 1, "Level_2", 0},
                                           BadChoice{1, 99, 1, "Level_1", 0}));

TEST_F(LevelScene, FinishCompletesOnlyFromPlayAndAlwaysRemovesTheVehicle) {
  for (State from : {State::GamePlay, State::Pause, State::Revive}) {
    // Each state needs a fresh scene, because the round before ended with its vehicle removed.
    enter();
    // Written straight to the field, so whatever else setState does stays out of this test.
    gm().CurrentGameState = from;
    driveInto("LC_Trigger");
    EXPECT_EQ(gm().CurrentGameState, from == State::GamePlay ? State::LevelComplete : from);
    auto* body = car().getComponent<sw::RigidBody>();
    EXPECT_FALSE(body->isKinematic());
    seconds(0.3f);
    EXPECT_TRUE(body->isKinematic()) << "frozen 0.3 s after the entry";
    EXPECT_TRUE(car().activeSelf());
    // 0.3 + 2.05 = 2.35 s after the entry, just past the removal at 2.3 s. Freeze and removal run
    // in all three states; only the change to LevelComplete depends on being in play.
    seconds(2.05f);
    EXPECT_FALSE(car().activeSelf()) << "removed 2.3 s after the entry";
  }
}

// With no save point touched there is nowhere to put the vehicle back, so the fall ends the level.
// The body is frozen at once here, while the finish freezes it 0.3 s later.
TEST_F(LevelScene, FallBeforeAnySavePointFailsTheLevel) {
  enter();
  driveInto("LF_Trigger");
  EXPECT_EQ(gm().CurrentGameState, State::LevelFaild);
  EXPECT_TRUE(car().getComponent<sw::RigidBody>()->isKinematic());
  EXPECT_FALSE(CollisionHandler::Instance->_IsSavePointTouched);
}

TEST_F(LevelScene, FallAfterASavePointOffersTheReviveEveryTime) {
  enter();
  driveInto("SavePoint1");
  auto* handler = CollisionHandler::Instance;
  EXPECT_TRUE(handler->_IsSavePointTouched);
  EXPECT_EQ(gm().CurrentLevel->LastSavePointPos.get(), volume("SavePoint1"));
  // Two falls, because a revive must not use up the save point: the second has to offer Revive
  // again and not LevelFaild.
  for (int fall = 0; fall < 2; ++fall) {
    driveInto("LF_Trigger");
    EXPECT_EQ(gm().CurrentGameState, State::Revive) << "fall " << fall;
    EXPECT_TRUE(car().getComponent<sw::RigidBody>()->isKinematic());
    gm().Call_ResumeGameplay();
    EXPECT_EQ(gm().CurrentGameState, State::GamePlay);
    EXPECT_FALSE(car().getComponent<sw::RigidBody>()->isKinematic());
    EXPECT_NEAR(glm::length(car().transform().position() - volume("SavePoint1")->transform().position()), 0, 1e-3);
    EXPECT_NEAR(car().transform().eulerAngles().y, 90, 1e-2) << "the save point's rotation";
    // The vehicle now stands on the save point; these frames let it run and touch the point again
    // before the next fall.
    frames(2);
  }
}

TEST_F(LevelScene, SavePointMarkerTurnsRedForFiveSeconds) {
  enter();
  driveInto("SavePoint1");
  auto* marker = volume("SavePoint1")->child(0)->getComponent<sw::Renderer>();
  EXPECT_EQ(marker->materialColor(), (sw::Color{1, 0, 0, 1}));
  // The checks at 4.9 s and 5.1 s close in on the five seconds from both sides.
  seconds(4.9f);
  EXPECT_EQ(marker->materialColor(), (sw::Color{1, 0, 0, 1}));
  seconds(0.2f);
  EXPECT_EQ(marker->materialColor(), (sw::Color{1, 1, 1, 1}));
}

// The help volume has to set both things a later fall relies on: the flag that chooses Revive over
// LevelFaild, and the place the revive returns to.
TEST_F(LevelScene, HelpVolumeCountsAsASavePoint) {
  enter();
  driveInto("HelpPoint");
  EXPECT_TRUE(CollisionHandler::Instance->_IsSavePointTouched);
  EXPECT_EQ(gm().CurrentLevel->LastSavePointPos.get(), volume("HelpPoint"));
}

TEST_F(LevelScene, StartParticlesBlinkWhileInsideAndStopOnLeaving) {
  enter();
  auto* blink = volume("StartZone")->findChild("Blink")->getComponent<sw::ParticleSystem>();
  driveInto("StartZone");
  EXPECT_TRUE(blink->isPlaying());
  seconds(2.0f);
  EXPECT_FALSE(blink->isPlaying()) << "2 s on, then off";
  seconds(2.0f);
  EXPECT_TRUE(blink->isPlaying()) << "and on again";
  liftOut();
  EXPECT_FALSE(blink->isPlaying()) << "leaving stops it at once";
  EXPECT_FALSE(gm().CurrentLevel->_StartParticleIsActive);
  // Long enough to catch a chain that outlived the exit: on at 4 s, it would go off at 6 s and on
  // again at 8 s, so it would be playing at this check, about 9 s after the entry.
  seconds(5.0f);
  EXPECT_FALSE(blink->isPlaying()) << "no restart after leaving";
}

TEST_F(LevelScene, ReenteringWithinTwoSecondsStartsASecondChain) {
  enter();
  auto* blink = volume("StartZone")->findChild("Blink")->getComponent<sw::ParticleSystem>();
  driveInto("StartZone");  // chain A: on at 0, off at 2, on at 4...
  seconds(1.0f);
  liftOut();
  driveInto("StartZone");  // chain B, 1 s later: on, off at 3...
  EXPECT_TRUE(blink->isPlaying());
  // A's pending "StopParticleOff" was found with the flag set again: both chains run.
  EXPECT_TRUE(gm().CurrentLevel->isInvoking("StopParticleOff"));
  // The checks fall near 2.1, 3.1 and 4.1 s after the first entry. Chain B alone would still be
  // playing at 2.1 s (off at 3) and silent at 4.1 s (on at 5), so the first and last checks hold
  // only if chain A is running too.
  seconds(1.1f);
  EXPECT_FALSE(blink->isPlaying()) << "chain A stops the effects at 2 s";
  seconds(1.0f);
  EXPECT_FALSE(blink->isPlaying()) << "chain B stops them again at 3 s";
  seconds(1.0f);
  EXPECT_TRUE(blink->isPlaying()) << "chain A plays them at 4 s";
}

TEST_F(LevelScene, EndParticlesPlayOnEntry) {
  enter();
  auto* burst = volume("EndZone")->findChild("Burst")->getComponent<sw::ParticleSystem>();
  driveInto("EndZone");
  EXPECT_TRUE(burst->isPlaying());
}

TEST_F(LevelScene, FinishCameraVolumeFiresOnceAndStopsDriving) {
  enter();
  sw::GameObject* v = volume("CameraVolume");
  driveInto("CameraVolume");
  // Firing once is checked through the volume switching itself off, not through a second entry.
  EXPECT_FALSE(v->activeSelf());
  EXPECT_EQ(sw::findObjectOfType<sw::ChaseCamera>()->target(), nullptr);
}

TEST_F(LevelScene, GroundProbeKeepsItsValueOverTheFailVolume) {
  enter();
  frames(30);
  EXPECT_TRUE(gm()._IsGrounded) << "standing on the floor";
  // High above the floor, beyond the probe's reach: no ground.
  car().getComponent<sw::RigidBody>()->setKinematic(true);
  // The body was made kinematic first, so gravity does not pull the vehicle back towards the floor
  // during the frames that follow.
  car().transform().setPosition({0, 30, 10});
  frames(2);
  EXPECT_FALSE(gm()._IsGrounded);
  // Off the floor's side, 3 m above the fail volume: only the fail volume below.
  gm()._IsGrounded = true;
  car().transform().setPosition({30, -16, 45});
  frames(2);
  EXPECT_TRUE(gm()._IsGrounded) << "the fail volume keeps the last value";
  // Both values are tried: a probe that took the fail volume for ground would turn this false into
  // true, and one that took it for empty air would have cleared the true above.
  gm()._IsGrounded = false;
  frames(2);
  EXPECT_FALSE(gm()._IsGrounded);
}

TEST_F(LevelScene, ResetCarOnlyWhenGrounded) {
  enter();
  driveInto("SavePoint1");
  liftOut();
  frames(30);
  ASSERT_TRUE(gm()._IsGrounded);
  sw::Vec3 sp = volume("SavePoint1")->transform().position();
  // Set by hand while the vehicle stands on the floor. No frame may run between this and ResetCar,
  // because the ground probe would write the flag again; that also lets the position be compared
  // exactly.
  gm()._IsGrounded = false;
  sw::Vec3 before = car().transform().position();
  gm().ResetCar();
  EXPECT_EQ(car().transform().position(), before) << "airborne: nothing happens";
  gm()._IsGrounded = true;
  gm().ResetCar();
  EXPECT_NEAR(glm::length(car().transform().position() - sp), 0, 1e-3);
}

TEST_F(LevelScene, ResetWithNoSavePointDoesNothing) {
  enter();
  // Time to settle on the floor, so that the missing save point, and not being airborne, is what
  // stops the reset.
  frames(30);
  sw::Vec3 before = car().transform().position();
  gm().ResetCar();
  EXPECT_EQ(car().transform().position(), before);
}

TEST_F(LevelScene, IntroMoviePlaysOncePerInstallation) {
  sw::Prefs::deleteKey("introdone");
  enter();
  EXPECT_TRUE(sw::Movie::isPlaying());
  // The key is already 1 while the movie is still playing, so a movie cut short counts as played.
  EXPECT_EQ(sw::Prefs::getInt("introdone"), 1);
  seconds(20);
  EXPECT_FALSE(sw::Movie::isPlaying());
  // The key is not deleted this time, so the second entry finds it at 1 and starts no movie.
  start();
  enter();
  EXPECT_FALSE(sw::Movie::isPlaying());
}

TEST_F(LevelScene, CloseHidesTheAdOverlay) {
  enter();
  gm()._adLoading->setActive(true);
  // Run as a console script, so the method and both fields are reached by name; renaming one of
  // them breaks this line at run time and not at compile time.
  run("call GameManager.close\nexpect GameManager._adLoading.active false\nexpect GameManager.CurrentGameState GamePlay");
}

}  // namespace
}  // namespace level_test
