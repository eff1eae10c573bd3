// The local remote-configuration service: fetching on its own thread from a file or a server,
// activation kept for the next run, the cache expiry on the wall clock, no network, publishing,
// and active values that cannot be read.
#include <gtest/gtest.h>

#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>
#include <thread>

#include "platform/services.h"
#include "runtime/core/app_services.h"
#include "runtime/services/local_remote_config.h"
#include "support/runtime_fixture.h"

namespace {

using sw::RemoteFetchOutcome;
using sw::RemoteFetchStatus;
using sw::rt::LocalRemoteConfig;

class LocalRemoteConfigTest : public ::testing::Test {
 protected:
  std::string active() const { return dir_.file("active.json"); }
  std::string published() const { return dir_.file("published.json"); }
  void publish(const std::string& text) { std::ofstream(published(), std::ios::trunc) << text; }
  // Fetches and waits for the answer; the thread it came on (the one that releases it: the work
  // ran on a thread of its own, the answer runs in the frame).
  std::thread::id fetch(LocalRemoteConfig& s, double expiry = 0) {
    std::thread::id answeredOn;
    RemoteFetchOutcome got = RemoteFetchOutcome::Cancelled;
    s.fetch(expiry, [&](RemoteFetchOutcome o) {
      got = o;
      answeredOn = std::this_thread::get_id();
    });
    s.joinFetches();
    outcome_ = got;
    return answeredOn;
  }
  void SetUp() override {
    sw::Services::setClock(&clock_);
    sw::Services::setDevice(&device_);
  }
  sw::test::TempDir dir_;
  sw::rt::ManualClock clock_;
  sw::rt::AppServicesImpl device_;
  RemoteFetchOutcome outcome_ = RemoteFetchOutcome::Cancelled;
};

// A server on 127.0.0.1 at a port of the system's choosing. The socket listens once the
// constructor returns, so a request made at once is queued, never refused: no waiting.
class LocalServer {
 public:
  LocalServer() {
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
  }
  ~LocalServer() { stop(); }
  void stop() {
    if (!thread_.joinable()) return;
    // stop() only ends a loop that has begun; the loop begins at once on its thread.
    while (!server_.is_running()) std::this_thread::yield();
    server_.stop();
    thread_.join();
  }
  httplib::Server& server() { return server_; }
  std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

