/*
 * Drives a vehicle along a flat deck and reads back the pitch and volume that end up on an
 * AudioSource attached to the same object. The bounds go into setEngineSound as lowest pitch,
 * highest pitch, lowest volume, highest volume. The cases cover the ranges while driving, silence
 * and restart through the setters alone, and the values kept once the source is gone.
 */
#include "platform/audio.h"
#include "vehicle_fixture.h"

namespace sw::test {
namespace {

class EngineSoundTest : public VehicleTest {
 protected:
  EngineSoundTest() {
    deck(400);
    car = vehicle({0, 0.3f, 5});
    source = car->gameObject()->addComponent<AudioSource>();
    source->setClip("engine");
    source->setPlayOnAwake(false);
  }
  VehicleController* car;
  AudioSource* source;
};

TEST_F(EngineSoundTest, PitchAndVolumeFollowTheEngineBetweenTheirBounds) {
  car->setEngineSound(0.5f, 1.5f, 0.05f, 0.2f);
  world.runSeconds(0.5f);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_TRUE(source->loop());
  // Idling: the bottom of the range (the revs idle at a fifth).
  EXPECT_NEAR(source->pitch(), 0.5f + 0.2f * 1.0f, 0.02f);
  // At a fifth of the revs the pitch is 0.5 + 0.2 * 1.0 = 0.7 and the volume 0.05 + 0.2 * 0.15 =
  // 0.08.
  EXPECT_NEAR(source->volume(), 0.05f + 0.2f * 0.15f, 0.01f);
  car->setInput(DriveSource::Script, {1, 0, 0});
  // Both start outside the pitch range, so the first sample replaces them.
  float lowest = 10, highest = 0;
  for (int i = 0; i < 600; ++i) {
    world.step();
    lowest = std::min(lowest, source->pitch());
    highest = std::max(highest, source->pitch());
    ASSERT_GE(source->pitch(), 0.5f);
    ASSERT_LE(source->pitch(), 1.5f);
    ASSERT_GE(source->volume(), 0.05f - 1e-6f);
    ASSERT_LE(source->volume(), 0.2f + 1e-6f);
  }
  // Through the gears the revs climb to the top and drop back.
  EXPECT_GT(highest, 1.4f);
  EXPECT_LT(lowest, 0.8f);
  EXPECT_EQ(car->enginePitch(), source->pitch());
  EXPECT_EQ(car->engineVolume(), source->volume());
}

TEST_F(EngineSoundTest, AllZeroSilencesAtOnceEvenWhilePaused) {
  car->setEngineSound(0.5f, 1.5f, 0.05f, 0.2f);
  world.runSeconds(0.5f);
  ASSERT_TRUE(source->isPlaying());
  world.setTimeScale(0);
  // No step runs between this call and the checks, so the setter itself has to stop the source.
  car->setEngineSound(0, 0, 0, 0);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(source->volume(), 0);
  EXPECT_EQ(car->engineVolume(), 0);
  world.setTimeScale(1);
  // The maxima go up before the minima, so no minimum passes its maximum on the way. Again no step
  // follows: the setters alone must restart the sound.
  car->setMaxEngineSoundVolume(0.2f);
  car->setMaxEngineSoundPitch(1.5f);
  car->setMinEngineSoundPitch(0.5f);
  car->setMinEngineSoundVolume(0.05f);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_GT(source->volume(), 0);
}

TEST_F(EngineSoundTest, WithoutASourceTheValuesAreStillKept) {
  Component::destroy(source);
  world.step();
  car->setEngineSound(1, 2, 0.1f, 0.3f);
  EXPECT_EQ(car->engineSound(), nullptr);
  // Idling again at a fifth: 1 + 0.2 * 1 = 1.2, and 0.1 + 0.2 * 0.2 = 0.14 for the volume.
  EXPECT_NEAR(car->enginePitch(), 1.2f, 0.01f);
  EXPECT_NEAR(car->engineVolume(), 0.14f, 0.01f);
}

}  // namespace
}  // namespace sw::test
