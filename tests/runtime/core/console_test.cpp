// The console: addresses in the game's vocabulary, typed literals, exit codes and messages.
#include <cstdint>
#include <ostream>
#include <gtest/gtest.h>

#include "platform/time.h"
#include "probe.h"
#include "runtime/core/app_services.h"
#include "runtime/core/scene_manager_impl.h"
#include "support/runtime_fixture.h"

namespace sw::test {
namespace {

// Holds no instance state, so the console can reach it only through the type name, as in
// Holder.counter. The values are static and outlive a test, which is why the fixture's SetUp puts
// them back.
struct Holder {
  static inline int counter = 3;
  static inline float scale = 1;
  static inline Vec3 placed{};
  static void describe(TypeBuilder<Holder>& t) {
    t.staticField("counter", &Holder::counter);
    // The declared kind decides how the console converts the written words. Words that do not fit
    // are refused before the lambda runs, so a.i can be read without a check here.
    t.staticOp("Bump", Arg::Kind::Int, [](const Arg& a) { counter += a.i; });
    t.staticOp("Scale", Arg::Kind::Float, [](const Arg& a) { scale = a.f; });
    // A vector can be written as three words (1 2.5 -3) or as one word (4,5,6). Two words, or a
    // word that is not a number, are refused.
    t.staticOp("Place", Arg::Kind::Vec3, [](const Arg& a) { placed = a.v; });
  }
};

class ConsoleTest : public RuntimeEngineTest {
 protected:
  // The base SetUp comes first because registry(), world() and engine() are used after it. The
  // types are registered before the scene is loaded because the scene text names its components by
  // the type name Probe.
  void SetUp() override {
    RuntimeEngineTest::SetUp();
    registerProbeTypes();
    registry().addStatic<Holder>("Holder");
    // Without this reset, a test that bumps the counter by 4 would leave 7 for the next test in
    // the same process, which expects 3.
    Holder::counter = 3;
    Holder::scale = 1;
    Holder::placed = {};
    // A points at B although B comes later in the text. B is inactive, so the address Probe means
    // A's component. The targets list has two entries, which makes index 7 a missing one in the
    // error cases.
    world().scenes().setSource("Scn_Menu", R"({"objects": [
      {"name": "A", "components": [{"type": "Probe", "label": "first", "value": 5, "target": "/B",
                                    "targets": ["/A", "/B"]}]},
      {"name": "B", "active": false, "components": [{"type": "Probe", "label": "second"}]}]})");
    world().scenes().loadNow(1);
  }
  // Returns the exit code and leaves the output in out, for scripts that are expected to fail. The
  // name t.sw is the prefix the messages carry, as in "t.sw:3:".
  int script(const std::string& text, std::string& out) { return engine().console().runScript(text, "t.sw", out); }
};

TEST_F(ConsoleTest, ReadsFieldsEntriesPropertiesAndStatics) {
  // The lines share one state and run in order: counter starts at 3, Bump adds 4, and the next
  // line expects 7. Probe.target.active goes through the reference and switches B on. Probe still
  // means A afterwards, because A was created first.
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
  // A trace entry starts with the label of the probe that was called, so this shows both that A
  // received the call and that the quoted words arrived as one argument without their quotes.
  EXPECT_EQ(trace().back(), "first.PingString two words");
}

