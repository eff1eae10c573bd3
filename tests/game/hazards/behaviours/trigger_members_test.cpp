// The members that react to arrivals: the block trigger (exact "Player" tag), the doors and the
// dropping slabs (anything, on every entry).
#include <fmt/format.h>

#include "hazard_fixture.h"
#include "level/hazards/move_heli_copter.h"

namespace hazard_test {
namespace {

// A trigger volume at the origin that drives a sliding block, an object to show and a turning block.
const char* kBlockSection = R"(
  {"name": "Arrival", "components": [{"type": "BoxCollider", "size": [6, 4, 6], "isTrigger": true},
     {"type": "CubeTriggerAction", "TargetScript": "/Slider", "TargetRotScript": "/Turner", "SetActiveTarget": "/Sign"}]},
  {"name": "Slider", "active": false, "position": [20, 0, 0],
   "components": [{"type": "CubeMoveTo", "TargetPos": [20, 0, 8], "AnimationType": "OutQuad"}]},
  {"name": "Turner", "position": [30, 0, 0],
   "components": [{"type": "ObjectRotateTo", "TargetRot": [0, 90, 0], "AnimationType": "Linear"}]},
  {"name": "Sign", "active": false, "position": [40, 0, 0]})";

class BlockTrigger : public HazardScene {
 protected:
  void SetUp() override {
    HazardScene::SetUp();
    load(kBlockSection);
    frames(2);
  }
  // The visitor exists for a frame before it is put at the origin, so that the volume sees it come
  // in. Two more frames let the trigger act and the moves begin.
  void arrive(const std::string& tag) {
    sw::GameObject& v = visitor(tag);
    frames(1);
    place(v, {0, 0, 0});
    frames(2);
  }
};

TEST_F(BlockTrigger, PlayerSlidesTheBlockInShowsTheSignAndTurnsTheOther) {
  arrive("Player");
  EXPECT_TRUE(at("/Slider").activeSelf());
  EXPECT_TRUE(at("/Sign").activeSelf());
  // The moves last 0.3 s, so both have ended by now. TargetPos is a position and not an offset:
  // the block ends at (20, 0, 8), not (40, 0, 8).
  seconds(0.35f);
  EXPECT_LT(glm::distance(at("/Slider").transform().localPosition(), sw::Vec3(20, 0, 8)), 1e-4f);
  EXPECT_LT(degreesBetween(at("/Turner").transform().localRotation(), sw::math::fromEuler({0, 90, 0})), 0.01f);
}

// Checks that the moves take time and do not jump. About halfway, the linear turn is a little over
// 45 of its 90 degrees, and the OutQuad slide, which is fast at first, has covered about three
// quarters of its 8 units. The wide limits allow for the extra frames in arrive().
TEST_F(BlockTrigger, TheBlocksMoveInThreeTenthsOfASecond) {
  arrive("Player");
  seconds(0.15f);
  const float z = at("/Slider").transform().localPosition().z;
  EXPECT_GT(z, 0.5f);
  EXPECT_LT(z, 8);
  const float turned = degreesBetween(at("/Turner").transform().localRotation(), sw::math::fromEuler({0, 0, 0}));
  EXPECT_GT(turned, 20);
  EXPECT_LT(turned, 70);
}

class BlockTriggerTags : public BlockTrigger, public ::testing::WithParamInterface<const char*> {};

TEST_P(BlockTriggerTags, AnyOtherTagChangesNothing) {
  arrive(GetParam());
  // Longer than the 0.3 s moves, so one started by mistake would be plain to see.
  seconds(0.5f);
  EXPECT_FALSE(at("/Slider").activeSelf());
  EXPECT_FALSE(at("/Sign").activeSelf());
  EXPECT_EQ(at("/Slider").transform().localPosition(), sw::Vec3(20, 0, 0));
  EXPECT_LT(degreesBetween(at("/Turner").transform().localRotation(), sw::Quat{1, 0, 0, 0}), 1e-4f);
}

// The near misses are a suffix, a prefix and a different case. A test for "contains" or one that
// ignores case would let some of them through.
INSTANTIATE_TEST_SUITE_P(NotExactlyPlayer, BlockTriggerTags,
                         ::testing::Values("Player2", "MyPlayer", "player", "Untagged"));

using BlockTriggerGaps = HazardScene;

// TargetScript and TargetRotScript are left out. The missing targets must not stop the sign from
// being shown.
TEST_F(BlockTriggerGaps, EmptyTargetsAreSkippedAndTheRestStillAct) {
  load(R"({"name": "Arrival", "components": [{"type": "BoxCollider", "size": [6, 4, 6], "isTrigger": true},
       {"type": "CubeTriggerAction", "SetActiveTarget": "/Sign"}]},
    {"name": "Sign", "active": false, "position": [40, 0, 0]})");
  frames(2);
  sw::GameObject& v = visitor("Player");
  frames(1);
  place(v, {0, 0, 0});
  frames(2);
  EXPECT_TRUE(at("/Sign").activeSelf());
}

