// The program on a profile whose files are not what they should be, run as a user runs it: a
// pipe, folder or socket where a file belongs is refused with a clear message and never waited
// on; a damaged record is kept before it is replaced; a full disk is told as a failed save.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include "support/program_runner.h"
#include "support/runtime_fixture.h"

namespace {

namespace fs = std::filesystem;

using sw::test::has;
using sw::test::ProgramRun;

// Killed after `seconds` (a hang shows as code -1); with `maxFileBytes` > 0 no file it writes may
// grow past that size, as on a disk that is full.
ProgramRun stuntway(const std::vector<std::string>& args, unsigned seconds = 60, rlim_t maxFileBytes = 0) {
  return sw::test::runProgram(args, {.seconds = seconds, .maxFileBytes = maxFileBytes});
}

std::string fileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

enum class Kind { Fifo, Folder, Socket };

void makeInTheWay(const std::string& path, Kind kind) {
  switch (kind) {
    case Kind::Fifo: ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); break;
    case Kind::Folder: fs::create_directories(path); break;
    case Kind::Socket: {
      const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
      sockaddr_un address{};
      address.sun_family = AF_UNIX;
      ASSERT_LT(path.size(), sizeof address.sun_path);
      path.copy(address.sun_path, path.size());
      ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
      ::close(fd);
      break;
    }
  }
}

const char* said(Kind kind) {
  switch (kind) {
    case Kind::Fifo: return "is a named pipe (FIFO), not a file";
    case Kind::Folder: return "is a folder, not a file";
    case Kind::Socket: return "is a socket, not a file";
  }
  return "";
}

struct InTheWay {
  const char* file;
  Kind kind;
};
void PrintTo(const InTheWay& c, std::ostream* os) { *os << c.file << " " << said(c.kind); }

class ProfileFileInTheWay : public ::testing::TestWithParam<InTheWay> {};

TEST_P(ProfileFileInTheWay, PlayAndRunTellItAndGoOnWithoutWaiting) {
  sw::test::TempDir dir;
  const std::string profile = dir.file("p");
  fs::create_directories(profile);
  const std::string path = profile + "/" + GetParam().file;
  makeInTheWay(path, GetParam().kind);
  const std::string script = dir.file("s.txt");
  std::ofstream(script) << "launch\nframes 5\n";

  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"play", "--level", "1", "--quiet", "--profile", profile},
        std::vector<std::string>{"run", script, "--profile", profile}}) {
    SCOPED_TRACE(args[0]);
    const ProgramRun r = stuntway(args);
    ASSERT_NE(r.code, -1) << "it hung:\n" << r.out;
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_TRUE(has(r, path + " " + said(GetParam().kind))) << r.out;
  }
}

INSTANTIATE_TEST_SUITE_P(Files, ProfileFileInTheWay,
                         ::testing::Values(InTheWay{"analytics.jsonl", Kind::Fifo}, InTheWay{"debug.log", Kind::Fifo},
                                           InTheWay{"analytics.jsonl", Kind::Socket},
                                           InTheWay{"debug.log", Kind::Folder},
                                           InTheWay{"game_services.json", Kind::Fifo},
                                           InTheWay{"remote_config.json", Kind::Fifo}));

TEST(ProfileFiles, AnalyticsTailOnAPipeIsRefused) {
  sw::test::TempDir dir;
  const std::string profile = dir.file("p");
  fs::create_directories(profile);
  ASSERT_EQ(::mkfifo((profile + "/analytics.jsonl").c_str(), 0600), 0);
  const ProgramRun r = stuntway({"analytics", "tail", "--profile", profile}, 20);
  ASSERT_NE(r.code, -1) << "it hung";
  EXPECT_EQ(r.code, 2) << r.out;
  EXPECT_TRUE(has(r, "analytics.jsonl is a named pipe (FIFO), not a file")) << r.out;
}

