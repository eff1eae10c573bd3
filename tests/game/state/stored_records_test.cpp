// Damaged completion records and coin sums at the bounds of the money type, on a real profile.
#include <gtest/gtest.h>

#include <limits>
#include <ostream>

#include "platform/prefs.h"
#include "state/levels_stamp.h"
#include "state/static_variables.h"
#include "support/game_fixture.h"

namespace {

using S = StaticVariables;
constexpr int kMax = std::numeric_limits<int>::max();
constexpr int kMin = std::numeric_limits<int>::min();

std::string record(std::initializer_list<int> completed) {
  std::string r = "9" + std::string(100, '0');
  for (int n : completed) r[static_cast<std::size_t>(n)] = '1';
  return r;
}

struct DamagedRecord {
  const char* name;
  std::string stored;
  std::string readAs;  // what the game reads
};
void PrintTo(const DamagedRecord& c, std::ostream* os) { *os << c.name; }

class DamagedRecords : public sw::test::EngineTest, public ::testing::WithParamInterface<DamagedRecord> {};

// The game marks a level and the program reports the record: whatever the store held, the record
// written back is 101 ASCII characters, and the levels it still marked stay marked.
TEST_P(DamagedRecords, ReadRepairedAndWrittenBackInShape) {
  const DamagedRecord& c = GetParam();
  sw::Prefs::setString("LevelsStamp", c.stored);
  start();  // a new process reads the record from the store
  EXPECT_EQ(levels_stamp::stored(), c.readAs);
  EXPECT_TRUE(sw::test::logged(sw::LogLevel::Warning, "completion record under 'LevelsStamp' is damaged", logStart_));
  S::markLevelCompleted(5);
  std::string expected = c.readAs;
  expected[5] = '1';
  EXPECT_EQ(sw::Prefs::getString("LevelsStamp"), expected);
  EXPECT_TRUE(levels_stamp::isValid(sw::Prefs::getString("LevelsStamp")));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedRecords,
    ::testing::Values(
        // A two-byte character before level 5: marking used to split it, and the report threw.
        DamagedRecord{"non-ASCII", "9110\xc3\xa9" + std::string(95, '0'), record({1, 2})},
        DamagedRecord{"invalid UTF-8", "9\xff\xfe" "1" + std::string(97, '0'), record({3})},
        DamagedRecord{"cut short", "9101", record({1, 3})},
        DamagedRecord{"too long", record({2}) + "1111", record({2})},
        DamagedRecord{"wrong marker", "8" + record({4}).substr(1), record({4})},
        DamagedRecord{"other digits", "9" + std::string(100, '7'), record({})},
        DamagedRecord{"empty", "", record({})}));

class Coins : public sw::test::EngineTest {};

TEST_F(Coins, SumsStopAtTheBoundsOfTheMoneyType) {
  struct Case {
    int balance, amount, after;
  };
  for (Case c : {Case{kMax - 50, 100, kMax}, {kMax, kMax, kMax}, {kMax, -kMax, 0}, {1, kMin + 1, kMin + 2}, {-250, kMin, kMin}}) {
    S::_iTotalCoins(c.balance);
    S::addCoins(c.amount);
    EXPECT_EQ(S::_iTotalCoins(), c.after) << c.balance << " + " << c.amount;
  }
  EXPECT_TRUE(sw::test::logged(sw::LogLevel::Warning, "stops at 2147483647", logStart_));
  expectedBrokenCoinRules = 2;  // the last two cases spend below zero, and say so
}

TEST_F(Coins, ASpendIsRefusedWhenTheBalanceDoesNotCoverIt) {
  struct Case {
    int balance, price;
    bool paid;
    int after;
  };
  for (Case c : {Case{500, 500, true, 0}, {499, 500, false, 499}, {0, 1, false, 0}, {100, -kMax, false, 100},
                 {kMax, kMax, true, 0}}) {
    S::_iTotalCoins(c.balance);
    EXPECT_EQ(S::spendCoins(c.price), c.paid) << c.balance << " - " << c.price;
    EXPECT_EQ(S::_iTotalCoins(), c.after);
  }
}

}  // namespace