class SameTagBothVolumes : public HazardScene {};

// Both volumes have the same size and place, so one arrival enters both. "PlayerCar" contains
// "Player" without being equal to it, which starts the helicopter but not the block. The two rules
// must not be merged.
TEST_F(SameTagBothVolumes, ContainsPlayerStartsTheHelicopterWhileTheBlockTriggerWaitsForTheExactTag) {
  load(std::string(kBlockSection) + R"(,
    {"name": "HeliVolume", "components": [{"type": "BoxCollider", "size": [6, 4, 6], "isTrigger": true},
       {"type": "HeliCopterMovement"}]},
    {"name": "Heli", "components": [{"type": "MoveHeliCopter", "HeliCopterStartPos": [0, 20, 0],
       "HeliCopterEndPos": [0, 20, 100]}]})");
  frames(2);
  sw::GameObject& v = visitor("PlayerCar");
  frames(1);
  place(v, {0, 0, 0});
  frames(2);
  ASSERT_NE(MoveHeliCopter::Instance, nullptr);
  EXPECT_TRUE(MoveHeliCopter::Instance->_IsMoveHeli);
  EXPECT_FALSE(at("/Slider").activeSelf());
  EXPECT_FALSE(at("/Sign").activeSelf());
}

class Doors : public HazardScene {
 protected:
  void SetUp() override {
    HazardScene::SetUp();
    // The doors are children of the trigger object, so their angles are measured as local
    // rotations. They stand at z = 10, away from the volume, which is only 2 deep.
    load(R"({"name": "Doorway", "components": [{"type": "BoxCollider", "size": [10, 4, 2], "isTrigger": true},
         {"type": "DoorOpenAnimation", "LeftDoor": "/Doorway/Left", "RightDoor": "/Doorway/Right"}],
       "children": [{"name": "Left", "position": [-5, 0, 10]}, {"name": "Right", "position": [5, 0, 10]}]})");
    frames(2);
  }
  // The angle from the unturned pose, without a sign: +70 and -70 look the same here. The
  // direction is checked by comparing with the full end rotation.
  float leftYaw() { return degreesBetween(at("/Doorway/Left").transform().localRotation(), sw::Quat{1, 0, 0, 0}); }
};

TEST_F(Doors, AnythingThatEntersOpensThemToPlusAndMinus140InOneSecond) {
  sw::GameObject& v = visitor("Untagged");
  frames(1);
  place(v, {0, 1, 0});
  frames(1);
  seconds(0.5f);
  // In-out sine: half the swing at half the time.
  EXPECT_NEAR(leftYaw(), 70, 4);
  // With the half second before, this passes the one second the doors need. They must then rest at
  // 140 degrees, in opposite directions.
  seconds(0.6f);
  EXPECT_LT(degreesBetween(at("/Doorway/Left").transform().localRotation(), sw::math::fromEuler({0, 140, 0})), 0.01f);
  EXPECT_LT(degreesBetween(at("/Doorway/Right").transform().localRotation(), sw::math::fromEuler({0, -140, 0})), 0.01f);
}