TEST(ProfileFiles, ADamagedGameServicesRecordIsKeptBeforeItIsReplaced) {
  sw::test::TempDir dir;
  const std::string profile = dir.file("p");
  fs::create_directories(profile);
  const std::string record = profile + "/game_services.json";
  std::ofstream(record) << "{\"leaderboards\": {\"best\": 12";  // cut off
  const ProgramRun r = stuntway({"play", "--level", "1", "--quiet", "--profile", profile});
  ASSERT_EQ(r.code, 0) << r.out;
  std::vector<fs::path> kept;
  for (const auto& entry : fs::directory_iterator(profile))
    if (entry.path().filename().string().rfind("game_services.json.damaged-", 0) == 0) kept.push_back(entry.path());
  ASSERT_EQ(kept.size(), 1u);
  std::ifstream in(kept[0]);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, "{\"leaderboards\": {\"best\": 12");
}

TEST(ProfileFiles, CommandsThatOnlyReadTellADamagedStoreAndMoveNothing) {
  sw::test::TempDir dir;
  const std::string profile = dir.file("p");
  fs::create_directories(profile);
  const std::string damaged = "SQLite format 3" + std::string(1, '\0') + std::string(4000, 'x');
  std::ofstream(profile + "/prefs.db", std::ios::binary) << damaged;
  for (const std::vector<std::string>& args : {std::vector<std::string>{"prefs", "list", "--profile", profile},
                                               std::vector<std::string>{"prefs", "get", "TotalCoins", "--profile", profile}}) {
    SCOPED_TRACE(args[1]);
    const ProgramRun r = stuntway(args, 20);
    EXPECT_EQ(r.code, 2) << r.out;
    EXPECT_TRUE(has(r, "the store is damaged")) << r.out;
    EXPECT_EQ(fileText(profile + "/prefs.db"), damaged);
    for (const auto& entry : fs::directory_iterator(profile))
      EXPECT_EQ(entry.path().filename().string().find(".damaged-"), std::string::npos) << entry.path();
  }
  // A command that saves progress keeps it aside and starts afresh.
  const ProgramRun set = stuntway({"prefs", "set", "TotalCoins", "5", "--profile", profile}, 20);
  EXPECT_EQ(set.code, 0) << set.out;
  EXPECT_TRUE(has(set, "the old file is kept as")) << set.out;
}

TEST(ProfileFiles, AFreshProfileOnAFullDiskIsAFailedSave) {
  sw::test::TempDir dir;
  const std::string profile = dir.file("p");
  fs::create_directories(profile);
  const ProgramRun r = stuntway({"prefs", "set", "TotalCoins", "5", "--profile", profile}, 20, 256);
  EXPECT_EQ(r.code, 3) << r.out;
  // The size limit fails the write as an I/O error; a full disk says "database or disk is full".
  EXPECT_TRUE(has(r, "cannot be opened: creating the store: disk I/O error")) << r.out;
}

// Stored and published texts end up in JSON files and reports, which hold UTF-8 only.
TEST(HostileInput, KeysAndValuesThatAreNotUtf8AreRefused) {
  sw::test::TempDir dir;
  const std::string profile = dir.file("p");
  const std::string bad = "K\xff";
  struct Case {
    std::vector<std::string> args;
    const char* said;
  };
  const Case cases[] = {
      {{"prefs", "set", bad, "1", "--profile", profile}, "the key is not UTF-8 text"},
      {{"prefs", "set", "K", "a\xc3", "--profile", profile}, "the value is not UTF-8 text"},
      {{"remote", "set", bad, "1", "--profile", profile}, "the key is not UTF-8 text"},
      {{"remote", "set", "K", "\xed\xa0\x80", "--profile", profile}, "the value is not UTF-8 text"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + c.args[1]);
    const ProgramRun r = stuntway(c.args, 20);
    EXPECT_EQ(r.code, 2) << r.out;
    EXPECT_TRUE(has(r, c.said)) << r.out;
  }
  EXPECT_FALSE(fs::exists(profile + "/remote_published.json")) << "nothing was published";
  // The console forms, in a script.
  for (const char* line : {"prefs set \"K\xff\" 1", "remote set K \"\xff\""}) {
    const std::string script = dir.file("s.txt");
    std::ofstream(script) << line << "\n";
    const ProgramRun r = stuntway({"run", script, "--profile", profile}, 20);
    EXPECT_NE(r.code, 0) << r.out;
    EXPECT_NE(r.code, 70) << "no internal error: " << r.out;
    EXPECT_TRUE(has(r, "must be UTF-8 text")) << r.out;
  }
}


