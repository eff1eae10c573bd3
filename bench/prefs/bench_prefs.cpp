// A committed preference write through the store against raw SQLite in the same journal mode,
// in the same run, so the figures compare. Each write's latency is taken with a steady clock;
// the maximum shows the stall that SQLite's own automatic checkpoint puts on one write.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "runtime/prefs/sqlite_pref_backend.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kWrites = 20000;

// Keys the game writes during play, cycled so each write changes a row.
const char* const kKeys[] = {"TotalCoins",    "SelectedLevel",  "UnlockedLevels",   "LevelsStamp",
                             "Vehcicle",      "UnlockedCarsA",  "CarVideosCountPrefA", "daysPassed",
                             "DayNumberG",    "DailyBonusButton", "Rateus_levelsCompleted", "Help"};
constexpr int kKeyCount = static_cast<int>(std::size(kKeys));

class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (fs::temp_directory_path() / "sw-bench-prefs-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~TempFolder() {
    std::error_code ec;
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
  state.counters["median_us"] = s.median;
  state.counters["p99_us"] = s.p99;
  state.counters["p999_us"] = s.p999;
  state.counters["max_us"] = s.max;
  summaries()[name] = s;
}

double micros(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::micro>(to - from).count();
}

void exec(sqlite3* db, const char* sql) {
  char* error = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
    std::fprintf(stderr, "%s: %s\n", sql, error != nullptr ? error : "?");
  }
  sqlite3_free(error);
}

// SQLite as an application would use it: WAL, synchronous=NORMAL, one prepared statement,
// autocommit, the default automatic checkpoint every 1000 pages on the writing thread.
// `sameSettings`: the store's own configuration (the file held by this process, 1 KiB pages)
// without any checkpoint, so a slow write there is the machine's, not a checkpoint's.
void rawSqliteWrite(benchmark::State& state, bool sameSettings) {
  TempFolder folder;
  sqlite3* db = nullptr;
  sqlite3_open_v2(folder.file().c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                  sameSettings ? "unix-excl" : nullptr);
  if (sameSettings) exec(db, "PRAGMA page_size = 1024");
  exec(db, "PRAGMA journal_mode = WAL");
  exec(db, "PRAGMA synchronous = NORMAL");
  if (sameSettings) sqlite3_wal_autocheckpoint(db, 0);
  exec(db, "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value) WITHOUT ROWID");
  sqlite3_stmt* insert = nullptr;
  sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?1, 'int', ?2)", -1, &insert,
                     nullptr);
  std::vector<double> samples;
  samples.reserve(kWrites);
  int i = 0;
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    sqlite3_bind_text(insert, 1, kKeys[i % kKeyCount], -1, SQLITE_STATIC);
    sqlite3_bind_int(insert, 2, i);
    int rc = sqlite3_step(insert);
    sqlite3_reset(insert);
    samples.push_back(micros(start, Clock::now()));
    benchmark::DoNotOptimize(rc);
    ++i;
  }
  sqlite3_finalize(insert);
  sqlite3_close(db);
  report(state, sameSettings ? "raw, no checkpoints" : "raw", std::move(samples));
}
void BM_RawSqliteWrite(benchmark::State& state) { rawSqliteWrite(state, false); }
BENCHMARK(BM_RawSqliteWrite)->Iterations(kWrites)->Unit(benchmark::kMicrosecond);
void BM_RawSqliteWriteStoreSettingsNoCheckpoints(benchmark::State& state) { rawSqliteWrite(state, true); }
BENCHMARK(BM_RawSqliteWriteStoreSettingsNoCheckpoints)->Iterations(kWrites)->Unit(benchmark::kMicrosecond);

void BM_SqlitePrefBackendSet(benchmark::State& state) {
  TempFolder folder;
  sw::rt::SqlitePrefBackend store(folder.file().string());
  std::vector<double> samples;
  samples.reserve(kWrites);
  std::uintmax_t largestLog = 0;
  int i = 0;
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    store.set(kKeys[i % kKeyCount], sw::PrefValue::ofInt(i));
    samples.push_back(micros(start, Clock::now()));
    if (i % 100 == 0) {
      std::error_code ec;
      largestLog = std::max(largestLog, fs::file_size(folder.file().string() + "-wal", ec));
    }
    ++i;
  }
  // The write-ahead log under this sustained load (bounded at 4 MB).
  state.counters["largest_log_kB"] = static_cast<double>(largestLog) / 1024.0;
  report(state, "store", std::move(samples));
}
BENCHMARK(BM_SqlitePrefBackendSet)->Iterations(kWrites)->Unit(benchmark::kMicrosecond);