TEST_F(Doors, OpenAgainOnEveryEntry) {
  sw::GameObject& v = visitor("Player");
  frames(1);
  // Each round waits 1.2 s, longer than the opening takes, so no movement is left over when the
  // doors are shut by hand. The frames after the visitor leaves let the exit register, without
  // which the next placement would not be a new entry.
  for (int entry = 0; entry < 3; ++entry) {
    place(v, {0, 1, 0});
    seconds(1.2f);
    EXPECT_LT(degreesBetween(at("/Doorway/Left").transform().localRotation(), sw::math::fromEuler({0, 140, 0})), 0.01f)
        << "entry " << entry;
    // Shut them and leave, so the next entry has something to do.
    at("/Doorway/Left").transform().setLocalRotation({1, 0, 0, 0});
    at("/Doorway/Right").transform().setLocalRotation({1, 0, 0, 0});
    place(v, {0, -500, 0});
    frames(2);
  }
}

class Slabs : public HazardScene {
 protected:
  void SetUp() override {
    HazardScene::SetUp();
    // The slab hangs at y = 10 as a kinematic body without gravity. Its Touch child is centred at
    // 11.5 and covers 10.5 to 12.5, just above the slab's top at 10.25. Loose has the same trigger
    // but no parent, for the case where there is no body to release.
    load(R"({"name": "Slab", "position": [0, 10, 0],
         "components": [{"type": "Rigidbody", "isKinematic": true, "useGravity": false, "mass": 500},
                        {"type": "BoxCollider", "size": [4, 0.5, 4]}],
         "children": [{"name": "Touch", "position": [0, 1.5, 0],
           "components": [{"type": "BoxCollider", "size": [4, 2, 4], "isTrigger": true}, {"type": "ConcreteHandler"}]}]},
       {"name": "Loose", "components": [{"type": "BoxCollider", "size": [4, 2, 4], "isTrigger": true},
           {"type": "ConcreteHandler"}]})");
    frames(2);
  }
  sw::RigidBody& body() { return *at("/Slab").getComponent<sw::RigidBody>(); }
};

TEST_F(Slabs, AnyEntryReleasesTheParentsBodyAndTheSlabFalls) {
  sw::GameObject& v = visitor("Untagged");
  frames(1);
  place(v, {0, 11.5f, 0});
  frames(2);
  EXPECT_FALSE(body().isKinematic());
  EXPECT_TRUE(body().useGravity());
  seconds(0.5f);
  // Half a second of free fall at 9.8 is about 1.2 units, so the slab should be near 8.8, clearly
  // under the limit.
  EXPECT_LT(at("/Slab").transform().position().y, 9.5f);
}

TEST_F(Slabs, EveryEntryReleasesItAgain) {
  sw::GameObject& v = visitor("Player");
  frames(1);
  for (int entry = 0; entry < 2; ++entry) {
    // The position is read from Touch each time because the trigger moves with the slab.
    place(v, at("/Slab/Touch").transform().position());
    frames(2);
    EXPECT_FALSE(body().isKinematic()) << "entry " << entry;
    // Hang it up again and leave.
    body().setKinematic(true);
    body().setUseGravity(false);
    // The slab has fallen a little since its release, so it is put back at its start height once
    // it is kinematic again.
    at("/Slab").transform().setPosition({0, 10, 0});
    place(v, {0, -500, 0});
    frames(2);
  }
}

// The visitor goes to the origin, into Loose and far below Touch. The scene's only body must stay
// kinematic, which shows that Loose does not reach for a body that is not above it.
TEST_F(Slabs, AVolumeWithNoBodyAboveDoesNothing) {
  sw::GameObject& v = visitor("Player");
  frames(1);
  place(v, {0, 0, 0});
  frames(2);
  EXPECT_TRUE(body().isKinematic());
}

}  // namespace
}  // namespace hazard_test