 private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
};

TEST_F(LocalRemoteConfigTest, FetchAnswersOnTheThreadThatReleasesItAndActivationLastsIntoTheNextRun) {
  publish(R"({"MenuAd": "true", "RateUs_LevelCounter": 4, "Nothing": null})");
  {
    LocalRemoteConfig s(active(), published());
    EXPECT_EQ(s.activeValue("MenuAd"), std::nullopt);
    EXPECT_EQ(fetch(s), std::this_thread::get_id());
    EXPECT_EQ(outcome_, RemoteFetchOutcome::Completed);
    EXPECT_EQ(s.lastFetchStatus(), RemoteFetchStatus::Success);
    EXPECT_FALSE(s.lastFetchTime().empty());
    EXPECT_EQ(s.activeValue("MenuAd"), std::nullopt) << "fetched values are not active before activate()";
    EXPECT_TRUE(s.activate());
    EXPECT_FALSE(s.activate()) << "nothing new to activate";
  }
  LocalRemoteConfig next(active(), published());
  EXPECT_EQ(next.activeValue("MenuAd"), "true");
  EXPECT_EQ(next.activeValue("RateUs_LevelCounter"), "4");
  EXPECT_EQ(next.activeValue("Nothing"), "");
}

TEST_F(LocalRemoteConfigTest, TheCacheIsFreshForTheExpiryOnTheWallClock) {
  publish(R"({"MenuAd": "1"})");
  LocalRemoteConfig s(active(), published());
  fetch(s);
  ASSERT_TRUE(s.activate());
  const std::string firstTime = s.lastFetchTime();
  publish(R"({"MenuAd": "0"})");
  clock_.advanceSeconds(3599);
  fetch(s, 3600);
  EXPECT_EQ(s.lastFetchStatus(), RemoteFetchStatus::Success);
  EXPECT_FALSE(s.activate()) << "the cache is still fresh: nothing was read";
  EXPECT_EQ(s.lastFetchTime(), firstTime);
  clock_.advanceSeconds(1);
  fetch(s, 3600);
  ASSERT_TRUE(s.activate()) << "an hour on, the cache has expired";
  EXPECT_EQ(s.activeValue("MenuAd"), "0");
  EXPECT_NE(s.lastFetchTime(), firstTime);
  publish(R"({"MenuAd": "1"})");
  clock_.set({2025, 1, 1, 0, 0, 0});  // a clock put back does not make an old cache fresh
  fetch(s, 3600);
  EXPECT_TRUE(s.activate());
}

TEST_F(LocalRemoteConfigTest, WithoutNetworkAFetchFailsAndKeepsWhatIsInForce) {
  publish(R"({"MenuAd": "1"})");
  LocalRemoteConfig s(active(), published());
  device_.setNetworkReachable(false);
  fetch(s);
  EXPECT_EQ(outcome_, RemoteFetchOutcome::Failed);
  EXPECT_EQ(s.lastFetchStatus(), RemoteFetchStatus::Failure);
  EXPECT_FALSE(s.activate());
  device_.setNetworkReachable(true);
  fetch(s);
  EXPECT_EQ(s.lastFetchStatus(), RemoteFetchStatus::Success);
}

// A port of 127.0.0.1 that nothing listens on: bound to learn it, then closed.
int closedPort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof addr;
  ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  ::close(fd);
  return ntohs(addr.sin_port);
}

TEST_F(LocalRemoteConfigTest, FetchesFromAServer) {
  LocalServer server;
  server.server().Get("/values.json", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(R"({"MenuAd": "yes", "RateUs_LevelCounter": "4"})", "application/json");
  });
  LocalRemoteConfig s(active(), server.url("/values.json"));
  EXPECT_EQ(fetch(s), std::this_thread::get_id());
  EXPECT_EQ(outcome_, RemoteFetchOutcome::Completed);
  ASSERT_EQ(s.lastFetchStatus(), RemoteFetchStatus::Success);
  ASSERT_TRUE(s.activate());
  EXPECT_EQ(s.activeValue("MenuAd"), "yes");
  EXPECT_EQ(s.activeValue("RateUs_LevelCounter"), "4");
}

TEST_F(LocalRemoteConfigTest, AServerThatDoesNotAnswerWithValuesIsAFailedFetch) {
  LocalServer server;
  server.server().Get("/big", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(std::string(LocalRemoteConfig::kMaxBytes + 1, ' '), "application/json");
  });
  server.server().Get("/deep", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(std::string(100000, '[') + std::string(100000, ']'), "application/json");
  });
  server.server().Get("/text", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("<html>maintenance</html>", "text/html");
  });
  server.server().Get("/moved", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/text"); });
  const std::string refused = "http://127.0.0.1:" + std::to_string(closedPort()) + "/values.json";
  const std::pair<std::string, const char*> cases[] = {
      {server.url("/missing"), "answered 404"},
      {server.url("/big"), "larger than"},
      {server.url("/deep"), "nested deeper"},
      {server.url("/text"), "parse error"},
      {server.url("/moved"), "answered 302"},
      {refused, "Connection"},
      {"http://user:secret@127.0.0.1/values.json", "credentials"},
  };
  for (const auto& [url, reason] : cases) {
    SCOPED_TRACE(url);
    const std::size_t before = sw::rt::logRecordCount();
    LocalRemoteConfig s(active(), url);
    fetch(s);
    EXPECT_EQ(outcome_, RemoteFetchOutcome::Failed);
    EXPECT_EQ(s.lastFetchStatus(), RemoteFetchStatus::Failure);
    EXPECT_FALSE(s.activate());
    EXPECT_TRUE(sw::test::logged(sw::LogLevel::Warning, reason, before));
  }
}

