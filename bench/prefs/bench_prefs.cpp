// A committed preference write and a synced milestone through the store, each against raw
// SQLite doing the same work (raw_sqlite_peer.h), interleaved in one run so the figures compare.
// Each write's latency is taken with a steady clock: median, p99, p99.9 and the slowest.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "raw_sqlite_peer.h"
#include "runtime/prefs/sqlite_pref_backend.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Also the fixed iteration count of the write benchmarks, so their percentiles rest on equally
// many samples.
constexpr int kWrites = 20000;

// Keys the game writes during play, cycled so each write changes a row.
const char* const kKeys[] = {"TotalCoins",    "SelectedLevel",  "UnlockedLevels",   "LevelsStamp",
                             "Vehcicle",      "UnlockedCarsA",  "CarVideosCountPrefA", "daysPassed",
                             "DayNumberG",    "DailyBonusButton", "Rateus_levelsCompleted", "Help"};
constexpr int kKeyCount = static_cast<int>(std::size(kKeys));

// A new folder per benchmark run, so each one starts with an empty database. Declare it before the
// store that uses it: the store is then destroyed, and its file closed, before the folder is
// deleted.
class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (fs::temp_directory_path() / "sw-bench-prefs-XXXXXX").string();
    // mkdtemp replaces the XXXXXX inside the string itself, so pattern holds the real path once it
    // succeeds.
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~TempFolder() {
    std::error_code ec;
    // The error_code form reports a failed removal through ec instead of throwing a filesystem
    // error out of a destructor.
    fs::remove_all(path_, ec);
  }
  fs::path file() const { return path_ / "prefs.db"; }

 private:
  fs::path path_;
};

struct Summary {
  double median = 0;
  double p99 = 0;
  double p999 = 0;
  double max = 0;
};

// Results by name, filled by report() while the benchmarks run and read by printComparison()
// afterwards. A second run under the same name replaces the first.
std::map<std::string, Summary>& summaries() {
  static std::map<std::string, Summary> s;
  return s;
}

// Microseconds per write.
void report(benchmark::State& state, const std::string& name, std::vector<double> samples) {
  if (samples.empty()) return;
  std::sort(samples.begin(), samples.end());
  auto at = [&](double q) { return samples[static_cast<std::size_t>(q * static_cast<double>(samples.size() - 1))]; };
  Summary s{at(0.5), at(0.99), at(0.999), samples.back()};
  const std::string prefix = name.find("peer") != std::string::npos ? "peer_" : "";
  state.counters[prefix + "median_us"] = s.median;
  state.counters[prefix + "p99_us"] = s.p99;
  state.counters[prefix + "p999_us"] = s.p999;
  state.counters[prefix + "max_us"] = s.max;
  summaries()[name] = s;
}

double micros(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::micro>(to - from).count();
}

