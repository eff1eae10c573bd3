// The remote configuration read from a server is an outside input: the recording keeps each
// answer in the frame it landed in, and the replay gives it there without asking the server,
// which may have changed its values or be gone.
#include <atomic>
#include <thread>

#include <gtest/gtest.h>
#include <httplib.h>

#include "platform/log.h"
#include "replay/recorder.h"
#include "replay/remote_answer.h"
#include "replay/replay_runner.h"
#include "runtime/services/local_remote_config.h"
#include "support/game_fixture.h"

namespace {

using K = replay::Event::Kind;

class ReplayRemoteAnswers : public sw::test::EngineTest {
 protected:
  void SetUp() override {
    port_ = server_.bind_to_any_port("127.0.0.1");
    server_.Get("/remote.json", [this](const httplib::Request&, httplib::Response& res) {
      ++requests_;
      std::lock_guard lock(bodyMutex_);
      res.set_content(body_, "application/json");
    });
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    EngineTest::SetUp();
  }
  void TearDown() override {
    EngineTest::TearDown();
    stopServer();
  }
  std::unique_ptr<sw::rt::Engine> boot(sw::rt::EngineOptions options, std::string* error) override {
    options.remoteConfigSource = url();
    return EngineTest::boot(std::move(options), error);
  }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/remote.json"; }
  void stopServer() {
    if (!thread_.joinable()) return;
    while (!server_.is_running()) std::this_thread::yield();  // stop() ends only a loop that began
    server_.stop();
    thread_.join();
  }
  void serve(std::string body) {
    std::lock_guard lock(bodyMutex_);
    body_ = std::move(body);
  }

  // The game launched to its menu, whose fetch reads the server, and a while after its answer.
  replay::File record() {
    replay::Recorder recorder(engine(), {.mode = "test", .program = "test"});
    recorder.onStep = [&](long, std::uint64_t) { recorded.push_back(recorder.hasher().whole()); };
    recorder.begin();
    EXPECT_EQ(engine().console().execute("prefs set introdone 1").code, sw::rt::CommandResult::Ok);
    recorder.launched();
    engine().launch();
    for (int i = 0; i < 900 && !sw::test::logged(sw::LogLevel::Info, "Remote data loaded", logStart_); ++i)
      world().step();
    for (int i = 0; i < 120; ++i) world().step();
    recorder.finish();
    activeAtEnd = engine().remoteConfig().activeValues();
    stop();  // the runner's engine is the only one, as in a process of its own
    return recorder.file();
  }

  replay::Verdict replayOf(replay::File file) {
    replayed.clear();
    std::string error;
    auto runner = replay::ReplayRunner::open(std::move(file), {.program = "test"}, &error);
    if (!runner) {
      ADD_FAILURE() << error;
      return {};
    }
    runner->onStep = [&](const replay::StepInfo&) { replayed.push_back(runner->hasher().whole()); };
    runner->runToEnd();
    replayedActive = runner->engine().remoteConfig().activeValues();
    return runner->verdict();
  }

  static std::vector<replay::Event> answersIn(const replay::File& f) {
    std::vector<replay::Event> out;
    for (const replay::Event& e : f.events)
      if (e.kind == K::RemoteAnswer) out.push_back(e);
    return out;
  }

  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  std::atomic<int> requests_{0};
  std::mutex bodyMutex_;
  std::string body_ = R"({"RemoteDataCarGame": "{\"WinCounter\":\"9\",\"LoseCounter\":\"3\",\"BackButtonAd\":\"0\",\"ExtraTwoX\":\"1\"}",
                          "Play_HomeButton_Ad": "on", "RateUs_LevelCounter": "5"})";
  std::vector<std::uint64_t> recorded, replayed;
  std::map<std::string, std::string> activeAtEnd, replayedActive;
};

TEST_F(ReplayRemoteAnswers, TheServersAnswerIsKeptInItsFrameAndReplayedWithoutTheServer) {
  const replay::File file = record();
  ASSERT_EQ(requests_.load(), 1) << "the menu's fetch asked the server";
  ASSERT_EQ(activeAtEnd.count("RateUs_LevelCounter"), 1u) << "the server's values came into force";
  const auto answers = answersIn(file);
  ASSERT_EQ(answers.size(), 1u);
  const auto answer = replay::answerOf(answers[0]);
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->fetch, 0);
  EXPECT_EQ(answer->outcome, sw::RemoteFetchOutcome::Completed);
  EXPECT_TRUE(answer->inFrame);
  ASSERT_TRUE(answer->values);
  EXPECT_EQ(answer->values->at("RateUs_LevelCounter"), "5");
  EXPECT_GT(answers[0].step, 0);
  EXPECT_LT(answers[0].step, file.end.steps);

  // The file as written and read back, then replayed with the server gone.
  std::string error;
  auto back = replay::decode(replay::encode(file), &error);
  ASSERT_TRUE(back) << error;
  stopServer();
  const replay::Verdict v = replayOf(*back);
  EXPECT_TRUE(v.same) << v.what;
  EXPECT_EQ(v.stateHash, file.end.stateHash);
  EXPECT_EQ(replayedActive, activeAtEnd) << "the recorded values, not what the server holds now";
  ASSERT_EQ(replayed.size(), recorded.size());
  for (std::size_t i = 0; i < recorded.size(); ++i) ASSERT_EQ(replayed[i], recorded[i]) << "after step " << i;
  EXPECT_EQ(requests_.load(), 1) << "the replay asked nobody";
}

