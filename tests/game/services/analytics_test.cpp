// FirebaseEvents on the real content: the dependency check a second into the menu, answered on
// the client's thread and handed to the game thread; events before and after readiness; a failed
// check; the funnel and share events; crash reports; a second instance.
#include <gtest/gtest.h>

#include "platform/app.h"
#include "platform/scene.h"
#include "platform/scene_manager.h"
#include "runtime/services/local_analytics.h"
#include "runtime/services/local_remote_config.h"
#include "services/firebase_events.h"
#include "services/firebase_remote_configuration.h"
#include "support/game_fixture.h"

namespace {

using sw::rt::AnalyticsRecord;
using Readiness = FirebaseEvents::Readiness;

// Launches the game to its menu and reads back what FirebaseEvents passed to the local analytics
// client. Records are taken from logStart_ on, so what earlier work left in the client does not
// count.
class AnalyticsGame : public sw::test::EngineTest {
 protected:
  sw::rt::LocalAnalytics& client() { return *sw::rt::LocalAnalytics::installed(); }
  sw::rt::LocalRemoteConfig& remote() { return *sw::rt::LocalRemoteConfig::installed(); }
  void launchToMenu() {
    engine().launch();
    // At most 600 frames; if the menu never comes, the missing instance fails the check that
    // follows.
    for (int i = 0; i < 600 && sw::SceneManager::activeSceneName() != "Scn_Menu"; ++i) frames(1);
    ASSERT_NE(FirebaseEvents::instance, nullptr) << "the menu scene brings it";
  }
  // Runs frames until the check was asked and its answer handed over (a handful of frames).
  void untilAnswered() {
    // Stops at the frame in which the check is asked, or after 200. The answer needs the two
    // further frames below before readiness can be tested.
    for (int i = 0; i < 200 && !FirebaseEvents::instance->dependencyCheckAsked(); ++i) frames(1);
    ASSERT_TRUE(FirebaseEvents::instance->dependencyCheckAsked());
    frames(2);  // the answer in the services' slot, then the main-thread queue
  }
  // Events of this test named `name`, with their first parameter as "param=value".
  std::vector<std::string> events(const std::string& name) {
    // Keeps the order of sending. An event without parameters gives an empty string, so it still
    // counts as sent; further parameters are left out, and {"a", "1"}, {"b", 2.0} would read
    // "a=1".
    std::vector<std::string> out;
    for (const auto& r : client().recordsSinceLogIndex(logStart_))
      if (r.kind == AnalyticsRecord::Kind::Event && r.name == name)
        out.push_back(r.parameters.empty() ? std::string()
                                           : r.parameters[0].name + "=" + sw::rt::parameterText(r.parameters[0]));
    return out;
  }
  int recordsOf(AnalyticsRecord::Kind kind) {
    // Each comparison adds 1 for a match and 0 otherwise.
    int n = 0;
    for (const auto& r : client().recordsSinceLogIndex(logStart_)) n += r.kind == kind;
    return n;
  }
};

TEST_F(AnalyticsGame, TheCheckIsAskedASecondIntoTheMenuAndReadinessLetsEventsThrough) {
  launchToMenu();
  // Held by reference so that the last check can compare addresses after the level has loaded.
  auto& door = *FirebaseEvents::instance;
  EXPECT_EQ(door.isFirebaseInit, Readiness::MissingDependency) << "the scene's value";
  run("call MenuUIManager.Menu_Action Settings");
  EXPECT_TRUE(events("Funnel_Settings").empty()) << "dropped before the check succeeded";
  // Just short of the second after which the check is due, so the frames run by untilAnswered are
  // the ones that see it asked.
  seconds(0.9f);
  EXPECT_FALSE(door.dependencyCheckAsked());
  untilAnswered();
  EXPECT_EQ(door.isFirebaseInit, Readiness::Ready);
  EXPECT_TRUE(client().analyticsCollectionEnabled());
  EXPECT_TRUE(client().crashCollectionEnabled());
  // The fetch may have finished already or still be running when this line is reached, so either
  // sign of it is enough.
  EXPECT_TRUE(sw::test::logged(sw::LogLevel::Warning, "Fetch completed successfully!", logStart_) ||
              remote().fetchesUnderWay() == 1)
      << "the remote fetch was started";

  run("call MenuUIManager.Menu_Action Settings\ncall MenuUIManager.Menu_Action Unheard");
  EXPECT_EQ(events("Funnel_Settings"), std::vector<std::string>{"Scene1=Settings"});
  EXPECT_EQ(events("Funnel_Unheard"), std::vector<std::string>{"Scene1=Unheard"}) << "an unknown action is sent too";
  run("call BtnAct_AdsRelated.Call_NativeShare");
  EXPECT_EQ(events("NativeShare"), std::vector<std::string>{"Success="}) << "the empty value is sent, not left out";

  run("level 1");
  // The same kind of funnel event carries Scene2 as its parameter name when sent from a level, and
  // Scene1 from the menu.
  run("call InGameUIHandler.InGameUIAction Pause\ncall InGameUIHandler.InGameUIAction Resume");
  EXPECT_EQ(events("Funnel_Pause"), std::vector<std::string>{"Scene2=Pause"});
  EXPECT_EQ(events("Funnel_Resume"), std::vector<std::string>{"Scene2=Resume"});
  EXPECT_EQ(FirebaseEvents::instance, &door) << "the door survives the level's load";
}

TEST_F(AnalyticsGame, ASceneThatStartsReadySendsFromTheFirstFrame) {
  // Built by hand without launching the menu, so readiness can be set before the component's first
  // frame and no dependency check has to be waited for.
  auto* door = sw::GameObject::create("Events")->addComponent<FirebaseEvents>();
  door->isFirebaseInit = Readiness::Ready;
  frames(1);
  analytics::logEvent("Early", "p", "v");
  analytics::setUserProperty("Level", "3");
  EXPECT_EQ(events("Early"), std::vector<std::string>{"p=v"});
  EXPECT_EQ(recordsOf(AnalyticsRecord::Kind::UserProperty), 1);
}

TEST_F(AnalyticsGame, AFailedCheckSwitchesNothingOnAndStartsNoFetch) {
  for (auto status : {sw::AnalyticsDependencies::UnavailableMissing, sw::AnalyticsDependencies::UnavailableOther}) {
    SCOPED_TRACE(sw::toString(status));
    // A new process for each status, because the answer has to be in place before the launch that
    // leads to the check.
    stop();
    start();
    client().setDependencyAnswer(status);
    // Both switches start off, so finding them still off afterwards shows that the failed check
    // did not turn them on.
    client().setAnalyticsCollectionEnabled(false);
    client().setCrashCollectionEnabled(false);
    launchToMenu();
    untilAnswered();
    EXPECT_TRUE(sw::test::logged(sw::LogLevel::Error,
                                 std::string("Could not resolve all Firebase dependencies: ") + sw::toString(status),
                                 logStart_));
    EXPECT_EQ(FirebaseEvents::instance->isFirebaseInit, Readiness::MissingDependency);
    EXPECT_FALSE(client().analyticsCollectionEnabled());
    EXPECT_FALSE(client().crashCollectionEnabled());
    EXPECT_EQ(remote().fetchesUnderWay(), 0u);
    EXPECT_FALSE(sw::test::logged(sw::LogLevel::Info, "Fetch completed", logStart_));
    // With collection on at the client, the missing event below can be put down to readiness and
    // not to the client's own switch.
    client().setAnalyticsCollectionEnabled(true);
    run("call MenuUIManager.Menu_Action Settings");
    EXPECT_TRUE(events("Funnel_Settings").empty());
  }
}

TEST_F(AnalyticsGame, CrashReportsAndKeysGoOutWhateverTheReadiness) {
  auto* door = sw::GameObject::create("Events")->addComponent<FirebaseEvents>();
  frames(1);
  ASSERT_EQ(door->isFirebaseInit, Readiness::MissingDependency);
  // Two crash calls are expected to leave three records, since the device identifier goes out as
  // the crash user id as well. The two events after them add nothing while the check has not
  // succeeded.
  door->SendCustomException("the level template did not read");
  door->SetCrashKey("scene", "Scn_Levels_New");
  door->LogFirebaseEvent2("Numbers", "n", 2.5);
  door->LogMulFirebaseEvent("Many", {{"a", "1"}, {"b", 2.0}});
  auto records = client().recordsSinceLogIndex(logStart_);
  ASSERT_EQ(records.size(), 3u) << "the two events wait for readiness";
  EXPECT_EQ(records[0].kind, AnalyticsRecord::Kind::NonFatal);
  EXPECT_EQ(records[0].value, "the level template did not read");
  EXPECT_EQ(records[1].kind, AnalyticsRecord::Kind::CrashUserId);
  EXPECT_EQ(records[1].value, sw::App::deviceUniqueIdentifier());
  EXPECT_EQ(records[2].kind, AnalyticsRecord::Kind::CrashKey);
  door->isFirebaseInit = Readiness::Ready;
  door->LogFirebaseEvent2("Numbers", "n", 2.5);
  // Sent last, so back() finds this event, and its two parameters show that the whole list arrived
  // and not just the first pair.
  door->LogMulFirebaseEvent("Many", {{"a", "1"}, {"b", 2.0}});
  EXPECT_EQ(events("Numbers"), std::vector<std::string>{"n=2.5"});
  ASSERT_EQ(client().recordsSinceLogIndex(logStart_).back().parameters.size(), 2u);
}

TEST_F(AnalyticsGame, ASecondInstanceRemovesItselfAndEventsKeepFlowingThroughTheFirst) {
  launchToMenu();
  untilAnswered();
  FirebaseEvents* first = FirebaseEvents::instance;
  run("scene Scn_Menu");  // the menu again brings its own copy
  frames(1);
  // Comparing with the pointer saved before the reload shows that the copy did not take over the
  // shared instance.
  EXPECT_EQ(FirebaseEvents::instance, first);
  EXPECT_EQ(sw::findObjectsOfType<FirebaseEvents>(true).size(), 1u);
  run("call MenuUIManager.Menu_Action Gift");
  EXPECT_EQ(events("Funnel_Gift"), std::vector<std::string>{"Scene1=Gift"});
}

}  // namespace