// One committed write through the store and one through the raw peer in each iteration, the
// order swapped every time, so both sides meet the same moments of the machine's load.
void BM_PrefWriteStoreAndPeer(benchmark::State& state) {
  TempFolder storeFolder;
  TempFolder peerFolder;
  sw::rt::SqlitePrefBackend store(storeFolder.file().string());
  bench::RawSqlitePeer peer(peerFolder.file().string());
  std::vector<double> storeSamples;
  std::vector<double> peerSamples;
  storeSamples.reserve(kWrites);
  peerSamples.reserve(kWrites);
  std::uintmax_t largestLog = 0;
  int i = 0;
  auto writeStore = [&] {
    const Clock::time_point start = Clock::now();
    benchmark::DoNotOptimize(store.set(kKeys[i % kKeyCount], sw::PrefValue::ofInt(i)));
    storeSamples.push_back(micros(start, Clock::now()));
  };
  auto writePeer = [&] {
    const Clock::time_point start = Clock::now();
    benchmark::DoNotOptimize(peer.set(kKeys[i % kKeyCount], i));
    peerSamples.push_back(micros(start, Clock::now()));
  };
  for (auto _ : state) {
    if (i % 2 == 0) {
      writeStore();
      writePeer();
    } else {
      writePeer();
      writeStore();
    }
    if (i % 100 == 0) {
      std::error_code ec;
      largestLog = std::max(largestLog, fs::file_size(storeFolder.file().string() + "-wal", ec));
    }
    ++i;
  }
  // The write-ahead log under this sustained load (bounded at 4 MB), and how often each side
  // checkpointed in the background and on the writer.
  state.counters["largest_log_kB"] = static_cast<double>(largestLog) / 1024.0;
  state.counters["store_checkpoints"] = static_cast<double>(store.completedCheckpoints());
  state.counters["store_writer_checkpoints"] = static_cast<double>(store.writerCheckpoints());
  state.counters["peer_checkpoints"] = static_cast<double>(peer.checkpoints());
  state.counters["peer_writer_checkpoints"] = static_cast<double>(peer.writerCheckpoints());
  report(state, "peer", std::move(peerSamples));
  report(state, "store", std::move(storeSamples));
}
BENCHMARK(BM_PrefWriteStoreAndPeer)->Iterations(kWrites)->Unit(benchmark::kMicrosecond);

// A milestone: a level's stamp, payout and unlock in one transaction that is on the disk when it
// returns (a commit, then one sync of the log), through the store's synced batch and the peer,
// interleaved as above.
constexpr int kMilestones = 2000;
const char* const kMilestoneKeys[] = {"LevelsStamp", "TotalCoins", "UnlockedLevels"};

void BM_PrefMilestoneStoreAndPeer(benchmark::State& state) {
  TempFolder storeFolder;
  TempFolder peerFolder;
  sw::rt::SqlitePrefBackend store(storeFolder.file().string());
  bench::RawSqlitePeer peer(peerFolder.file().string());
  std::vector<double> storeSamples;
  std::vector<double> peerSamples;
  storeSamples.reserve(kMilestones);
  peerSamples.reserve(kMilestones);
  int i = 0;
  auto milestoneStore = [&] {
    const Clock::time_point start = Clock::now();
    store.beginBatch(sw::PrefDurability::Synced);
    for (const char* key : kMilestoneKeys) store.set(key, sw::PrefValue::ofInt(i));
    benchmark::DoNotOptimize(store.commitBatch());
    storeSamples.push_back(micros(start, Clock::now()));
  };
  auto milestonePeer = [&] {
    const Clock::time_point start = Clock::now();
    benchmark::DoNotOptimize(peer.milestone(kMilestoneKeys, static_cast<int>(std::size(kMilestoneKeys)), i));
    peerSamples.push_back(micros(start, Clock::now()));
  };
  for (auto _ : state) {
    if (i % 2 == 0) {
      milestoneStore();
      milestonePeer();
    } else {
      milestonePeer();
      milestoneStore();
    }
    ++i;
  }
  report(state, "peer milestone", std::move(peerSamples));
  report(state, "store milestone", std::move(storeSamples));
}
BENCHMARK(BM_PrefMilestoneStoreAndPeer)->Iterations(kMilestones)->Unit(benchmark::kMicrosecond);

