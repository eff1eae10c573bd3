// The console: addresses in the game's vocabulary, typed literals, exit codes and messages.
#include <ostream>
#include <gtest/gtest.h>

#include "probe.h"
#include "runtime/core/app_services.h"
#include "runtime/core/scene_manager_impl.h"
#include "support/runtime_fixture.h"

namespace sw::test {
namespace {

struct Holder {
  static inline int counter = 3;
  static void describe(TypeBuilder<Holder>& t) {
    t.staticField("counter", &Holder::counter);
    t.staticOp("Bump", Arg::Kind::Int, [](const Arg& a) { counter += a.i; });
  }
};

class ConsoleTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    registerProbeTypes();
    registry().addStatic<Holder>("Holder");
    Holder::counter = 3;
    world().scenes().setSource("Scn_Menu", R"({"objects": [
      {"name": "A", "components": [{"type": "Probe", "label": "first", "value": 5, "target": "/B",
                                    "targets": ["/A", "/B"]}]},
      {"name": "B", "active": false, "components": [{"type": "Probe", "label": "second"}]}]})");
    world().scenes().loadNow(1);
  }
  int script(const std::string& text, std::string& out) { return engine().console().runScript(text, "t.sw", out); }
};

TEST_F(ConsoleTest, ReadsFieldsEntriesPropertiesAndStatics) {
  run(R"(
expect Probe.value 5
expect Probe.label "first"
expect Probe.target.name "B"
expect Probe.target.active false
expect Probe.targets[1].name "B"
expect Probe.active true
expect Probe.name "A"
expect Holder.counter 3
call Holder.Bump 4
expect Holder.counter 7
set Probe.value 9
expect Probe.value 9
set Probe.target.active true
expect Probe.target.active true
set Probe.targets[0] none
expect Probe.targets[0] none
call Probe.PingString "two words"
expect Scene.name "Scn_Menu"
)");
  EXPECT_EQ(trace().back(), "first.PingString two words");
}

struct ScriptCase {
  const char* text;
  int code;
  const char* message;
};
void PrintTo(const ScriptCase& c, std::ostream* os) { *os << c.message; }


class ConsoleErrors : public ConsoleTest, public ::testing::WithParamInterface<ScriptCase> {};

TEST_P(ConsoleErrors, ExitCodeAndOneLineNamingTheScriptLine) {
  std::string out;
  EXPECT_EQ(script(GetParam().text, out), GetParam().code);
  EXPECT_NE(out.find(GetParam().message), std::string::npos) << out;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ConsoleErrors,
    ::testing::Values(
        ScriptCase{"# comment\n\nexpect Probe.value 6\n", 1, "t.sw:3: expect Probe.value: expected 6, got 5"},
        ScriptCase{"expect Probe.label \"x\"", 1, "expected \"x\", got \"first\""},
        ScriptCase{"expect Nope.value 1", 2, "t.sw:1: expect Nope.value: no type Nope"},
        ScriptCase{"expect Probe.nothing 1", 2, "Probe has no field nothing"},
        ScriptCase{"expect Probe.targets[7] none", 2, "has no entry 7"},
        ScriptCase{"expect pref TotalCoins 5", 1, "expect pref TotalCoins: expected 5, got none"},
        ScriptCase{"expect log error \"never logged\"", 1, "no such line"},
        ScriptCase{"frobnicate", 2, "unknown command frobnicate"},
        ScriptCase{"call Probe.Missing", 2, "Probe has no operation Missing"}));

TEST_F(ConsoleTest, FloatsCompareWithinATolerance) {
  run("set Probe.speed 0.30000\nexpect Probe.speed 0.30004\n");
  std::string out;
  EXPECT_EQ(script("expect Probe.speed 0.3002\n", out), 1);
}

TEST_F(ConsoleTest, PrefsAndClockWorkBeforeAnySceneAndLogIsSearchable) {
  run(R"(
prefs set Coins 10
prefs set Rate 0.5
prefs set Who "a b"
expect pref Coins 10
expect pref Rate 0.5
expect pref Who "a b"
clock set 2026-12-23T10:00:00
clock advance 36
set Time.timeScale -1
expect Time.timeScale 1
expect log warning "time scale -1 ignored"
)");
  EXPECT_EQ(engine().clock().now().toString(), "2026-12-24 22:00:00");
}

TEST_F(ConsoleTest, AHugeTimeScaleStillLetsAFrameReturn) {
  // The fixed steps owed by such a frame once made `frames 1` run for hours.
  run(R"(
set Time.timeScale 1e8
expect Time.timeScale 100
frames 1
expect log warning "above the maximum"
)");
  EXPECT_EQ(world().lastFixedSteps(), rt::World::kMaxFixedStepsPerFrame);
}

}  // namespace
}  // namespace sw::test