// One script and its outcome. Code 1 means an expectation was read but not met; code 2 means a
// line could not be carried out as written. The message need only be a part of the output.
struct ScriptCase {
  const char* text;
  int code;
  const char* message;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ScriptCase. Without it a failing case would be shown as raw bytes, which here are only pointers
// and a number.
void PrintTo(const ScriptCase& c, std::ostream* os) { *os << c.message; }


// Building on ConsoleTest gives each case a freshly loaded scene, so a case that sets something
// before it fails does not disturb the values another case expects.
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
        ScriptCase{"call Probe.Missing", 2, "Probe has no operation Missing"},
        // A line that does not parse is malformed, never compared as written.
        ScriptCase{"expect Probe.label \"first", 2, "t.sw:1: a quote is not closed"},
        ScriptCase{"expect Probe.targets[-1] none", 2, "bad index in targets[-1]"},
        ScriptCase{"expect Probe.value", 2, "t.sw:1: usage: expect ADDRESS VALUE"},
        ScriptCase{"get Probe.value Probe.label", 2, "usage: get ADDRESS"},
        ScriptCase{"prefs frob X", 2, "usage: prefs delete KEY | prefs get KEY | prefs set KEY VALUE"},
        // Counts that do not fit: refused, not run as some other number of frames.
        ScriptCase{"frames -1", 2, "frames -1: N must be a whole number from 0 to 10000000"},
        ScriptCase{"frames 10000001", 2, "from 0 to 10000000"},
        ScriptCase{"frames 99999999999", 2, "from 0 to 10000000"},
        ScriptCase{"wait -0.5", 2, "wait -0.5: SECONDS must be a number of at least 0"},
        ScriptCase{"wait nan", 2, "SECONDS must be a number"},
        ScriptCase{"wait 4e7", 2, "more than the 10000000 one line may run"},
        ScriptCase{"set Time.timeScale 0.01\nwait 2000", 2, "t.sw:2: wait 2000: that is 12000000"},
        // Arguments of an operation must fit what it takes.
        ScriptCase{"call Holder.Bump", 2, "call Holder.Bump: it takes an integer, got 0 word(s)"},
        ScriptCase{"call Holder.Bump 1 2", 2, "it takes an integer, got 2 word(s)"},
        ScriptCase{"call Holder.Bump \"x\"", 2, "it takes an integer, argument 1 (\"x\") is not an integer"},
        ScriptCase{"call Probe.Mix a 1 2", 2,
                   "call Probe.Mix: it takes 4 arguments (a string, an integer, a number, an integer), got 3 word(s)"},
        ScriptCase{"call Probe.Mix a b 2 true", 2, "argument 2 (b) is not an integer"},
        ScriptCase{"set Probe.side Up", 2, "set Probe.side: Up is not a value of Probe.side"},
        ScriptCase{"get /A/Nowhere.name", 2, "get /A/Nowhere.name: no object /A/Nowhere"},
        ScriptCase{"get /A", 2, "a path address is /Path/To/Object.property"},
        ScriptCase{"get /A.nothing", 2, "no property .nothing"},
        ScriptCase{"expect /A.name \"B\"", 1, "expect /A.name: expected \"B\", got \"A\""},
        ScriptCase{"call Probe.Ping 5", 2, "call Probe.Ping: it takes no argument, got 1 word(s)"},
        ScriptCase{"call Holder.Place 1 2", 2, "it takes a vector"},
        ScriptCase{"call Holder.Place 1 two 3", 2, "it takes a vector"},
        ScriptCase{"call Holder.", 2, "usage: call Type.Operation [ARG...]"}));

TEST_F(ConsoleTest, CountsThatDoNotFitRunNoFrames) {
  std::string out;
  // The refused counts must leave this number unchanged, which shows they are checked before the
  // first frame and not after a partial run. The valid "frames 3" below proves that the counter
  // does move.
  const int before = static_cast<int>(Time::frameCount());
  EXPECT_EQ(script("wait 4e7\n", out), 2);
  EXPECT_EQ(script("frames -5\n", out), 2);
  EXPECT_EQ(static_cast<int>(Time::frameCount()), before);
  run("frames 3");
  EXPECT_EQ(static_cast<int>(Time::frameCount()), before + 3);
}

// Enum fields by name: the name is compared and replaced by its number, first to last entry.
TEST_F(ConsoleTest, EnumFieldsAreSetByName) {
  for (const char* name : {"Left", "None", "Right"}) {
    run(std::string("set Probe.side ") + name + "\nexpect Probe.side " + name);
  }
  // The number is accepted as well as the name: 1 is stored and reads back as Left.
  run("set Probe.side 1\nexpect Probe.side Left");
}