TEST_F(ReplayRemoteAnswers, AServerThatNowAnswersOtherwiseIsNotAsked) {
  const replay::File file = record();
  serve(R"({"Play_HomeButton_Ad": "off", "RateUs_LevelCounter": "99"})");
  const replay::Verdict v = replayOf(file);
  EXPECT_TRUE(v.same) << v.what;
  EXPECT_EQ(replayedActive.at("RateUs_LevelCounter"), "5");
  EXPECT_EQ(requests_.load(), 1);
}

// A recorded answer changed (other values, or a failure in their place) is found at the frame
// it was given in, and the frames before it agree.
TEST_F(ReplayRemoteAnswers, AChangedAnswerIsFoundAtItsFrame) {
  const replay::File file = record();
  stopServer();
  struct Change {
    const char* name;
    std::function<void(replay::Event&)> apply;
  };
  const Change changes[] = {
      {"other values", [](replay::Event& e) { e.text = R"({"values":{"Play_HomeButton_Ad":"off","RateUs_LevelCounter":"7"}})"; }},
      {"a failure",
       [](replay::Event& e) {
         e.phase = static_cast<int>(sw::RemoteFetchOutcome::Failed);
         e.seconds = static_cast<int>(sw::RemoteFetchStatus::Failure);
         e.text = R"({"failure":"no answer within 15 s"})";
       }},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.name);
    replay::File changed = file;
    auto it = std::find_if(changed.events.begin(), changed.events.end(),
                           [](const replay::Event& e) { return e.kind == K::RemoteAnswer; });
    ASSERT_NE(it, changed.events.end());
    const long at = it->step;
    change.apply(*it);
    const replay::Verdict v = replayOf(changed);
    EXPECT_FALSE(v.same);
    EXPECT_EQ(v.firstDifference, at) << v.what;
    ASSERT_GT(replayed.size(), static_cast<std::size_t>(at));
    for (long i = 0; i < at; ++i) ASSERT_EQ(replayed[i], recorded[i]) << "step " << i << ", before the answer";
  }
}

// An answer moved to a frame before its fetch was asked finds nothing to answer; one whose
// fetch never comes is never taken: both are differences, not silently dropped.
TEST_F(ReplayRemoteAnswers, AnAnswerWithNoFetchToTakeItIsADifference) {
  const replay::File file = record();
  stopServer();
  replay::File early = file;
  auto it = std::find_if(early.events.begin(), early.events.end(),
                         [](const replay::Event& e) { return e.kind == K::RemoteAnswer; });
  ASSERT_NE(it, early.events.end());
  replay::Event moved = *it;
  early.events.erase(it);
  moved.step = 0;
  early.events.insert(early.events.begin(), moved);
  replay::Verdict v = replayOf(early);
  EXPECT_FALSE(v.same);
  EXPECT_EQ(v.firstDifference, 0) << v.what;
  EXPECT_NE(v.what.find("fetch 0"), std::string::npos) << v.what;

  replay::File extra = file;
  replay::Event second = answersIn(file).at(0);
  second.id = 5;  // a fetch the game never asks for
  extra.events.push_back(second);
  std::stable_sort(extra.events.begin(), extra.events.end(),
                   [](const replay::Event& a, const replay::Event& b) { return a.step < b.step; });
  v = replayOf(extra);
  EXPECT_FALSE(v.same);
  EXPECT_NE(v.what.find("fetch 5"), std::string::npos) << v.what;
}

}  // namespace

namespace {

// A console line that waits for the fetch ("remote wait") takes its answer between frames: the
// replay gives it inside the same line, before the next frame.
TEST_F(ReplayRemoteAnswers, AnAnswerAWaitTookBetweenFramesIsGivenInTheSameLine) {
  // A slow server's answer, which the replay need not know of: it gives what was taken.
  engine().remoteConfig().setAnswerSeconds(30);
  replay::Recorder recorder(engine(), {.mode = "test", .program = "test"});
  recorder.begin();
  for (const char* line : {"prefs set introdone 1", "launch"})
    ASSERT_EQ(engine().console().execute(line).code, sw::rt::CommandResult::Ok) << line;
  // The menu's fetch asked in a frame, and waited for at once.
  for (int i = 0; i < 900 && engine().remoteConfig().fetchesUnderWay() == 0; ++i) world().step();
  ASSERT_EQ(engine().remoteConfig().fetchesUnderWay(), 1u);
  ASSERT_EQ(engine().console().execute("remote wait").code, sw::rt::CommandResult::Ok);
  EXPECT_EQ(engine().remoteConfig().fetchesUnderWay(), 0u) << "the wait answered the fetch";
  for (int i = 0; i < 30; ++i) world().step();
  recorder.finish();
  const replay::File file = recorder.file();
  stop();
  stopServer();
  const auto answers = answersIn(file);
  ASSERT_FALSE(answers.empty());
  EXPECT_FALSE(answers.back().down) << "taken between frames";
  EXPECT_EQ(answers.back().step, file.end.steps - 30);
  const replay::Verdict v = replayOf(file);
  EXPECT_TRUE(v.same) << v.what;
}

}  // namespace
