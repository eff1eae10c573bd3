// The local analytics log: what a record holds, reading it back, earlier runs, damaged lines,
// collection switches, calls from many threads, failed writes and the dependency check's own
// thread.
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <future>
#include <thread>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/analytics.h"
#include "platform/services.h"
#include "runtime/core/app_services.h"
#include "runtime/services/local_analytics.h"
#include "support/runtime_fixture.h"

namespace {

using sw::rt::AnalyticsRecord;
using sw::rt::LocalAnalytics;

// Feeds LocalAnalytics with calls and compares what comes out in three places: the JSON lines on
// disk, the records it answers from memory, and the messages in the debug log. A test that reads
// the file while the log is open calls flush() first, then splits the file with lines() and parses
// each line; count() and records() need no flush. The fixture supplies the engine whose frames and
// clock set the recorded times, and the profile folder that holds the file.
std::vector<std::string> lines(const std::string& path) {
  std::vector<std::string> out;
  // A file that cannot be opened gives no lines, so callers see it as a wrong count.
  std::ifstream in(path);
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

class AnalyticsLog : public sw::test::RuntimeEngineTest {
 protected:
  // The same name on each call, so a second log in one test opens the file the first one left.
  std::string path() const { return profile_.file("analytics.jsonl"); }
};

// The game clock is a float; the log gives its time to the millisecond, not the float's tail.
TEST_F(AnalyticsLog, GameTimeIsWrittenToTheMillisecond) {
  LocalAnalytics log(path());
  // A frame is 1/60 s, so 55 frames make 0.91666..., which rounds to 0.917.
  frames(55);
  log.logEvent("e", "p", std::string("v"));
  log.flush();
  auto file = lines(path());
  ASSERT_EQ(file.size(), 1u);
  // The comma is part of the match: it proves that no digit follows the third decimal.
  EXPECT_NE(file[0].find("\"gameTime\":0.917,"), std::string::npos) << file[0];
}

TEST_F(AnalyticsLog, EachCallIsOneJsonLineWithGameAndWallClockTime) {
  LocalAnalytics log(path());
  frames(60);
  engine().clock().set({2026, 3, 4, 5, 6, 7});
  log.logEvent("level_start", "level_name", std::string("Level_7"));
  log.logEvent("Mixed", {{"text", "a \"quoted\" word"}, {"number", 2.5}, {"empty", ""}});
  log.setUserProperty("Level", "7");
  log.setCrashUserId("device-1");
  log.setCrashKey("scene", "Scn_Levels_New");
  log.recordNonFatal("boom");

  log.flush();
  auto file = lines(path());
  // One line per call, in call order: two events, then the property, the user id, the crash key
  // and the non-fatal error. The indexes below rely on that order.
  ASSERT_EQ(file.size(), 6u);
  auto first = nlohmann::json::parse(file[0]);
  EXPECT_EQ(first["kind"], "event");
  EXPECT_EQ(first["name"], "level_start");
  EXPECT_EQ(first["parameters"]["level_name"], "Level_7");
  // Game time is a sum of sixty float steps, so it is compared with a tolerance, while the wall
  // clock was set and must match exactly.
  EXPECT_NEAR(first["gameTime"].get<double>(), 1.0, 1e-3);
  EXPECT_EQ(first["wallClock"], "2026-03-04 05:06:07");
  auto mixed = nlohmann::json::parse(file[1]);
  EXPECT_EQ(mixed["parameters"]["text"], "a \"quoted\" word");
  EXPECT_EQ(mixed["parameters"]["number"], 2.5);
  EXPECT_EQ(mixed["parameters"]["empty"], "") << "an empty text is sent, not left out";
  EXPECT_EQ(nlohmann::json::parse(file[2])["kind"], "user_property");
  EXPECT_EQ(nlohmann::json::parse(file[2])["value"], "7");
  EXPECT_EQ(nlohmann::json::parse(file[3])["kind"], "crash_user_id");
  EXPECT_EQ(nlohmann::json::parse(file[4])["name"], "scene");
  EXPECT_EQ(nlohmann::json::parse(file[5])["value"], "boom");

  auto back = log.records();
  ASSERT_EQ(back.size(), 6u);
  ASSERT_EQ(back[1].parameters.size(), 3u);
  EXPECT_EQ(back[1].parameters[0].name, "text") << "parameters keep their order";
  EXPECT_EQ(std::get<double>(back[1].parameters[1].value), 2.5);
  // Compares text, not fields, so key order, number format and escaping must all survive the trip
  // through fromJsonLine and toJsonLine.
  for (std::size_t i = 0; i < file.size(); ++i) {
    auto parsed = sw::rt::fromJsonLine(file[i]);
    ASSERT_TRUE(parsed) << file[i];
    EXPECT_EQ(sw::rt::toJsonLine(*parsed), file[i]) << "a line reads back as itself";
  }
}

TEST_F(AnalyticsLog, ReadsBackSinceAnIndexAndKeepsEarlierRuns) {
  {
    // No flush here: leaving the scope must be enough to get the three records into the file.
    LocalAnalytics log(path());
    for (const char* e : {"a", "b", "c"}) log.logEvent(e, "p", std::string("v"));
  }
  LocalAnalytics again(path());
  EXPECT_EQ(again.count(), 3u);
  // The index counts from zero over all records, earlier runs included: 1 skips "a" and leaves "b"
  // and "c". An index at or past the count gives an empty list.
  auto since = again.records(1);
  ASSERT_EQ(since.size(), 2u);
  EXPECT_EQ(since[0].name, "b");
  EXPECT_TRUE(again.records(3).empty());
  EXPECT_TRUE(again.records(99).empty());
  // Taken before "d" is logged, so "d" counts as later than this position, while the log's end as
  // read after it leaves nothing.
  const std::size_t logNow = sw::rt::logRecordCount();
  again.logEvent("d", "p", std::string("v"));
  EXPECT_EQ(again.count(), 4u);
  EXPECT_EQ(again.records(3)[0].name, "d");
  // Even index 0 leaves out "a", "b" and "c", which were read from the file and not logged by this
  // object.
  auto thisRun = again.recordsSinceLogIndex(0);
  ASSERT_EQ(thisRun.size(), 1u) << "an earlier run's records are not this run's";
  EXPECT_EQ(thisRun[0].name, "d");
  EXPECT_EQ(again.recordsSinceLogIndex(logNow).size(), 1u);
  EXPECT_TRUE(again.recordsSinceLogIndex(sw::rt::logRecordCount()).empty());
  again.flush();
  // Three old lines and one new: opening an existing file appends to it.
  EXPECT_EQ(lines(path()).size(), 4u);
}

TEST_F(AnalyticsLog, DamagedLinesAreSkippedWithAWarning) {
  {
    // Six lines, of which the first and last are good. The four between fail in different ways: no
    // JSON at all, an unknown kind, a list as a parameter value, and nesting 100000 levels deep,
    // which could exhaust the stack of a recursive parser.
    std::ofstream out(path());
    out << R"({"kind": "event", "name": "kept", "parameters": {"p": "v"}, "gameTime": 1, "wallClock": "x"})" << "\n";
    out << "not json\n";
    out << R"({"kind": "mystery", "name": "x"})" << "\n";
    out << R"({"kind": "event", "name": "x", "parameters": {"p": [1]}})" << "\n";
    out << std::string(100000, '[') << "\n";
    out << R"({"kind": "user_property", "name": "Level", "value": "3", "gameTime": null, "wallClock": "y"})" << "\n";
  }
  LocalAnalytics log(path());
  ASSERT_EQ(log.count(), 2u);
  EXPECT_EQ(log.records()[0].name, "kept");
  // A null game time is a valid value meaning that none was known, so it does not make the line
  // damaged.
  EXPECT_FALSE(log.records()[1].gameTime.has_value());
  EXPECT_TRUE(sw::test::logged(sw::LogLevel::Warning, "4 unreadable line(s) skipped", logStart_));
}

TEST_F(AnalyticsLog, AFileThatCannotBeOpenedKeepsRecordsInMemory) {
  // The parent folder does not exist and the log does not create it, so opening fails.
  LocalAnalytics log(profile_.file("missing-folder/analytics.jsonl"));
  EXPECT_TRUE(sw::test::logged(sw::LogLevel::Warning, "cannot be opened", logStart_));
  log.logEvent("still", "p", std::string("kept"));
  EXPECT_EQ(log.count(), 1u);
}

TEST_F(AnalyticsLog, AFailedWriteIsAnErrorAndCountedAndTheNextOneTriesAgain) {
  LocalAnalytics log(path());
  log.logEvent("saved", "p", std::string("v"));
  // The first line has to be on disk before its size is taken as the limit.
  log.flush();
  // A file size limit at the file's present size makes the next write fail, as a full disk does.
  rlimit old{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  // By default SIGXFSZ ends the process. Ignored, it lets the write return an error the log can
  // handle.
  auto* oldSignal = std::signal(SIGXFSZ, SIG_IGN);
  // Only the soft limit drops. The hard limit is kept, since an unprivileged process could not
  // raise it again afterwards.
  rlimit full{static_cast<rlim_t>(std::filesystem::file_size(path())), old.rlim_max};
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &full), 0);
  log.logEvent("lost", "p", std::string("v"));
  log.setUserProperty("lost", "too");
  // Must come before the limit is lifted, or the two lines could still be written.
  log.flush();
  // The limit covers the whole process, so it is restored before the checks, where a failed
  // assertion could leave the test early.
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldSignal);
  EXPECT_EQ(log.linesLost(), 2u);
  EXPECT_TRUE(sw::test::logged(sw::LogLevel::Error, "writing failed", logStart_));
  EXPECT_EQ(log.count(), 3u) << "the records are still read back from memory";