// Starts the program with its output to `outPath`; the caller signals and reaps it.
pid_t startStuntway(const std::vector<std::string>& args, const std::string& outPath) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int fd = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(fd, 1);
    ::dup2(fd, 2);
    ::alarm(120);
    std::vector<char*> argv{const_cast<char*>(STUNTWAY_EXE)};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(STUNTWAY_EXE, argv.data());
    ::_exit(127);
  }
  return pid;
}

// Waits (up to 60 s) until `path` holds `text`.
bool waitForText(const std::string& path, const std::string& text) {
  for (int i = 0; i < 3000; ++i) {
    if (fileText(path).find(text) != std::string::npos) return true;
    ::usleep(20000);
  }
  return false;
}

struct Interrupt {
  int signal;
  int code;
};
void PrintTo(const Interrupt& i, std::ostream* os) { *os << "signal " << i.signal; }

class Interrupted : public ::testing::TestWithParam<Interrupt> {};

TEST_P(Interrupted, APlayStopsAtTheNextFrameAndFinishesItsReport) {
  sw::test::TempDir dir;
  const std::string profile = dir.file("p"), report = dir.file("report.json");
  std::ofstream(report) << "the report of an earlier play\n";
  const pid_t pid = startStuntway({"play", "--levels", "1-100", "--quiet", "--profile", profile, "--report", report},
                                  dir.file("out.txt"));
  // Level 2 started: level 1 and its pages are done.
  const bool started =
      waitForText(profile + "/analytics.jsonl", "\"name\":\"level_start\",\"parameters\":{\"level_name\":\"Level_2\"}");
  if (!started) ::kill(pid, SIGKILL);
  ASSERT_TRUE(started) << fileText(dir.file("out.txt"));
  EXPECT_EQ(fileText(report), "the report of an earlier play\n") << "the report is replaced whole, at the end";
  ::kill(pid, GetParam().signal);
  int status = 0;
  ::waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status)) << "killed by the signal itself";
  EXPECT_EQ(WEXITSTATUS(status), GetParam().code) << fileText(dir.file("out.txt"));
  EXPECT_NE(fileText(dir.file("out.txt")).find("reason: interrupted"), std::string::npos);

  const nlohmann::json r = nlohmann::json::parse(fileText(report));
  EXPECT_EQ(r["stopReason"], "interrupted");
  EXPECT_EQ(r["completed"], false);
  ASSERT_GE(r["levels"].size(), 1u) << "the levels played so far";
  EXPECT_LT(r["levels"].size(), 100u);
  EXPECT_EQ(r["levels"][0]["outcome"], "completed");
  // Every level the report gives as done is saved and in the analytics log.
  const std::string analytics = fileText(profile + "/analytics.jsonl");
  for (const auto& level : r["levels"])
    EXPECT_NE(analytics.find("\"level_name\":\"Level_" + std::to_string(level["level"].get<int>()) + "\"}"),
              std::string::npos);
  EXPECT_FALSE(fs::exists(report + ".part"));
}

TEST_P(Interrupted, AScriptStopsAtTheNextFrame) {
  sw::test::TempDir dir;
  const std::string profile = dir.file("p"), script = dir.file("s.txt");
  std::ofstream(script) << "launch\nframes 10000000\nprefs set Never 1\n";
  const pid_t pid = startStuntway({"run", script, "--profile", profile}, dir.file("out.txt"));
  const bool started = waitForText(profile + "/analytics.jsonl", "\"kind\"");
  if (!started) ::kill(pid, SIGKILL);
  ASSERT_TRUE(started) << fileText(dir.file("out.txt"));
  ::kill(pid, GetParam().signal);
  int status = 0;
  ::waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), GetParam().code) << fileText(dir.file("out.txt"));
  EXPECT_NE(fileText(dir.file("out.txt")).find(":2: interrupted"), std::string::npos) << fileText(dir.file("out.txt"));
}

