// Power cuts at random moments of a campaign: the disk is frozen at a random write, sync,
// truncate or delete (each write since a file's last sync kept or lost at random), the frozen
// disk is opened as the next run would, and every level reported complete before the cut must
// be complete there, paid and unlocked, with the store whole.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

#include "platform/prefs.h"
#include "platform/services.h"
#include "reliability/power_cut_vfs.h"
#include "runtime/prefs/sqlite_pref_backend.h"
#include "support/runtime_fixture.h"

namespace sw {
namespace {

namespace fs = std::filesystem;
using rt::SqlitePrefBackend;
using test::PowerCutVfs;

constexpr int kLevels = 30;
constexpr int kCoinsPerLevel = 100;

int rounds() {
  const char* text = std::getenv("STUNTWAY_POWER_CUTS");
  return text != nullptr ? std::max(1, std::atoi(text)) : 250;
}

// One campaign as the game saves it: between levels a few lazy writes (the selected level, the
// menu page), then each completion's stamp, payout and unlock in one synced batch. `reported`
// is the last level whose save returned: what the timeline would show as done.
void playCampaign(const std::string& path, const rt::SqlitePrefOptions& options, std::atomic<int>& reported,
                  std::mt19937& random) {
  SqlitePrefBackend store(path, options);
  ASSERT_TRUE(store.persistent()) << store.openFailure();
  Services::setPrefs(&store);
  std::string stamp = "9" + std::string(kLevels, '0');
  for (int level = 1; level <= kLevels; ++level) {
    Prefs::setInt("SelectedLevel", level);
    Prefs::setString("HomeOrGarage", random() % 2 ? "Home" : "Garage");
    {
      Prefs::Batch milestone(PrefDurability::Synced);
      stamp[static_cast<std::size_t>(level)] = '1';
      Prefs::setString("LevelsStamp", stamp);
      Prefs::setInt("TotalCoins", level * kCoinsPerLevel);
      Prefs::setInt("UnlockedLevels", level + 1);
    }
    if (!store.writeFailure().empty()) break;
    reported.store(level);
  }
  Services::setPrefs(nullptr);
}

void writeImage(const PowerCutVfs::DiskImage& image, const fs::path& folder) {
  fs::create_directories(folder);
  for (const auto& [path, content] : image) {
    std::ofstream out(folder / fs::path(path).filename(), std::ios::binary);
    out << content;
  }
}

TEST(PowerLoss, EveryLevelReportedBeforeTheCutIsInTheCopy) {
  PowerCutVfs vfs;
  test::TempDir dir;
  const std::string live = dir.file("live/prefs.db");
  std::mt19937 random(20270103);

  // Small logs and frequent background checkpoints, so cuts fall inside checkpoints and log
  // restarts as well as commits.
  rt::SqlitePrefOptions options;
  options.vfs = PowerCutVfs::kName;
  options.checkpointAfterPages = 16;
  options.checkpointInterval = std::chrono::milliseconds(1);
  options.maxLogBytes = 64u << 10;

  // How many changes a whole campaign makes, to place the cuts over all of it.
  std::atomic<int> reported{0};
  fs::create_directories(dir.file("live"));
  vfs.arm(0, 1, {});
  playCampaign(live, options, reported, random);
  const std::uint64_t changes = vfs.changes();
  ASSERT_GT(changes, static_cast<std::uint64_t>(kLevels));

  int roundsWithProgress = 0;
  for (int round = 0; round < rounds(); ++round) {
    fs::remove_all(dir.file("live"));
    fs::create_directories(dir.file("live"));
    const std::uint64_t cutAt = 1 + random() % (changes + changes / 10);
    int reportedAtCut = -1;
    reported.store(0);
    vfs.arm(cutAt, static_cast<std::uint32_t>(random()), [&] { reportedAtCut = reported.load(); });
    playCampaign(live, options, reported, random);
    vfs.freezeNow();
    if (reportedAtCut < 0) reportedAtCut = reported.load();
    SCOPED_TRACE("round " + std::to_string(round) + ", cut at change " + std::to_string(cutAt) + " of about " +
                 std::to_string(changes) + ", " + std::to_string(reportedAtCut) + " levels reported");

    const fs::path copy = dir.file("copy-" + std::to_string(round));
    writeImage(*vfs.frozen(), copy);
    {
      SqlitePrefBackend store((copy / "prefs.db").string());
      ASSERT_TRUE(store.persistent()) << store.openFailure();
      EXPECT_EQ(store.movedAsidePath(), "") << store.movedAsideReason();
      const int coins = store.get("TotalCoins").value_or(PrefValue::ofInt(0)).i;
      const int unlocked = store.get("UnlockedLevels").value_or(PrefValue::ofInt(1)).i;
      const std::string stamp = store.get("LevelsStamp").value_or(PrefValue::ofString("9")).s;
      int completed = 0;
      for (std::size_t i = 1; i < stamp.size() && stamp[i] == '1'; ++i) ++completed;
      EXPECT_GE(completed, reportedAtCut) << "a level reported complete was lost";
      // A level's three writes are one commit: they are all there or none is.
      EXPECT_EQ(coins, completed * kCoinsPerLevel);
      EXPECT_EQ(unlocked, completed + 1);
      if (reportedAtCut > 0) ++roundsWithProgress;
    }
    fs::remove_all(copy);
  }
  EXPECT_GT(roundsWithProgress, rounds() / 2) << "most cuts fall after some progress";
}

}  // namespace
}  // namespace sw
