// Room to stop after a jump: where a vehicle comes down from a gap, and that the placement keeps
// every hazard that can stand in the lane beyond the run-out of the jump before it.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "hazards.h"
#include "landing_room.h"
#include "level_design.h"
#include "runtime/vehicle/autopilot/autopilot_path.h"
#include "track/jump.h"
#include "track/track_builder.h"
#include "support/game_fixture.h"

namespace {

using levelgen::Landing;

sw::rt::PathLine pathOf(const sw::track::TrackBuilder& b) {
  std::vector<sw::Vec3> points;
  std::vector<float> speeds;
  for (const auto& p : b.path()) {
    points.push_back(p.position);
    speeds.push_back(p.speed);
  }
  return sw::rt::PathLine(points, speeds);
}

// The track pieces of a built level, in the order they were laid.
std::vector<sw::GameObject*> trackOf(sw::GameObject* root) {
  std::vector<sw::GameObject*> out;
  for (sw::GameObject* c : root->children())
    if (c->tag() == "Track") out.push_back(c);
  return out;
}

class LandingRoom : public sw::test::EngineTest {};

TEST_F(LandingRoom, TouchdownIsTheBallisticFlightAtThePlannedSpeed) {
  for (float gap : {5.0f, 9.0f, 14.0f}) {
    SCOPED_TRACE(gap);
    sw::GameObject* root = sw::GameObject::create("Track");
    sw::track::TrackBuilder b(root);
    b.straight(30).gap(gap).straight(60);
    const sw::rt::PathLine path = pathOf(b);
    const std::vector<Landing> landings = levelgen::landingsOf(b.pieces(), path);
    ASSERT_EQ(landings.size(), 1u);
    const sw::track::TrackStyle style;
    const float lip = 30 + style.kickerLength, deckStart = lip + gap;
    const float speed = path.plannedSpeed(lip - 1);
    EXPECT_NEAR(landings[0].speed, speed, 0.01f);
    EXPECT_LE(speed, style.jumpSpeedCap);
    const float angle = std::atan2(style.kickerRise, style.kickerLength) * 57.29578f;
    const float flight = sw::track::jumpDistance(speed, angle, style.kickerRise);
    EXPECT_GT(lip + flight, deckStart);  // the jump's speed carries it past the gap
    EXPECT_NEAR(landings[0].touchdown, lip + flight, 0.25f);  // the slabs overlap by a few cm
    sw::Component::destroy(root);
  }
}

TEST_F(LandingRoom, ALaneHazardNeedsTheRunOutBeforeItsReach) {
  const Landing landing{100, 20};
  const float length = 6;
  const float runOut = levelgen::runOutAfter(landing, length);
  EXPECT_NEAR(runOut, 20.0f * 20.0f / (2 * levelgen::kLandingDeceleration) + length, 1e-3f);
  struct Case {
    const char* what;
    float reachStart, along;
    bool room;
  } cases[] = {
      {"reach a metre short of the run-out", 100 + runOut - 1, 100 + runOut + 8, false},
      {"reach a metre past the run-out", 100 + runOut + 1, 100 + runOut + 10, true},
      {"reach over the landing itself", 95, 104, false},
      {"hazard before the jump", 60, 70, true},
      {"far down the track", 300, 310, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(levelgen::roomToStop({landing}, c.reachStart, c.along, length), c.room);
  }
  // How far short it falls is what the placement moves a hazard on by.
  EXPECT_NEAR(levelgen::shortOfRunOut({landing}, 100 + runOut - 7, 100 + runOut, length), 7, 1e-3f);
  EXPECT_FLOAT_EQ(levelgen::shortOfRunOut({landing}, 100 + runOut + 7, 100 + runOut + 9, length), 0);
  // Each landing before the hazard counts, not only the last one.
  const std::vector<Landing> two{{100, 22}, {120, 12}};
  EXPECT_FALSE(levelgen::roomToStop(two, 140, 150, length));
  EXPECT_TRUE(levelgen::roomToStop(two, 100 + levelgen::runOutAfter(two[0], length) + 1, 200, length));
}

TEST_F(LandingRoom, ReachStartsWhereTheSweepFirstComesNearTheLane) {
  sw::GameObject* root = sw::GameObject::create("Track");
  sw::track::TrackBuilder b(root);
  b.straight(200);
  const sw::rt::PathLine path = pathOf(b);
  const sw::Vec3 beside = path.at(120) + sw::Vec3(6, 0, 0);  // 6 m to the side of the path
  const float reach = 5, within = reach + levelgen::kLaneReach;
  const float expected = 120 - std::sqrt(within * within - 36);
  EXPECT_NEAR(levelgen::reachStartOf(path, beside, reach, 120), expected, 0.6f);
  // A sweep that never comes near the lane starts at the hazard itself.
  EXPECT_FLOAT_EQ(levelgen::reachStartOf(path, path.at(120) + sw::Vec3(30, 0, 0), reach, 120), 120);
  sw::Component::destroy(root);
}

// A hard level of jumps with long decks after them, its lane hazards timed against a steady drive:
// each one the placement keeps leaves the run-out of every jump before it clear, and the sites
// within a run-out hold hazards that keep out of the lane.
TEST_F(LandingRoom, PlacementKeepsLaneHazardsPastTheRunOut) {
  levelgen::LevelPlan plan;
  plan.number = 85;
  using P = levelgen::Piece;
  for (int i = 0; i < 5; ++i) {
    plan.pieces.push_back({P::Straight, 30, 0, false});
    plan.pieces.push_back({P::Gap, 11, 0, false});
    plan.pieces.push_back({P::Straight, 45, 0, i % 2 == 1});
  }
  plan.hazards.timeline.along = {0, 2000};
  plan.hazards.timeline.time = {0, 100};
  levelgen::HazardLayout placed;
  sw::GameObject* root = levelgen::buildLevel(plan, &placed);
  auto* route = root->getComponent<sw::rt::AutopilotPath>();
  ASSERT_NE(route, nullptr);
  const sw::rt::PathLine path(*route);
  const std::vector<Landing> landings = levelgen::landingsOf(trackOf(root), path);
  ASSERT_EQ(landings.size(), 5u);
  const float length = levelgen::longestVehicle();
  int lane = 0, afterLanding = 0, outOfLane = 0;
  for (const levelgen::PlacedHazard& h : placed) {
    if (h.kind == "Plane" || h.kind == "Helicopter") continue;
    if (!h.blocking) {
      // A site too soon after a landing for a lane hazard gets one that keeps out of the lane.
      for (const Landing& l : landings)
        if (h.along > l.touchdown && h.along < l.touchdown + levelgen::runOutAfter(l, length)) ++outOfLane;
      continue;
    }
    ++lane;
    SCOPED_TRACE(h.kind + " at " + std::to_string(h.along) + " m");
    const float start = levelgen::reachStartOf(path, h.centre, h.reach, h.along);
    EXPECT_TRUE(levelgen::roomToStop(landings, start, h.along, length));
    for (const Landing& l : landings)
      if (l.touchdown < h.along && h.along - l.touchdown < 90) ++afterLanding;
  }
  // The plan is one that does get lane hazards after its jumps.
  EXPECT_GT(lane, 0);
  EXPECT_GT(afterLanding, 0);
  EXPECT_GT(outOfLane, 0);
  sw::Component::destroy(root);
}

}  // namespace
