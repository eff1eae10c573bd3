// A level completion on a store that fails: whichever write of the payout fails, the file keeps
// the progress from before the level, the failure is reported, and the game goes on in memory.
#include <gtest/gtest.h>

#include <ostream>

#include "platform/scene.h"
#include "reliability/fault_vfs.h"
#include "runtime/prefs/sqlite_pref_backend.h"
#include "state/static_variables.h"
#include "support/game_fixture.h"

namespace sw {
namespace {

using test::FaultKind;
using test::FaultOp;
using test::FaultVfs;
using Values = std::vector<std::pair<std::string, PrefValue>>;

constexpr const char* kDecline = "/OurCanvas/DoubleRewardOffer/Panel/NoThanks";

class LevelCompletionFaults : public test::EngineTest {
 protected:
  void SetUp() override {
    prefsOptions_.vfs = FaultVfs::kName;
    prefsOptions_.checkpointInterval = std::chrono::milliseconds(0);
    prefsOptions_.checkpointAfterPages = 1 << 30;
    EngineTest::SetUp();
  }
  // The engine closes its store before the VFS goes.
  void TearDown() override {
    vfs_.disarm();
    stop();
  }

  // A fresh profile with level 3 finished and its double-reward offer open.
  void finishLevel3() {
    stop();
    for (const auto& entry : std::filesystem::directory_iterator(profile_.path()))
      std::filesystem::remove_all(entry.path());
    start();
    run("prefs set introdone 1\nprefs set Help 1\nprefs set TotalCoins 400\nprefs set UnlockedLevels 3\n"
        "launch\nlevel 3\nvehicle to LC_Trigger\nframes 3\nwait 1.1");
    GameObject* offer = GameObject::findPath("/OurCanvas/DoubleRewardOffer");
    ASSERT_TRUE(offer != nullptr && offer->activeSelf()) << "the offer is open";
  }

  // Declines the offer: the level pays, unlocks and is stamped.
  void takePayout() { run(std::string("press ") + kDecline + "\nframes 30"); }

  Values onDisk() {
    stop();
    rt::SqlitePrefBackend store(profile_.file("prefs.db"));
    return store.all();
  }

  FaultVfs vfs_;
};

TEST_F(LevelCompletionFaults, EveryWriteOfThePayoutFailingKeepsTheOldProgressAndIsReported) {
  finishLevel3();
  vfs_.resetCounts();
  takePayout();
  const int writes = vfs_.count(FaultOp::Write);
  ASSERT_GT(writes, 0);
  EXPECT_EQ(StaticVariables::_iTotalCoins(), 900);
  const Values paid = onDisk();

  for (FaultKind kind : {FaultKind::NoSpace, FaultKind::IoError}) {
    for (int n = 1; n <= writes; ++n) {
      SCOPED_TRACE(std::string(kind == FaultKind::NoSpace ? "ENOSPC" : "EIO") + " at write " + std::to_string(n) +
                   " of " + std::to_string(writes));
      finishLevel3();
      const Values before = engine().prefs().all();
      vfs_.arm(FaultOp::Write, n, kind);
      takePayout();
      vfs_.disarm();
      ASSERT_TRUE(vfs_.fired());
      EXPECT_FALSE(engine().prefs().writeFailure().empty());
      EXPECT_TRUE(test::logged(LogLevel::Error, "progress could not be saved", logStart_));
      // The run goes on in memory as if the write had worked.
      EXPECT_EQ(StaticVariables::_iTotalCoins(), 900);
      EXPECT_EQ(StaticVariables::_iUnlockedLevels(), 4);
      EXPECT_EQ(StaticVariables::levelsString()[3], '1');
      EXPECT_EQ(onDisk(), before) << "the file holds all of the level's writes or none";
    }
  }
  EXPECT_NE(paid, Values{}) << "the fault-free payout was saved";
}

}  // namespace
}  // namespace sw
