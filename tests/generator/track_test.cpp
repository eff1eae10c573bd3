/*
 * Lays track pieces with TrackBuilder and checks them from two sides: rays cast straight down find
 * where the deck is solid, and the planned path is compared for position and speed. Pieces are
 * chained, each starting at the cursor the last one left, so expected coordinates add up along the
 * calls. The jump formulas the gap piece depends on are tested by themselves at the end, without
 * the engine fixture.
 */
#include <algorithm>

#include "runtime/vehicle/autopilot/autopilot_path.h"
#include "track/jump.h"
#include "track/track_builder.h"
#include "vehicle_fixture.h"

namespace sw::test {
namespace {

using track::TrackBuilder;

class TrackTest : public VehicleTest {
 protected:
  // Height of the first solid (non-trigger) surface below (x, z), or -1000.
  float surface(float x, float z) {
    // The ray starts at y = 50 and reaches down to -150, so a deck outside that band would read as
    // missing.
    RaycastHit hit;
    Vec3 from{x, 50, z};
    // Trigger volumes are hit too, so up to 8 casts are made to get past those stacked above the
    // deck.
    for (int i = 0; i < 8 && Physics::raycast(from, {0, -1, 0}, 200, hit); ++i) {
      if (!hit.collider->isTrigger()) return hit.point.y;
      // Restarts 1 cm below the trigger's face, so that the next cast does not meet the same face
      // again.
      from = hit.point - Vec3(0, 0.01f, 0);
    }
    return -1000;
  }
  // Made anew for each test, while the fixture is constructed and thus before SetUp runs: whatever
  // create needs must be ready once the base constructor is done.
  GameObject* root = GameObject::create("Level");
};

TEST_F(TrackTest, StraightDeckHasItsLengthAndWidth) {
  TrackBuilder b(root);
  b.straight(40);
  EXPECT_NEAR(surface(0, 20), 0, 1e-4f);
  EXPECT_NEAR(surface(4.9f, 39.9f), 0, 1e-4f);
  // The default deck is about 10 m wide: solid at 4.9 m from the centre line, gone at 5.2 m.
  EXPECT_EQ(surface(5.2f, 20), -1000);
  EXPECT_EQ(surface(0, 40.2f), -1000);
  EXPECT_EQ(b.cursor(), Vec3(0, 0, 40));
  ASSERT_GE(b.path().size(), 10u);
  EXPECT_EQ(b.path().front().position, Vec3(0, 0, 0));
  EXPECT_EQ(b.path().back().position, Vec3(0, 0, 40));
  EXPECT_EQ(b.path().back().speed, b.style().cruiseSpeed);
}

TEST_F(TrackTest, CurveTurnsRightForPositiveDegreesWithoutHoles) {
  TrackBuilder b(root);
  b.curve(30, 90);
  EXPECT_NEAR(b.cursor().x, 30, 1e-3f);
  EXPECT_NEAR(b.cursor().z, 30, 1e-3f);
  EXPECT_NEAR(b.heading(), 90, 1e-4f);
  // The whole deck of the arc is solid, edge to edge.
  for (float a = 0; a <= 90; a += 3)
    for (float r : {25.2f, 30.0f, 34.8f}) {
      // The arc's centre is at (30, 0), to the right of the start. Angle 0 gives (30 - r, 0) and
      // 90 gives (30, r), which for r = 30 is the cursor checked above. The radii reach 4.8 m to
      // either side of the centre line.
      float rad = glm::radians(a);
      float x = 30 - r * std::cos(rad), z = r * std::sin(rad);
      EXPECT_NEAR(surface(x, z), 0, 0.05f) << a << " " << r;
    }
  // Its speed comes from the planned sideways grip: sqrt(6 * 30) m/s.
  EXPECT_NEAR(b.path()[b.path().size() / 2].speed, std::sqrt(6.0f * 30), 1e-3f);
  TrackBuilder left(GameObject::create("Other"));
  left.curve(20, -45);
  EXPECT_LT(left.cursor().x, 0);
}

TEST_F(TrackTest, RampRisesAndTheNextPieceStartsOnTop) {
  TrackBuilder b(root);
  b.straight(10).ramp(20, 4).straight(10);
  // The ramp runs from z = 10 to 30, so z = 20 is halfway up its 4 m; z = 35 is on the straight
  // that follows.
  EXPECT_NEAR(surface(0, 20), 2, 0.02f);
  EXPECT_NEAR(surface(0, 35), 4, 0.02f);
  EXPECT_NEAR(b.cursor().y, 4, 1e-4f);
  TrackBuilder down(GameObject::create("Other"));
  down.ramp(20, -4);
  EXPECT_NEAR(down.cursor().y, -4, 1e-4f);
}

TEST_F(TrackTest, GapLeavesNothingBetweenTheLipAndTheLowerLanding) {
  TrackBuilder b(root);
  b.straight(20).gap(8);
  const track::TrackStyle& s = b.style();
  float lip = 20 + s.kickerLength;
  EXPECT_NEAR(surface(0, lip - 0.1f), s.kickerRise, 0.03f);
  EXPECT_EQ(surface(0, lip + 4), -1000);
  // The landing is back at the height of the first straight, below the lip by the kicker's rise.
  EXPECT_NEAR(surface(0, lip + 8.5f), 0, 1e-3f);
  // The plan takes the kicker at the launch speed that carries the vehicle clear, with margin.
  float needed = track::jumpLaunchSpeed(8 + 5, glm::degrees(std::atan2(s.kickerRise, s.kickerLength)), s.kickerRise);
  // The straight ends at z = 20, so the first path point beyond 21 is past it and carries the
  // kicker's speed.
  auto kicker = std::find_if(b.path().begin(), b.path().end(), [&](const track::PathPoint& p) { return p.position.z > 21; });
  ASSERT_NE(kicker, b.path().end());
  EXPECT_NEAR(kicker->speed, std::min(s.jumpSpeedCap, s.jumpMargin * needed), 1e-3f);
}

TEST_F(TrackTest, NarrowSectionHasItsWidth) {
  TrackBuilder b(root);
  b.straight(10).narrow(20, 3);
  EXPECT_NEAR(surface(1.4f, 20), 0, 1e-4f);
  EXPECT_EQ(surface(1.6f, 20), -1000);
  EXPECT_EQ(b.path().back().speed, b.style().narrowSpeed);
}

// Pieces of each sloped and bent kind are joined so that an error at a seam shows. A path point
// beside the deck fails clearly too, as surface then gives -1000.
TEST_F(TrackTest, PathRunsOnTheDeckSurface) {
  TrackBuilder b(root);
  b.straight(20).ramp(20, 3).curve(30, 60).narrow(20, 4).curve(20, -60).ramp(20, -3);
  for (const track::PathPoint& p : b.path()) EXPECT_NEAR(surface(p.position.x, p.position.z), p.position.y, 0.08f);
}

TEST_F(TrackTest, VolumesAreNamedTaggedAndPlacedOnTheDeck) {
  TrackBuilder b(root);
  b.straight(20);
  GameObject* save = b.savePoint();
  b.straight(10);
  GameObject* start = b.particleZone(true);
  GameObject* end = b.particleZone(false);
  GameObject* help = b.savePointHelp();
  b.curve(30, 90);
  GameObject* lc = b.finish();
  GameObject* lf = b.failVolume();
  EXPECT_EQ(save->tag(), "SavePoint");
  EXPECT_EQ(save->transform().position(), Vec3(0, 0, 20));
  ASSERT_EQ(save->childCount(), 1);
  EXPECT_EQ(save->child(0)->name(), "Marker");
  EXPECT_EQ(start->tag(), "StartParticle");
  EXPECT_EQ(end->tag(), "EndParticle");
  EXPECT_EQ(help->tag(), "SavePointHelp");
  EXPECT_EQ(lc->name(), "LC_Trigger");
  EXPECT_EQ(lf->name(), "LF_Trigger");
  for (GameObject* v : {save, start, end, help, lc, lf}) EXPECT_TRUE(v->getComponent<BoxCollider>()->isTrigger());
  // The finish comes after its camera volume, facing along the track, which now heads along +x.
  std::vector<GameObject*> cams = GameObject::findWithTag("CameraTrigger");
  // Exactly one camera volume must exist, and the check guards the index below.
  ASSERT_EQ(cams.size(), 1u);
  EXPECT_LT(cams[0]->transform().position().x, lc->transform().position().x - 15);
  EXPECT_NEAR(lc->transform().forward().x, 1, 1e-4f);
  EXPECT_EQ(b.finishCameraPoints().size(), 2u);
  // The fail volume lies under everything: every path point sees it straight below.
  for (const track::PathPoint& p : b.path()) {
    Vec3 c = lf->transform().position();
    Vec3 half = 0.5f * lf->getComponent<BoxCollider>()->size();
    // The fail volume must reach more than 30 m beyond the path on each side, and its top must lie
    // at least 7.9 m below each path point.
    EXPECT_LT(std::abs(p.position.x - c.x), half.x - 30);
    EXPECT_LT(std::abs(p.position.z - c.z), half.z - 30);
    EXPECT_LT(c.y + half.y, p.position.y - 7.9f);
  }
  // The path ends past the finish volume.
  EXPECT_GT(b.path().back().position.x, lc->transform().position().x + 5);
}

TEST_F(TrackTest, PiecesFollowTheRootsPlace) {
  // The root is moved and turned before the builder is made. A yaw of 90 degrees turns local z
  // into world x, so 15 m along the deck is x = 115, and its end is x = 130.
  root->transform().setPosition({100, 20, 0});
  root->transform().setEulerAngles({0, 90, 0});
  TrackBuilder b(root);
  b.straight(30);
  // Along the root's forward, +x in the world.
  EXPECT_NEAR(surface(115, 0), 20, 1e-3f);
  EXPECT_NEAR(b.startPosition().x, 106, 1e-3f);
  EXPECT_NEAR((b.startRotation() * kForward).x, 1, 1e-4f);
  auto* path = b.attachPath();
  rt::PathLine line(*path);
  EXPECT_NEAR(line.point(line.size() - 1).x, 130, 1e-3f);
}

TEST(Jump, LaunchSpeedCarriesExactlyTheDistance) {
  // Flat and level: range v^2 sin(2a) / g.
  float v = track::jumpLaunchSpeed(20, 15, 0);
  // With an angle of 15 degrees, sin(2a) is 0.5, so 20 m takes about 19.8 m/s. The next line runs
  // the same jump backwards, from speed to distance.
  EXPECT_NEAR(v * v * std::sin(glm::radians(30.0f)) / 9.81f, 20, 0.01f);
  EXPECT_NEAR(track::jumpDistance(v, 15, 0), 20, 0.01f);
  // A lower landing needs less speed; a longer gap more.
  EXPECT_LT(track::jumpLaunchSpeed(20, 15, 2), v);
  EXPECT_GT(track::jumpLaunchSpeed(25, 15, 0), v);
}

}  // namespace
}  // namespace sw::test
