// A remote-configuration server that stalls: it accepts and never answers, drips its answer a
// byte at a time, or sends part of a body and never closes. The game's frames keep their pace,
// the fetch fails at its deadline with a log line, and the engine goes at once whatever the
// server is doing.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "runtime/services/local_remote_config.h"
#include "support/game_fixture.h"

namespace {

using Clock = std::chrono::steady_clock;

// The longest a frame may take while the fetch is under way, in milliseconds: far below the
// fetch's deadline (1 s here), so a frame that waited on the server fails it. Sanitizer builds
// run every frame several times slower.
// And the wall-clock seconds from the launch by which the fetch (a second into the menu, 1 s of
// deadline) has failed.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr double kLongestFrameMs = 250;
constexpr double kFailedBySeconds = 12;
#else
constexpr double kLongestFrameMs = 50;
constexpr double kFailedBySeconds = 4;
#endif

enum class Stall { Silent, Drip, NeverCloses };

// A server on 127.0.0.1 that serves nobody: each connection is held in the stall's way until
// the server stops (at most a few seconds: the test's own bound).
class StallingServer {
 public:
  explicit StallingServer(Stall stall) : stall_(stall) {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(listener_, 8);
    socklen_t length = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { serve(); });
  }
  ~StallingServer() {
    stopping_ = true;
    thread_.join();
    for (int fd : clients_) ::close(fd);
    ::close(listener_);
  }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/remote.json"; }
  int connections() const { return accepted_.load(); }

 private:
  void serve() {
    const std::string answer = stall_ == Stall::Drip
                                   ? "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 20\r\n\r\n{\"MenuAd\": \"true\"}  "
                                   : "HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n{\"MenuAd\": ";
    std::size_t dripped = 0;
    const Clock::time_point bound = Clock::now() + std::chrono::seconds(30);
    while (!stopping_ && Clock::now() < bound) {
      pollfd p{listener_, POLLIN, 0};
      if (::poll(&p, 1, 20) > 0) {
        const int fd = ::accept(listener_, nullptr, nullptr);
        if (fd >= 0) {
          clients_.push_back(fd);
          ++accepted_;
          if (stall_ == Stall::NeverCloses) ::send(fd, answer.data(), answer.size(), MSG_NOSIGNAL);
        }
      }
      // A byte every 100 ms: each read of the client is answered well within its timeout.
      if (stall_ == Stall::Drip && !clients_.empty() && dripped < answer.size()) {
        ::send(clients_.back(), answer.data() + dripped, 1, MSG_NOSIGNAL);
        ++dripped;
        std::this_thread::sleep_for(std::chrono::milliseconds(80));
      }
    }
  }

  Stall stall_;
  int listener_ = -1;
  int port_ = 0;
  std::vector<int> clients_;
  std::atomic<bool> stopping_{false};
  std::atomic<int> accepted_{0};
  std::thread thread_;
};

class StallingRemoteServer : public sw::test::EngineTest, public ::testing::WithParamInterface<Stall> {
 protected:
  std::unique_ptr<sw::rt::Engine> boot(sw::rt::EngineOptions options, std::string* error) override {
    options.remoteConfigSource = server_.url();
    options.serviceDeadlineSeconds = 1;
    return EngineTest::boot(std::move(options), error);
  }
  StallingServer server_{GetParam()};
};

TEST_P(StallingRemoteServer, FramesKeepTheirPaceAndTheFetchFailsAtItsDeadline) {
  engine().launch();
  const Clock::time_point start = Clock::now();
  double slowest = 0;
  int frames = 0;
  // The menu's fetch starts a second into the menu; frames run until it has failed.
  auto* remote = sw::rt::LocalRemoteConfig::installed();
  ASSERT_NE(remote, nullptr);
  // What a recorder keeps: the failure as the game was given it, in a frame.
  std::vector<sw::rt::LocalRemoteConfig::FetchAnswer> answers;
  remote->setAnswerTap([&](const sw::rt::LocalRemoteConfig::FetchAnswer& a) { answers.push_back(a); });
  while (!sw::test::logged(sw::LogLevel::Warning, "remote config: fetch failed", logStart_) &&
         Clock::now() - start < std::chrono::seconds(15)) {
    // A frame counts when the fetch was under way at its start or its end: the frame that
    // starts it gives it its grace too.
    const bool underWayBefore = remote->fetchesUnderWay() > 0;
    const Clock::time_point before = Clock::now();
    this->frames(1);
    if (underWayBefore || remote->fetchesUnderWay() > 0) {
      slowest = std::max(slowest, std::chrono::duration<double, std::milli>(Clock::now() - before).count());
      ++frames;
    }
  }
  // A server that sends nothing more meets the client's read timeout, capped at the deadline, at
  // about the same moment as the deadline itself: either fails the fetch. One that drips is
  // answered by the deadline alone.
  EXPECT_LT(std::chrono::duration<double>(Clock::now() - start).count(), kFailedBySeconds) << "the fetch failed in time";
  if (GetParam() == Stall::Drip) {
    EXPECT_TRUE(sw::test::logged(sw::LogLevel::Warning, "took longer than its deadline", logStart_));
    EXPECT_TRUE(sw::test::logged(sw::LogLevel::Warning, "remote config: fetch failed: no answer within 1 s", logStart_));
  }
  EXPECT_GE(server_.connections(), 1) << "the fetch reached the server";
  EXPECT_LT(slowest, kLongestFrameMs) << "a frame waited on the server";
  RecordProperty("slowestFrameMs", std::to_string(slowest));
  EXPECT_GT(frames, 10) << "the game went on while the fetch was under way";
  EXPECT_EQ(remote->lastFetchStatus(), sw::RemoteFetchStatus::Failure);
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].outcome, sw::RemoteFetchOutcome::Failed);
  EXPECT_EQ(answers[0].status, sw::RemoteFetchStatus::Failure);
  EXPECT_FALSE(answers[0].values);
  EXPECT_TRUE(answers[0].inFrame);
  EXPECT_FALSE(answers[0].failure.empty());
  if (GetParam() == Stall::Drip) {
    EXPECT_EQ(answers[0].failure, "no answer within 1 s");
  }
  remote->setAnswerTap({});
}

TEST_P(StallingRemoteServer, TheEngineGoesAtOnceWhileAFetchIsUnderWay) {
  engine().launch();
  for (int i = 0; i < 600 && server_.connections() == 0; ++i) frames(1);
  ASSERT_GE(server_.connections(), 1);
  const Clock::time_point before = Clock::now();
  stop();
  EXPECT_LT(std::chrono::duration<double>(Clock::now() - before).count(), 0.5) << "the engine waited on the server";
  // The server closes after this: the worker, left to finish, touches nothing that went.
}

INSTANTIATE_TEST_SUITE_P(Stalls, StallingRemoteServer,
                         ::testing::Values(Stall::Silent, Stall::Drip, Stall::NeverCloses),
                         [](const ::testing::TestParamInfo<Stall>& info) {
                           switch (info.param) {
                             case Stall::Silent: return std::string("Silent");
                             case Stall::Drip: return std::string("Drip");
                             case Stall::NeverCloses: return std::string("NeverCloses");
                           }
                           return std::string("?");
                         });

}  // namespace
