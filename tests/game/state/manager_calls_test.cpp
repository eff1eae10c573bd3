// Calls across subsystems by their declared constants: each resolves to what is registered, and
// a call the registry cannot resolve is reported rather than skipped in silence.
#include <ostream>
#include <gtest/gtest.h>

#include "platform/registry.h"
#include "runtime/core/log_capture.h"
#include "state/managers.h"
#include "support/game_fixture.h"

namespace {

using sw::test::EngineTest;

class ManagerCalls : public EngineTest {};

// Walks the table of declared calls and looks each name up in the registry, so that a misspelt or
// renamed member fails here instead of being skipped at run time.
TEST_F(ManagerCalls, EveryDeclaredTypeOperationAndFieldIsRegisteredOrStillToCome) {
  for (const calls::Declared& d : calls::kDeclared) {
    const std::string what = std::string(d.target->type) + (d.member ? std::string(".") + d.member : "");
    const sw::TypeInfo* t = sw::registry().find(d.target->type);
    // A subsystem marked as still to come must be absent. Once its type is registered this fails,
    // which keeps the mark from hiding unchecked members.
    if (d.target->toCome) {
      EXPECT_EQ(t, nullptr) << what << " is registered now: drop its \"still to come\" mark";
      continue;
    }
    ASSERT_NE(t, nullptr) << what << ": no such registered type";
    // An entry without a member declares the type alone, and that has just been found.
    if (!d.member) continue;
    if (d.isField) {
      EXPECT_NE(t->field(d.member), nullptr) << what << ": no such field";
    } else {
      EXPECT_NE(t->op(d.member), nullptr) << what << ": no such operation";
    }
  }
}

// The second member separates the two kinds of absence: null means the type ought to be there, a
// text names the subsystem it will come with and ends up in the log line.
constexpr managers::Target kUnknownType{"NoSuchManager", nullptr};
constexpr managers::Target kLaterType{"NoSuchManagerYet", "a later"};
constexpr managers::Op kUnknownTypeOp{&kUnknownType, "Go"};
constexpr managers::Op kLaterTypeOp{&kLaterType, "Go"};
// These two use real types, so the lookup gets past the type and fails at the member.
constexpr managers::Op kUnknownOp{&calls::SoundManager::type, "NoSuchOperation"};
constexpr managers::Field kUnknownField{&calls::InGameUIHandler::type, "NoSuchField"};

struct Unresolved {
  const char* name;
  // A plain function pointer; the lambdas in the table capture nothing and therefore convert to
  // it.
  bool (*attempt)();
  sw::LogLevel level;
  const char* line;
};
// GoogleTest finds this by argument lookup and prints the case's name instead of the struct's
// bytes.
void PrintTo(const Unresolved& c, std::ostream* os) { *os << c.name; }

// The delayed call must report at once, as no frame runs between the attempt and the check. It
// shares its line with the first case, so the memory of what was reported must not carry over from
// one test to the next.
const Unresolved kUnresolved[] = {
    {"UnknownType", [] { return managers::call(kUnknownTypeOp); }, sw::LogLevel::Warning,
     "managers: NoSuchManager is not a registered type"},
    {"UnknownTypeDelayed", [] { return managers::invoke(kUnknownTypeOp, 1.0f); }, sw::LogLevel::Warning,
     "managers: NoSuchManager is not a registered type"},
    {"UnknownOperation", [] { return managers::call(kUnknownOp); }, sw::LogLevel::Warning,
     "managers: SoundManager has no operation NoSuchOperation"},
    {"UnknownField", [] { return managers::setField(kUnknownField, true); }, sw::LogLevel::Warning,
     "managers: InGameUIHandler has no field NoSuchField"},
    {"SubsystemToCome", [] { return managers::call(kLaterTypeOp); }, sw::LogLevel::Info,
     "managers: NoSuchManagerYet belongs to the a later subsystem, not in this build"},
};

class UnresolvedCall : public EngineTest, public ::testing::WithParamInterface<Unresolved> {};

TEST_P(UnresolvedCall, IsSkippedAndReportedOnce) {
  const Unresolved& c = GetParam();
  const std::size_t from = sw::rt::logRecordCount();
  EXPECT_FALSE(c.attempt());
  // The second attempt must fail just like the first, but without adding another line.
  EXPECT_FALSE(c.attempt());
  std::size_t lines = 0, warnings = 0;
  for (const auto& r : sw::rt::logRecordsSince(from)) {
    // Text and level must both match, so the right message at the wrong level does not count.
    if (r.message.find(c.line) != std::string::npos && r.level == c.level) ++lines;
    if (r.level == sw::LogLevel::Warning) ++warnings;
  }
  EXPECT_EQ(lines, 1u) << "reported once, not at every call";
  if (c.level != sw::LogLevel::Warning) {
    EXPECT_EQ(warnings, 0u) << "a subsystem still to come is no fault";
  }
}

// Turns the case name into the test's suffix, so names must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Cases, UnresolvedCall, ::testing::ValuesIn(kUnresolved),
                         [](const ::testing::TestParamInfo<Unresolved>& i) { return std::string(i.param.name); });

// The type is registered but no scene has brought an instance. That is a normal state, so the
// calls return false and null without a warning.
TEST_F(ManagerCalls, AnAbsentManagerOfAKnownTypeIsSkippedQuietly) {
  const std::size_t from = sw::rt::logRecordCount();
  EXPECT_FALSE(managers::call(calls::InGameUIHandler::InGameEnable));
  EXPECT_EQ(managers::objectField(calls::InGameUIHandler::Revive), nullptr);
  for (const auto& r : sw::rt::logRecordsSince(from)) EXPECT_NE(r.level, sw::LogLevel::Warning) << r.message;
}

}  // namespace