// A server on 127.0.0.1 that accepts and never answers, for as long as it lives.
class SilentServer {
 public:
  SilentServer() {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(listener_, 8);
    socklen_t length = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] {
      while (!stopping_) {
        pollfd p{listener_, POLLIN, 0};
        if (::poll(&p, 1, 20) > 0) {
          const int fd = ::accept(listener_, nullptr, nullptr);
          if (fd >= 0) {
            clients_.push_back(fd);
            ++accepted_;
          }
        }
      }
    });
  }
  ~SilentServer() {
    stopping_ = true;
    thread_.join();
    for (int fd : clients_) ::close(fd);
    ::close(listener_);
  }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/remote.json"; }
  int connections() const { return accepted_.load(); }

 private:
  int listener_ = -1, port_ = 0;
  std::vector<int> clients_;
  std::atomic<bool> stopping_{false};
  std::atomic<int> accepted_{0};
  std::thread thread_;
};

TEST(OutsideServers, APlayWhoseRemoteSourceNeverAnswersExitsAtOnceAfterItsLastLevel) {
  sw::test::TempDir dir;
  SilentServer server;
  const std::string content = dir.file("content"), report = dir.file("report.json");
  fs::copy(STUNTWAY_CONTENT_DIR, content, fs::copy_options::recursive);
  std::ofstream(content + "/app_settings.json", std::ios::trunc)
      << "{\"identifier\": \"com.stuntway.game\", \"remoteConfigSource\": \"" << server.url() << "\"}\n";
  const auto start = std::chrono::steady_clock::now();
  const ProgramRun r = stuntway({"play", "--level", "1", "--quiet", "--content", content, "--profile", dir.file("p"),
                                 "--report", report}, 30);
  const double total = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  ASSERT_EQ(r.code, 0) << r.out;
  EXPECT_GE(server.connections(), 1) << "the menu's fetch reached the server";
  const double played = nlohmann::json::parse(fileText(report))["wallSeconds"].get<double>();
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  constexpr double kAround = 5;  // boot and teardown, several times slower
#else
  constexpr double kAround = 1;
#endif
  EXPECT_LT(total - played, kAround) << "boot and exit took " << total - played << " s around a play of " << played
                                     << " s";
}

TEST(OutsideServers, ASourcesCredentialsAndQueryAreNeverShown) {
  sw::test::TempDir dir;
  const std::string content = dir.file("content");
  fs::copy(STUNTWAY_CONTENT_DIR, content, fs::copy_options::recursive);
  const std::string source = "https://player:hunter2@127.0.0.1:9/remote.json?api_key=hunter2";
  std::ofstream(content + "/app_settings.json", std::ios::trunc)
      << "{\"identifier\": \"com.stuntway.game\", \"remoteConfigSource\": \"" << source << "\"}\n";
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"remote", "show", "--json"}, std::vector<std::string>{"remote", "show"},
        std::vector<std::string>{"remote", "set", "K", "1"}, std::vector<std::string>{"play", "--level", "1", "--verbose"}}) {
    SCOPED_TRACE(args[0] + " " + args[1]);
    std::vector<std::string> full = args;
    for (const std::string& a : {std::string("--content"), content, std::string("--profile"), dir.file("p")}) full.push_back(a);
    const ProgramRun r = stuntway(full, 30);
    EXPECT_EQ(r.out.find("hunter2"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("https://***@127.0.0.1:9/remote.json?***"), std::string::npos) << r.out;
  }
  EXPECT_EQ(fileText(dir.file("p/debug.log")).find("hunter2"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Signals, Interrupted,
                         ::testing::Values(Interrupt{SIGINT, 130}, Interrupt{SIGTERM, 143}, Interrupt{SIGHUP, 129}));

}  // namespace
