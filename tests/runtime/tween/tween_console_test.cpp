// The tween library's console addresses, read the way session scripts read them.
#include <gtest/gtest.h>

#include "runtime/core/console.h"
#include "runtime/tween/tween_console.h"
#include "tween_world.h"

namespace tween_test {
namespace {

TEST_F(TweenWorld, ConsoleReadsTheTweenCountAndWhetherAnObjectTweens) {
  sw::rt::registerTweenConsole();
  sw::rt::Console console(world);
  sw::GameObject* o = object("Popup");
  receiverOn(o);
  sw::Tween::scaleTo(*o, sw::Vec3(2), 0.5f);
  sw::Tween::value(*o, 0.f, 1.f, 1.f);

  std::string error;
  EXPECT_EQ(console.read("Tween.count", error), std::optional<sw::Value>(2)) << error;
  EXPECT_EQ(console.read("TweenTestReceiver.tweening", error), std::optional<sw::Value>(true)) << error;
  EXPECT_EQ(console.execute("expect Tween.count 2").code, sw::rt::CommandResult::Ok);

  world.runFrames(60);
  EXPECT_EQ(console.read("Tween.count", error), std::optional<sw::Value>(0)) << error;
  EXPECT_EQ(console.read("TweenTestReceiver.tweening", error), std::optional<sw::Value>(false)) << error;
}

}  // namespace
}  // namespace tween_test