TEST_F(ConsoleTest, OperationsOfSeveralArgumentsConvertEachAsAFieldOfItsType) {
  // The same word converts differently by position. In the second call 12 stays text for the
  // string, 3 becomes 3.000000 for the number, and 0 becomes false for the last argument.
  run("call Probe.Mix \"two words\" 7 0.5 true\ncall Probe.Mix 12 -1 3 0");
  // Must stop the test when it fails: with fewer than two entries the unsigned size() - 2 below
  // would wrap round and index far outside the vector.
  ASSERT_GE(trace().size(), 2u);
  EXPECT_EQ(trace()[trace().size() - 2], "first.Mix two words 7 0.500000 true");
  EXPECT_EQ(trace().back(), "first.Mix 12 -1 3.000000 false");
  run("call Probe.Aim /B 2\ncall Probe.Aim /Nowhere 0");
  EXPECT_EQ(trace()[trace().size() - 2], "first.Aim B 2") << "an object is given by its path";
  // A path with no object is not an error when it is an argument: the operation runs and receives
  // no object. As an address, such a path is refused with code 2.
  EXPECT_EQ(trace().back(), "first.Aim nothing 0");
  // A binding that calls by name with one argument reaches an operation of several as a warning.
  const std::size_t from = rt::logRecordCount();
  const std::size_t traced = trace().size();
  // The result is true although the operation does not run, so it cannot be taken as proof of a
  // call. The unchanged trace and the logged warning are what show it.
  EXPECT_TRUE(callOperation(*GameObject::findPath("/A")->getComponent<Probe>(), "Mix", Arg::ofInt(1)));
  EXPECT_EQ(trace().size(), traced) << "not called with made-up arguments";
  EXPECT_TRUE(logged(LogLevel::Warning, "Mix takes 4 arguments", from));
}

TEST_F(ConsoleTest, PathAddressesReadAndWriteAnObjectsProperties) {
  // A path reaches B while it is inactive, which the type address Probe would not do here. The
  // last line reads the change back through A's reference, so both routes lead to the same object.
  run("get /A.name\nexpect /B.active false\nset /B.active true\nexpect /B.active true\nexpect Probe.target.active true");
  EXPECT_TRUE(GameObject::findPath("/B")->activeSelf());
}

TEST_F(ConsoleTest, QuotedStringsTakeEscapes) {
  // The raw literal hands the backslashes to the console untouched, so it is the console and not
  // the C++ compiler that turns them into a line break, quotes and a backslash.
  run(R"(call Probe.PingString "line one\nline \"two\" \\ end")");
  EXPECT_EQ(trace().back(), "first.PingString line one\nline \"two\" \\ end");
  run(R"(set Probe.label "a\tb\q")");
  EXPECT_EQ(GameObject::findPath("/A")->getComponent<Probe>()->label, "a\tb\\q") << "an unknown escape stands as written";
}

TEST_F(ConsoleTest, CallPassesItsArgumentsAsTheOperationTakesThem) {
  // Conversions that are allowed: a whole number for a float, an unquoted number for a string, and
  // true for an integer, which arrives as 1.
  run(R"(
call Holder.Place 1 2.5 -3
call Holder.Scale 2
call Probe.PingString 12
call Probe.PingInt true
)");
  EXPECT_EQ(Holder::placed, Vec3(1, 2.5f, -3));
  EXPECT_EQ(Holder::scale, 2.0f);
  EXPECT_EQ(trace()[trace().size() - 2], "first.PingString 12") << "a number is the text written";
  EXPECT_EQ(trace().back(), "first.PingInt 1");
  run("call Holder.Place (4,5,6)");
  EXPECT_EQ(Holder::placed, Vec3(4, 5, 6));
}