// Credentials and query strings are secrets: a source is only ever shown with them as ***.
TEST(RedactUrl, CredentialsAndQueriesAreStarredOut) {
  const std::pair<const char*, const char*> cases[] = {
      {"http://user:secret@example.org/values.json", "http://***@example.org/values.json"},
      {"https://example.org/v.json?api_key=k3y&x=1", "https://example.org/v.json?***"},
      {"https://u:p@example.org:8443/v?token=t#part", "https://***@example.org:8443/v?***#part"},
      {"http://example.org/a@b/values.json", "http://example.org/a@b/values.json"},
      {"http://127.0.0.1:8080/values.json", "http://127.0.0.1:8080/values.json"},
      {"/profiles/p/remote_published.json", "/profiles/p/remote_published.json"},
  };
  for (const auto& [url, shown] : cases) EXPECT_EQ(sw::rt::redactUrl(url), shown) << url;
}

TEST_F(LocalRemoteConfigTest, AFailedFetchNeverLogsTheSourcesSecrets) {
  LocalServer server;
  const std::string sources[] = {"http://user:s3cret@127.0.0.1/values.json",
                                 server.url("/missing?api_key=s3cret"),
                                 "http://127.0.0.1:" + std::to_string(closedPort()) + "/v.json?token=s3cret"};
  for (const std::string& source : sources) {
    SCOPED_TRACE(sw::rt::redactUrl(source));
    const std::size_t before = sw::rt::logRecordCount();
    LocalRemoteConfig s(active(), source);
    fetch(s);
    EXPECT_EQ(outcome_, RemoteFetchOutcome::Failed);
    bool told = false;
    for (const sw::rt::LogRecord& r : sw::rt::logRecordsSince(before)) {
      EXPECT_EQ(r.message.find("s3cret"), std::string::npos) << r.message;
      told = told || r.message.find("***") != std::string::npos;
    }
    EXPECT_TRUE(told) << "the failure names the source, starred";
  }
}

TEST_F(LocalRemoteConfigTest, PublishingChangesOneKeyAndLeavesAFileThatDoesNotReadAlone) {
  std::string error;
  ASSERT_TRUE(LocalRemoteConfig::publishValue(published(), "MenuAd", "1", &error)) << error;
  ASSERT_TRUE(LocalRemoteConfig::publishValue(published(), "RemoteDataCarGame", R"({"WinCounter":"4"})", &error));
  ASSERT_TRUE(LocalRemoteConfig::publishValue(published(), "MenuAd", std::nullopt, &error));
  auto values = LocalRemoteConfig::readValues(published(), &error);
  EXPECT_EQ(values, (std::map<std::string, std::string>{{"RemoteDataCarGame", R"({"WinCounter":"4"})"}}));

  EXPECT_FALSE(LocalRemoteConfig::publishValue(published(), "Big", std::string(LocalRemoteConfig::kMaxBytes, 'x'),
                                               &error));
  EXPECT_NE(error.find("larger than"), std::string::npos) << error;
  publish("{broken");
  EXPECT_FALSE(LocalRemoteConfig::publishValue(published(), "MenuAd", "1", &error));
  std::ifstream in(published());
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "{broken");
  EXPECT_FALSE(LocalRemoteConfig::publishValue("http://127.0.0.1/values.json", "MenuAd", "1", &error));
}

TEST_F(LocalRemoteConfigTest, DamagedActiveValuesMeanNoneAreInForce) {
  for (const char* text : {"{broken", "[1, 2]", "\"text\""}) {
    std::ofstream(active(), std::ios::trunc) << text;
    LocalRemoteConfig s(active(), published());
    EXPECT_TRUE(s.activeValues().empty()) << text;
  }
}

}  // namespace