  log.logEvent("saved again", "p", std::string("v"));
  log.flush();
  EXPECT_TRUE(sw::test::logged(sw::LogLevel::Info, "writing again (2 record(s) lost)", logStart_));
  auto file = lines(path());
  // "saved" and "saved again": the two lost lines are not written later, though their records stay
  // in memory.
  ASSERT_EQ(file.size(), 2u);
  EXPECT_EQ(sw::rt::fromJsonLine(file[1])->name, "saved again");
}

TEST_F(AnalyticsLog, CollectionSwitchedOffDropsWhatItCovers) {
  LocalAnalytics log(path());
  log.setAnalyticsCollectionEnabled(false);
  log.logEvent("dropped", "p", std::string("v"));
  log.setUserProperty("dropped", "v");
  // Crash keys are not covered by the analytics switch, so this one is kept although events and
  // user properties are being dropped.
  log.setCrashKey("kept", "v");
  log.setCrashCollectionEnabled(false);
  log.recordNonFatal("dropped");
  // Works from here on only; what was dropped while the switch was off does not come back.
  log.setAnalyticsCollectionEnabled(true);
  log.logEvent("kept", "p", std::string("v"));
  auto all = log.records();
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].kind, AnalyticsRecord::Kind::CrashKey);
  EXPECT_EQ(all[1].name, "kept");
}