// A change of the coin balance as the game commits it: the balance alone, and the balance with
// its coin ledger entry in the same transaction (what a payout costs the store now).
void balanceChange(benchmark::State& state, bool withEntry, const char* name) {
  TempFolder folder;
  sw::rt::SqlitePrefBackend store(folder.file().string());
  std::vector<double> samples;
  samples.reserve(kWrites);
  int i = 0;
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    store.beginBatch(sw::PrefDurability::Committed);
    store.set("TotalCoins", sw::PrefValue::ofInt(i * 100));
    if (withEntry)
      store.appendCoinEntry({0, i * 1.5, "2026-12-24 09:00:00", 100, i * 100, "level", "level 17", "run 1: level 17 completion 3"});
    benchmark::DoNotOptimize(store.commitBatch());
    samples.push_back(micros(start, Clock::now()));
    ++i;
  }
  report(state, name, std::move(samples));
}
void BM_BalanceChange(benchmark::State& state) { balanceChange(state, false, "balance"); }
BENCHMARK(BM_BalanceChange)->Iterations(kWrites)->Unit(benchmark::kMicrosecond);
void BM_BalanceChangeWithLedgerEntry(benchmark::State& state) { balanceChange(state, true, "balance and entry"); }
BENCHMARK(BM_BalanceChangeWithLedgerEntry)->Iterations(kWrites)->Unit(benchmark::kMicrosecond);

void BM_SqlitePrefBackendGet(benchmark::State& state) {
  TempFolder folder;
  sw::rt::SqlitePrefBackend store(folder.file().string());
  // Every key is written first, so each timed read asks for a key that has been set.
  for (int k = 0; k < kKeyCount; ++k) store.set(kKeys[k], sw::PrefValue::ofInt(k));
  int i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(store.get(kKeys[i % kKeyCount]));
    ++i;
  }
}
BENCHMARK(BM_SqlitePrefBackendGet)->Unit(benchmark::kMicrosecond);

// The machine's load average over the last minute, as /proc/loadavg gives it ("?" elsewhere).
std::string loadAverage() {
  std::FILE* f = std::fopen("/proc/loadavg", "r");
  if (f == nullptr) return "?";
  char text[32] = {};
  const bool read = std::fscanf(f, "%31s", text) == 1;
  std::fclose(f);
  return read ? text : "?";
}

void printComparison(const std::string& loadBefore) {
  const auto& s = summaries();
  std::printf("\nload average (1 min) before the run %s, after it %s\n", loadBefore.c_str(), loadAverage().c_str());
  auto row = [](const char* name, const Summary& x) {
    std::printf("%-34s %10.2f %10.2f %10.2f %10.2f\n", name, x.median, x.p99, x.p999, x.max);
  };
  auto ratio = [](const Summary& ours, const Summary& peer) {
    std::printf("%-34s %9.2fx %9.2fx %9.2fx %9.2fx\n", "store / peer", ours.median / peer.median,
                ours.p99 / peer.p99, ours.p999 / peer.p999, ours.max / peer.max);
  };
  std::printf("\nthe peer: raw SQLite with the store's settings and checkpoint policy, interleaved with it\n");
  std::printf("%-34s %10s %10s %10s %10s\n", "(microseconds)", "median", "p99", "p99.9", "max");
  if (auto peer = s.find("peer"), ours = s.find("store"); peer != s.end() && ours != s.end()) {
    std::printf("per committed write, %d writes each\n", kWrites);
    row("raw SQLite peer", peer->second);
    row("SqlitePrefBackend::set", ours->second);
    ratio(ours->second, peer->second);
    std::printf("goal: store median <= 1.05x the peer, every write under 1 ms on a quiet machine: %s\n",
                ours->second.median <= 1.05 * peer->second.median && ours->second.max < 1000.0 ? "met" : "not met");
  }
  if (auto peer = s.find("peer milestone"), ours = s.find("store milestone"); peer != s.end() && ours != s.end()) {
    std::printf("\nper milestone (3 writes, one transaction, the log synced), %d each\n", kMilestones);
    row("raw SQLite peer", peer->second);
    row("store, synced batch", ours->second);
    ratio(ours->second, peer->second);
  }
  if (auto bare = s.find("balance"), entry = s.find("balance and entry"); bare != s.end() && entry != s.end()) {
    std::printf("\nper change of the coin balance, %d each\n", kWrites);
    row("balance alone", bare->second);
    row("balance and its ledger entry", entry->second);
  }
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  const std::string loadBefore = loadAverage();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  printComparison(loadBefore);
  return 0;
}