// A type's address means the instance a player would: the first created that is active in the
// hierarchy (templates and parked copies come first in the scene), else the first created.
TEST_F(ConsoleTest, TypeAddressesReadTheFirstActiveInstanceElseTheFirstCreated) {
  // Replaces the source under the same name, so it must come before the reload. Inner is active
  // itself but sits under an inactive parent, so a check of its own flag alone would wrongly pick
  // "parked" over "live".
  world().scenes().setSource("Scn_Menu", R"({"objects": [
    {"name": "Template", "active": false, "components": [{"type": "Probe", "label": "template"}]},
    {"name": "Parked", "active": false, "children": [{"name": "Inner", "components": [{"type": "Probe", "label": "parked"}]}]},
    {"name": "Live", "components": [{"type": "Probe", "label": "live"}]},
    {"name": "Later", "components": [{"type": "Probe", "label": "later"}]}]})");
  world().scenes().loadNow(1);
  run("expect Probe.label \"live\"\nexpect Probe.name \"Live\"\ncall Probe.Ping");
  EXPECT_EQ(trace().back(), "live.Ping");
  run("set Probe.value 4");
  EXPECT_EQ(GameObject::findPath("/Live")->getComponent<Probe>()->value, 4);
  GameObject::findPath("/Later")->setActive(false);
  GameObject::findPath("/Live")->setActive(false);
  // No probe is active in the hierarchy now, so the choice falls back to the first created,
  // Template.
  run("expect Probe.label \"template\"");
  // Switching the parent on makes Inner the only active probe, and it wins over Template although
  // Template was created earlier.
  GameObject::findPath("/Parked")->setActive(true);
  run("expect Probe.label \"parked\"");
  Component::destroy(GameObject::findPath("/Parked"));  // requested: no longer live, though still there
  run("expect Probe.label \"template\"");
}

TEST_F(ConsoleTest, AbsenceOfALogLine) {
  // The level is part of the search: the ignored scale is logged as a warning, so looking for the
  // same text among the errors finds nothing.
  run("expect no log warning \"time scale\"\nset Time.timeScale -1\nexpect no log error \"time scale\"");
  auto r = command("expect no log warning \"time scale -1\"");
  EXPECT_EQ(r.code, rt::CommandResult::Unmet);
  EXPECT_NE(r.message.find("logged \"time scale -1 ignored"), std::string::npos) << r.message;
  // An unknown level is Unresolved rather than Unmet, so a misspelt level cannot pass as the
  // absence of a line.
  EXPECT_EQ(command("expect no log loud \"x\"").code, rt::CommandResult::Unresolved);
}

// A usage text and the argument counts that must follow from it.
struct ShapeCase {
  const char* args;
  std::size_t min, max;
};
void PrintTo(const ShapeCase& c, std::ostream* os) { *os << '"' << c.args << '"'; }

class CommandShapes : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(CommandShapes, GiveTheArgumentCountsTheConsoleChecks) {
  // Only the usage text is filled in, so the counts can come from nowhere else. Changing a
  // command's usage text therefore changes what the console accepts.
  rt::ConsoleCommand row{"x", GetParam().args, "", {}};
  EXPECT_EQ(row.minArgs(), GetParam().min);
  EXPECT_EQ(row.maxArgs(), GetParam().max);
}

// Each word outside brackets is required and each word inside is optional: NAME [PARAM VALUE]
// gives 1 to 3. Alternatives joined by a bar are one word, and a trailing ... lifts the upper
// bound to SIZE_MAX.
INSTANTIATE_TEST_SUITE_P(Cases, CommandShapes,
                         ::testing::Values(ShapeCase{"", 0, 0}, ShapeCase{"N", 1, 1},
                                           ShapeCase{"ID X Y PHASE", 4, 4}, ShapeCase{"on|off", 1, 1},
                                           ShapeCase{"NAME [PARAM VALUE]", 1, 3},
                                           ShapeCase{"NAME_OR_TAG [INDEX]", 1, 2},
                                           ShapeCase{"Type.Operation [ARG...]", 1, SIZE_MAX}));

TEST_F(ConsoleTest, FloatsCompareWithinATolerance) {
  // The two scripts bracket the tolerance: a difference of 0.00004 passes, while 0.0002 is an
  // unmet expectation with code 1.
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
  // The clock advances in hours: 10:00 on the 23rd plus 36 hours is 22:00 on the 24th.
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
  // The scale is held at 100, so one frame of 1/60 s owes about 1.67 s, some 83 steps of 0.02 s.
  // Reaching exactly the cap shows that the rest were not run.
  EXPECT_EQ(world().lastFixedSteps(), rt::World::kMaxFixedStepsPerFrame);
}

}  // namespace
}  // namespace sw::test