// A milestone: a level's stamp, payout and unlock in one transaction that is on the disk when it
// returns. The raw peer is SQLite in WAL with synchronous=FULL (it syncs the log at each commit),
// the store a synced batch (a lazy commit, then one sync of the log).
constexpr int kMilestones = 2000;

void rawSqliteMilestone(benchmark::State& state) {
  TempFolder folder;
  sqlite3* db = nullptr;
  sqlite3_open_v2(folder.file().c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                  nullptr);
  exec(db, "PRAGMA journal_mode = WAL");
  exec(db, "PRAGMA synchronous = FULL");
  exec(db, "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value) WITHOUT ROWID");
  sqlite3_stmt* insert = nullptr;
  sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?1, 'int', ?2)", -1, &insert,
                     nullptr);
  std::vector<double> samples;
  samples.reserve(kMilestones);
  int i = 0;
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    exec(db, "BEGIN");
    for (const char* key : {"LevelsStamp", "TotalCoins", "UnlockedLevels"}) {
      sqlite3_bind_text(insert, 1, key, -1, SQLITE_STATIC);
      sqlite3_bind_int(insert, 2, i);
      sqlite3_step(insert);
      sqlite3_reset(insert);
    }
    exec(db, "COMMIT");
    samples.push_back(micros(start, Clock::now()));
    ++i;
  }
  sqlite3_finalize(insert);
  sqlite3_close(db);
  report(state, "raw milestone", std::move(samples));
}
void BM_RawSqliteMilestoneFullSync(benchmark::State& state) { rawSqliteMilestone(state); }
BENCHMARK(BM_RawSqliteMilestoneFullSync)->Iterations(kMilestones)->Unit(benchmark::kMicrosecond);

void BM_SqlitePrefBackendMilestone(benchmark::State& state) {
  TempFolder folder;
  sw::rt::SqlitePrefBackend store(folder.file().string());
  std::vector<double> samples;
  samples.reserve(kMilestones);
  int i = 0;
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    store.beginBatch(sw::PrefDurability::Synced);
    for (const char* key : {"LevelsStamp", "TotalCoins", "UnlockedLevels"}) store.set(key, sw::PrefValue::ofInt(i));
    benchmark::DoNotOptimize(store.commitBatch());
    samples.push_back(micros(start, Clock::now()));
    ++i;
  }
  report(state, "store milestone", std::move(samples));
}
BENCHMARK(BM_SqlitePrefBackendMilestone)->Iterations(kMilestones)->Unit(benchmark::kMicrosecond);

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
  for (int k = 0; k < kKeyCount; ++k) store.set(kKeys[k], sw::PrefValue::ofInt(k));
  int i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(store.get(kKeys[i % kKeyCount]));
    ++i;
  }
}
BENCHMARK(BM_SqlitePrefBackendGet)->Unit(benchmark::kMicrosecond);

void printComparison() {
  const auto& s = summaries();
  auto raw = s.find("raw");
  auto ours = s.find("store");
  if (raw == s.end() || ours == s.end()) return;
  std::printf("\nper committed write, %d writes each (microseconds)\n", kWrites);
  std::printf("%-34s %10s %10s %10s %10s\n", "", "median", "p99", "p99.9", "max");
  auto row = [](const char* name, const Summary& x) {
    std::printf("%-34s %10.2f %10.2f %10.2f %10.2f\n", name, x.median, x.p99, x.p999, x.max);
  };
  row("raw SQLite", raw->second);
  if (auto peer = s.find("raw, no checkpoints"); peer != s.end()) row("raw, store settings, no checkpoints", peer->second);
  row("SqlitePrefBackend::set", ours->second);
  std::printf("%-34s %9.2fx %9.2fx %9.2fx %9.2fx\n", "store / raw", ours->second.median / raw->second.median,
              ours->second.p99 / raw->second.p99, ours->second.p999 / raw->second.p999, ours->second.max / raw->second.max);
  if (auto bare = s.find("balance"), entry = s.find("balance and entry"); bare != s.end() && entry != s.end()) {
    std::printf("\nper change of the coin balance, %d each (microseconds)\n", kWrites);
    row("balance alone", bare->second);
    row("balance and its ledger entry", entry->second);
  }
  auto rawMilestone = s.find("raw milestone");
  auto milestone = s.find("store milestone");
  if (rawMilestone == s.end() || milestone == s.end()) return;
  std::printf("\nper milestone (3 writes, synced), %d each (microseconds)\n", kMilestones);
  row("raw SQLite, synchronous=FULL", rawMilestone->second);
  row("store, synced batch", milestone->second);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  printComparison();
  return 0;
}