TEST_F(AnalyticsLog, ManyThreadsCanLogAtOnce) {
  LocalAnalytics log(path());
  constexpr int kThreads = 8, kEach = 150;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&log, t] {
      for (int i = 0; i < kEach; ++i) {
        log.logEvent("worker", "n", static_cast<double>(t * kEach + i));
        if (i % 10 == 0) log.setUserProperty("thread", std::to_string(t));
      }
    });
  for (int i = 0; i < kEach; ++i) log.logEvent("main", "n", static_cast<double>(i));
  for (auto& t : threads) t.join();
  // 8 * 150 = 1200 worker events, 8 * 15 = 120 user properties (i = 0, 10, ... 140) and 150 events
  // from the main thread: 1470.
  const std::size_t expected = kThreads * kEach + kThreads * (kEach / 10) + kEach;
  EXPECT_EQ(log.count(), expected);
  log.flush();
  auto file = lines(path());
  // Two lines run together or torn apart by a race would change this count or fail to parse below.
  ASSERT_EQ(file.size(), expected);
  std::size_t workerWithTime = 0, mainWithoutTime = 0;
  for (const auto& l : file) {
    auto r = sw::rt::fromJsonLine(l);
    ASSERT_TRUE(r) << l;
    if (r->name == "worker" && r->gameTime) ++workerWithTime;
    if (r->name == "main" && !r->gameTime) ++mainWithoutTime;
  }
  EXPECT_EQ(workerWithTime, 0u) << "no game time off the main thread";
  EXPECT_EQ(mainWithoutTime, 0u);
}

TEST_F(AnalyticsLog, TheDependencyCheckAnswersOnTheThreadThatReleasesIt) {
  LocalAnalytics log(path());
  for (auto status : {sw::AnalyticsDependencies::Available, sw::AnalyticsDependencies::UnavailableMissing}) {
    log.setDependencyAnswer(status);
    std::promise<std::pair<sw::AnalyticsDependencies, std::thread::id>> answer;
    log.checkDependencies([&answer](sw::AnalyticsDependencies s) { answer.set_value({s, std::this_thread::get_id()}); });
    // Runs the waiting callback on this thread, so it has to come before get(), which would
    // otherwise block for good.
    log.answerChecks();
    auto [got, thread] = answer.get_future().get();
    EXPECT_EQ(got, status);
    EXPECT_EQ(thread, std::this_thread::get_id());
  }
  EXPECT_STREQ(sw::toString(sw::AnalyticsDependencies::UnavailableMissing), "UnavailableMissing");
}

TEST_F(AnalyticsLog, TheInstalledServiceIsFoundAndUninstallsItself) {
  {
    LocalAnalytics log(path());
    sw::Services::setAnalytics(&log);
    EXPECT_EQ(LocalAnalytics::installed(), &log);
    // Goes through the locator and not through `log`, to show that both reach the same object.
    sw::Services::analytics()->logEvent("through", "the", std::string("locator"));
    EXPECT_EQ(log.count(), 1u);
  }
  // Nothing here cleared the pointer: the log's destructor did, so later callers find no service
  // instead of a dangling one.
  EXPECT_EQ(sw::Services::analytics(), nullptr);
  EXPECT_EQ(LocalAnalytics::installed(), nullptr);
}

}  // namespace
