// Remote configuration: the reading rules, the record parser's limits, and the passes of
// FirebaseRemoteConfiguration on the local service (start pass, fetch, failures, a new run).
#include <gtest/gtest.h>

#include <httplib.h>

#include <atomic>
#include <fstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "ads/ad_manager.h"
#include "frontend/menu_ui_manager.h"
#include "platform/scene_manager.h"
#include "platform/services.h"
#include "runtime/services/local_remote_config.h"
#include "services/firebase_remote_configuration.h"
#include "services/remote_reading.h"
#include "state/static_variables.h"
#include "support/game_fixture.h"

namespace {

// An empty string reads as false here, while the integer reader in the next test refuses it. That
// difference decides where a pass over missing values stops: boolean rows get through, and the
// first integer row ends it.
TEST(RemoteReading, Booleans) {
  // Letter case does not matter, but spaces do: " true" gives no value, because the boolean reader
  // does not trim. A word that only begins like a known one ("yess") and a number other than 0 or
  // 1 give no value either, which is not the same as false.
  const std::pair<const char*, std::optional<bool>> cases[] = {
      {"TRUE", true}, {"Yes", true}, {"on", true}, {"1", true}, {"t", true}, {"Y", true},
      {"0", false},   {"OFF", false}, {"", false}, {"No", false}, {"f", false},
      {"2", std::nullopt}, {" true", std::nullopt}, {"yess", std::nullopt}};
  for (auto& [text, expected] : cases) EXPECT_EQ(remote::readBool(text), expected) << '"' << text << '"';
}

// Null and empty text both read as no value. Spaces around the number are allowed, spaces inside
// it are not, and at most one sign may lead it.
TEST(RemoteReading, Integers) {
  // 2147483647 is the largest 32-bit int and still reads. 2147483648 is one more and must give no
  // value instead of wrapping round to a negative number. Fractions and hexadecimal are refused
  // whole, so "3.5" does not become 3.
  const std::pair<std::optional<std::string>, std::optional<int>> cases[] = {
      {"3", 3},           {" -7 ", -7},          {"+12", 12},           {"2147483647", 2147483647},
      {"", std::nullopt}, {std::nullopt, std::nullopt}, {"2147483648", std::nullopt}, {"3.5", std::nullopt},
      {"0x10", std::nullopt}, {"+-1", std::nullopt}, {"+", std::nullopt}, {"1 2", std::nullopt}};
  for (auto& [text, expected] : cases) EXPECT_EQ(remote::readInt(text), expected) << text.value_or("<null>");
}

// The record parses even when single members are unusable, and each bad member is empty on its
// own. LoseCounter is the JSON number 5, not the string "5", so it counts as empty just like the
// absent BackButtonAd.
TEST(RemoteRecord, MembersOfTheWrongTypeOrMissingAreEmpty) {
  auto d = RemotePropertyData::parse(R"({"WinCounter": "4", "LoseCounter": 5, "ExtraTwoX": {"a": 1}})");
  ASSERT_TRUE(d);
  EXPECT_EQ(d->WinCounter, "4");
  EXPECT_EQ(d->LoseCounter, std::nullopt);
  EXPECT_EQ(d->BackButtonAd, std::nullopt);
  EXPECT_EQ(d->ExtraTwoX, std::nullopt);
}

// The parser answers with no record for text that is too deep, too long, cut short or not an
// object at the top.
TEST(RemoteRecord, HostileTextIsRefusedNotCopied) {
  // 100000 opening brackets would exhaust the stack of a parser that recurses once per level, so
  // this text has to be refused by a depth limit.
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  // This one is well-formed JSON with a member of the right name and type. Only its length, over
  // 100000 characters, can be the reason to refuse it.
  const std::string big = R"({"WinCounter": ")" + std::string(100000, '1') + R"("})";
  // The last text is short and valid but nests three arrays inside the object, which shows that
  // the depth limit is low and also covers members the record does not know. The cut to 40
  // characters below keeps a failure message readable.
  for (const std::string& text : {deep, big, std::string("{\"WinCounter\": "), std::string("[\"3\"]"),
                                  std::string("\"3\""), std::string("{\"a\": [[[1]]]}")})
    EXPECT_FALSE(RemotePropertyData::parse(text)) << text.substr(0, 40);
}

// Shared steps for the tests that drive one configuration object by hand: publish a set, create
// the object, fetch, then read the row count and the static targets.
class RemoteConfigTest : public sw::test::EngineTest {
 protected:
  // Looked up at each call instead of being kept, because several tests stop and start the engine
  // and must then talk to the service of the new run. It needs a running engine, since the pointer
  // is dereferenced unchecked.
  sw::rt::LocalRemoteConfig& service() { return *sw::rt::LocalRemoteConfig::installed(); }
  // Replaces the whole published set; nothing is merged with what stood there before. The
  // temporary stream closes at the end of the statement, so the file is complete before a fetch
  // can read it.
  void publish(const nlohmann::json& values) {
    std::ofstream(service().publishedPath(), std::ios::trunc) << values.dump();
  }
  // The configuration object as the menu scene brings it, after its first frame.
  FirebaseRemoteConfiguration& create(const std::string& extraTwoX = "0") {
    // The local record's ExtraTwoX has to be set before the first frame, because the start pass
    // runs in that frame and copies it to _extra2x. With "1" the tests see _extra2x equal to 1
    // right after this returns.
    auto* c = sw::GameObject::create("Remote")->addComponent<FirebaseRemoteConfiguration>();
    c->ExtraTwoX = extraTwoX;
    frames(1);
    return *c;
  }
  // Starts the fetch and hands its answer to the game: the service's thread ends, then one frame
  // drains the main-thread queue.
  void fetch(FirebaseRemoteConfiguration& c) {
    c.FetchLibrary();
    // Joining makes the test independent of thread timing. Without the frame after it the answer
    // would still be waiting in the queue, and the checks would see the state from before the
    // fetch.
    service().joinFetches();
    frames(1);
  }
  // Searches only the records from the given index on, so a test can tell a new error from one
  // that the start pass has already logged.
  bool errorLogged(const std::string& text, std::size_t from) const {
    return sw::test::logged(sw::LogLevel::Error, text, from);
  }
  bool errorLogged(const std::string& text) const { return errorLogged(text, logStart_); }
  bool warned(const std::string& text) const { return sw::test::logged(sw::LogLevel::Warning, text, logStart_); }

  // Not a value for every row: only five keys are present. Absent boolean rows read "" as false
  // and pass, so rows 1 to 14 apply and row 15, an integer without a value, ends the pass. The
  // "off" for row 18 is therefore never reached. The record is itself JSON text inside a string
  // value, and " 3 " also exercises the trimming of integers.
  static nlohmann::json fullSet() {
    return {{"RemoteDataCarGame", R"({"WinCounter":"5","LoseCounter":"6","BackButtonAd":"1","ExtraTwoX":"1"})"},
            {"Play_HomeButton_Ad", "yes"},
            {"RateUs_LevelCounter", "7"},
            {"RateUs_DaysCounter", " 3 "},
            {"DisplayLevelEndBanner", "off"}};
  }
  // The static targets of rows 4, 11, 12, 13 and 18.
  static std::tuple<int, bool, int, int, bool> statics() {
    return {StaticVariables::_extra2x, StaticVariables::playAdOnHomeButton, StaticVariables::rateus_levelCouter,
            StaticVariables::displayDate_Counter, StaticVariables::showGameEndBanner};
  }
};

// With nothing activated yet, rows 1 to 4 come from the local record and rows 5 to 11 are booleans
// that read "" as false. Row 12 is the first integer read from the remote values, so the pass ends
// there with 11 rows applied.
TEST_F(RemoteConfigTest, FirstRunStopsAtTheRateUsCounterWithAnError) {
  // Set to true beforehand so that the false expected below proves row 11 was written, and not
  // merely left at a value it already had.
  StaticVariables::playAdOnHomeButton = true;
  auto& c = create("1");
  EXPECT_EQ(c.rowsAppliedLastPass(), 11);
  EXPECT_EQ(statics(), std::make_tuple(1, false, 2, 1, true));
  EXPECT_TRUE(errorLogged("RateUs_LevelCounter")) << "the start pass reports where it stopped, first run or not";
  EXPECT_TRUE(sw::test::logged(sw::LogLevel::Error, "\"RateUs_LevelCounter\" (row 12) does not read", logStart_));
}

// Covers both halves of activation: the values reach their fields in the run that fetched them,
// and the start pass of the next run finds them without a fetch.
TEST_F(RemoteConfigTest, FetchedValuesApplyAndAreInForceInTheNextRun) {
  publish(fullSet());
  auto& c = create();
  fetch(c);
  EXPECT_TRUE(sw::test::logged(sw::LogLevel::Warning, "Fetch completed successfully!", logStart_));
  EXPECT_TRUE(sw::test::logged(sw::LogLevel::Info, "Remote data loaded and ready (last fetch time", logStart_));
  // Rows 14 and later have no value in the set: the pass stops at row 15 (row 14 reads "" as false).
  EXPECT_EQ(c.rowsAppliedLastPass(), 14);
  // The last member stays true although the set says "off", because the pass ended at row 15 and
  // DisplayLevelEndBanner is row 18.
  EXPECT_EQ(statics(), std::make_tuple(1, true, 7, 3, true));

  publish({});  // what the operators publish now does not matter to the next run's start pass
  stop();
  start();
  // The local record of this new object has ExtraTwoX "0", so _extra2x is 0 in the next run while
  // the remote rows still give 7 and 3.
  auto& next = create();
  EXPECT_EQ(next.rowsAppliedLastPass(), 14);
  // The start pass applies the local record to rows 1 to 4, the active values to the rest.
  EXPECT_EQ(statics(), std::make_tuple(0, true, 7, 3, true));
}

// A missing record member ends the pass just as an unreadable remote value does. BackButtonAd is
// row 3, so the ExtraTwoX of "1" in row 4 is not applied and _extra2x keeps the 0 of the start
// pass. Nothing after it is applied either, which leaves the level counter at 2 instead of 7.
TEST_F(RemoteConfigTest, ARecordWithoutBackButtonAdAppliesRowsOneAndTwoOnly) {
  auto set = fullSet();
  set["RemoteDataCarGame"] = R"({"WinCounter":"5","LoseCounter":"6","ExtraTwoX":"1"})";
  publish(set);
  auto& c = create();
  fetch(c);
  EXPECT_EQ(c.rowsAppliedLastPass(), 2);
  EXPECT_EQ(statics(), std::make_tuple(0, false, 2, 1, true));
}

// Play_HomeButton_Ad is row 11, and "2" is no boolean. Ten rows stay applied, among them _extra2x
// = 1 from row 4: a pass that ends early does not undo its earlier rows.
TEST_F(RemoteConfigTest, ABooleanThatDoesNotReadEndsThePassThere) {
  auto set = fullSet();
  set["Play_HomeButton_Ad"] = "2";
  publish(set);
  auto& c = create();
  fetch(c);
  EXPECT_EQ(c.rowsAppliedLastPass(), 10);
  EXPECT_EQ(statics(), std::make_tuple(1, false, 2, 1, true));
}

// Each case starts a fresh run and checks three things: the warning, whether the configuration
// still holds a record, and whether _extra2x was written again. In none of them does a pass get as
// far as row 12.
TEST_F(RemoteConfigTest, OutcomesThatChangeNothingOrOnlyTheLocalRecord) {
  struct Case {
    const char* name;
    nlohmann::json set;
    // Empty means that the service answers from the published set. Otherwise the next fetch is
    // made to end with this outcome and status.
    std::optional<std::pair<sw::RemoteFetchOutcome, sw::RemoteFetchStatus>> forced;
    const char* warning;
    // Whether the configuration's data still holds a record after the fetch. A record that does
    // not parse leaves the old one in place, while a set without the key clears it.
    bool recordKept;
  };
  auto invalid = fullSet();
  invalid["RemoteDataCarGame"] = "{not json";
  auto withoutRecord = fullSet();
  withoutRecord.erase("RemoteDataCarGame");
  const Case cases[] = {
      {"pending", fullSet(), std::make_pair(sw::RemoteFetchOutcome::Completed, sw::RemoteFetchStatus::Pending),
       "Fetch completed successfully!", true},
      {"failed", fullSet(), std::make_pair(sw::RemoteFetchOutcome::Failed, sw::RemoteFetchStatus::Failure),
       "Fetch encountered an error.", true},
      {"cancelled", fullSet(), std::make_pair(sw::RemoteFetchOutcome::Cancelled, sw::RemoteFetchStatus::Failure),
       "Fetch canceled.", true},
      {"invalid record", invalid, std::nullopt, "Fetch completed successfully!", true},
      {"no record", withoutRecord, std::nullopt, "Fetch completed successfully!", false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    stop();
    // Removed between stop and start, while no engine is running, so that each case begins without
    // the file the case before it may have left.
    std::filesystem::remove(profile_.file("remote_config.json"));
    start();
    publish(k.set);
    // Has to come after start, because it steers the service of the run that is about to fetch.
    if (k.forced) service().failNextFetch(k.forced->first, k.forced->second);
    auto& c = create("1");
    StaticVariables::_extra2x = 9;  // what a failure puts back from the local record is visible
    fetch(c);
    EXPECT_TRUE(sw::test::logged(sw::LogLevel::Warning, k.warning, logStart_)) << "every outcome is a warning";
    EXPECT_EQ(c.data.has_value(), k.recordKept);
    // Only a fetch with status Failure applies the local record again, which turns the 9 back into
    // 1. The pending case is forced too, but its status is not Failure, so the 9 stays, as it does
    // for the invalid and the missing record.
    EXPECT_EQ(StaticVariables::_extra2x, k.forced && k.forced->second == sw::RemoteFetchStatus::Failure ? 1 : 9);
    EXPECT_EQ(StaticVariables::rateus_levelCouter, 2);
  }
}

// Deleting the published file is not a failed fetch: the defaults are served instead, and they
// have a readable value for every one of the 19 rows.
TEST_F(RemoteConfigTest, WithNothingPublishedInTheProfileTheContentsDefaultsArePublished) {
  std::filesystem::remove(service().publishedPath());
  auto& c = create();
  fetch(c);
  EXPECT_EQ(c.rowsAppliedLastPass(), 19);
  EXPECT_EQ(StaticVariables::rateus_levelCouter, 2);
  EXPECT_TRUE(AdManager::Instance == nullptr || AdManager::Instance->_playWinAds);
}

// The file is checked as a whole before any value is used. Valid JSON with an array at the top
// fails in the same way as text nested 5000 deep, and both end in the local record being applied
// again.
TEST_F(RemoteConfigTest, APublishedFileThatIsTooDeepOrNoObjectIsAFailedFetch) {
  for (bool deep : {false, true}) {
    stop();
    start();
    if (deep) std::ofstream(service().publishedPath()) << std::string(5000, '[') << std::string(5000, ']');
    else std::ofstream(service().publishedPath()) << "[\"MenuAd\"]";
    auto& c = create("1");
    // A marker that no record here contains. Finding 1 afterwards shows that the failure path
    // really wrote the field from the local record.
    StaticVariables::_extra2x = 9;
    fetch(c);
    EXPECT_TRUE(warned("Fetch encountered an error."));
    EXPECT_EQ(service().lastFetchStatus(), sw::RemoteFetchStatus::Failure);
    EXPECT_EQ(StaticVariables::_extra2x, 1);
  }
}

TEST_F(RemoteConfigTest, ASecondInstanceRemovesItselfAndTheFirstKeepsRunning) {
  auto& first = create();
  sw::GameObject::create("Remote2")->addComponent<FirebaseRemoteConfiguration>();
  // Taken after the first object's start pass, which logs the same RateUs_LevelCounter error.
  // Searching from the start of the log would find that one and blame the copy.
  const std::size_t before = sw::rt::logRecordCount();
  frames(1);
  EXPECT_FALSE(errorLogged("RateUs_LevelCounter", before)) << "the copy ran a pass";
  EXPECT_EQ(FirebaseRemoteConfiguration::instance, &first);
  // The whole second object is gone after one frame, not just its component, and the static
  // instance still points at the first.
  EXPECT_EQ(sw::GameObject::findPath("Remote2"), nullptr);
}

// The pass must cope with targets that are no longer alive. A value whose target is gone is
// dropped, the row still counts as applied, and the pass goes on to the rows after it.
TEST_F(RemoteConfigTest, AFetchWhileALevelIsInPlayReachesTheSurvivingManagersAndTheStatics) {
  nlohmann::json set = {
      {"RemoteDataCarGame", R"({"WinCounter":"7","LoseCounter":"8","BackButtonAd":"1","ExtraTwoX":"1"})"},
      {"Play_Win_Ad", "1"}, {"Play_lose_Ad", "1"}, {"Play_Launch_Ad", "1"}, {"Play_PlayButton_Ad", "1"},
      {"Play_CarSelectionButton_Ad", "1"}, {"Play_LevelSelection_Ad", "1"}, {"Play_HomeButton_Ad", "1"},
      {"RateUs_LevelCounter", "4"}, {"RateUs_DaysCounter", "2"}, {"RateUs_LaunchScreenBool", "1"},
      {"RateUs_LaunchScreenCounterDays", "6"}, {"LeaderBoardDisplay", "1"}, {"DisplayBannerAd", "1"},
      {"DisplayLevelEndBanner", "0"}, {"MenuAd", "1"}};
  publish(set);
  // The game's own fetch, a second into the menu, answers 20 s later: the level is in play by then.
  service().setAnswerSeconds(20);
  engine().launch();
  // The frame limit turns a launch that never reaches the menu into a failed assertion below
  // instead of an endless loop.
  for (int i = 0; i < 600 && sw::SceneManager::activeSceneName() != "Scn_Menu"; ++i) frames(1);
  ASSERT_NE(AdManager::Instance, nullptr);
  ASSERT_NE(FirebaseRemoteConfiguration::instance, nullptr) << "the menu scene brings it";
  // This reference is used again after the level has loaded, so it relies on the configuration
  // object surviving the change of scene.
  auto& c = *FirebaseRemoteConfiguration::instance;
  run("level 1");
  for (int i = 0; i < 600 && service().fetchesUnderWay() == 0; ++i) frames(1);
  ASSERT_EQ(service().fetchesUnderWay(), 1u);
  EXPECT_EQ(AdManager::Instance->interstitialWinFrequency, 3) << "the start pass: the scene's local record";
  for (int i = 0; i < 2000 && service().fetchesUnderWay() > 0; ++i) frames(1);
  // Confirms the premise of the test: the menu's manager is gone while the answer is being
  // applied. The frame that follows drains the queue that holds the answer.
  ASSERT_EQ(MenuUIManager::Instance, nullptr);
  frames(1);
  EXPECT_EQ(sw::SceneManager::activeSceneName(), "Scn_Levels_New");
  EXPECT_EQ(c.rowsAppliedLastPass(), 19);
  EXPECT_EQ(AdManager::Instance->interstitialWinFrequency, 7);
  EXPECT_EQ(AdManager::Instance->interstitialLoseFrequency, 8);
  EXPECT_TRUE(AdManager::Instance->IsShowMenuAd);
  EXPECT_EQ(statics(), std::make_tuple(1, true, 4, 2, false));
  // The menu's switches were not there to receive the pass: the next menu starts from its scene.
  run("scene Scn_Menu");
  ASSERT_NE(MenuUIManager::Instance, nullptr);
  // The fetched set had "1" for both of these switches. The menu is built anew from its scene and
  // shows the scene's values, while AdManager below lived on and keeps its 7.
  EXPECT_EQ(MenuUIManager::Instance->playAdOnBackButton, 0);
  EXPECT_FALSE(MenuUIManager::Instance->playAdOnPlayButton);
  EXPECT_EQ(AdManager::Instance->interstitialWinFrequency, 7);
}

// A pending answer leaves the published value inactive, so the console first finds no value for
// the key. The published 9 outlives the restart, and an ordinary fetch in the second run activates
// it.
TEST_F(RemoteConfigTest, TheConsolePublishesSteersAndWaitsForAFetch) {
  auto& c = create();
  run("remote set RateUs_LevelCounter 9\nremote next pending");
  c.FetchLibrary();
  run("remote wait\nframes 1\nexpect remote RateUs_LevelCounter none");
  // Uses command instead of run because the expectation is meant to fail here, and the result code
  // is what gets checked.
  EXPECT_EQ(command("expect remote RateUs_LevelCounter 9").code, sw::rt::CommandResult::Unmet);
  stop();
  start();
  auto& next = create();
  // The set needs a record now: without one the pass does not get as far as row 12, and the level
  // counter would stay at 2. The backslashes are for the console's own quoting, since the raw
  // string passes them on unchanged.
  run(R"(remote set RemoteDataCarGame "{\"WinCounter\":\"1\",\"LoseCounter\":\"1\",\"BackButtonAd\":\"0\",\"ExtraTwoX\":\"0\"}")");
  next.FetchLibrary();
  run("remote wait\nframes 1\nexpect remote RateUs_LevelCounter 9");
  EXPECT_EQ(StaticVariables::rateus_levelCouter, 9);
}

// The fetch outlives the object that asked for it. Its queued answer must neither touch the
// destroyed component nor write the statics, so the level counter stays at 2 and does not become
// 7.
TEST_F(RemoteConfigTest, AnAnswerAfterTheConfigurationWentIsDropped) {
  publish(fullSet());
  auto& c = create();
  c.FetchLibrary();
  sw::Component::destroy(c.gameObject());
  frames(1);  // the object goes at the end of the frame
  service().joinFetches();
  frames(1);
  EXPECT_EQ(FirebaseRemoteConfiguration::instance, nullptr);
  EXPECT_EQ(StaticVariables::rateus_levelCouter, 2);
}

}  // namespace

namespace {

// The operators publish on a server: the game's own fetch, a second into the menu, reads it.
class RemoteFromServer : public sw::test::EngineTest {
 protected:
  // The port has to be known before the engine boots, because boot writes it into the source
  // address. Binding first and listening on a thread afterwards lets the system pick a free port
  // without a race.
  void SetUp() override {
    port_ = server_.bind_to_any_port("127.0.0.1");
    server_.Get("/remote.json", [this](const httplib::Request&, httplib::Response& res) {
      ++requests_;
      res.set_content(body_, "application/json");
    });
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    EngineTest::SetUp();
  }
  void TearDown() override {
    // The engine goes first, while the server can still answer it; only then is the server stopped
    // and its thread joined.
    EngineTest::TearDown();
    while (!server_.is_running()) std::this_thread::yield();  // stop() ends only a loop that began
    server_.stop();
    thread_.join();
  }
  std::unique_ptr<sw::rt::Engine> boot(sw::rt::EngineOptions options, std::string* error) override {
    options.remoteConfigSource = "http://127.0.0.1:" + std::to_string(port_) + "/remote.json";
    return EngineTest::boot(std::move(options), error);
  }

  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  // Atomic because the handler counts on the server's thread while the test reads on its own.
  std::atomic<int> requests_{0};
  // The record is a JSON string inside the JSON object, hence the escaped quotes.
  // RateUs_DaysCounter is missing, so the pass ends at row 13, after the level counter has been
  // set to 5.
  std::string body_ = R"({"RemoteDataCarGame": "{\"WinCounter\":\"9\",\"LoseCounter\":\"3\",\"BackButtonAd\":\"0\",\"ExtraTwoX\":\"1\"}",
                          "Play_HomeButton_Ad": "on", "RateUs_LevelCounter": "5"})";
};

TEST_F(RemoteFromServer, TheMenusFetchReadsTheServerAndTheValuesStayForTheNextRun) {
  engine().launch();
  for (int i = 0; i < 600 && !sw::test::logged(sw::LogLevel::Info, "Remote data loaded", logStart_); ++i) frames(1);
  EXPECT_EQ(requests_.load(), 1);
  ASSERT_NE(AdManager::Instance, nullptr);
  EXPECT_EQ(AdManager::Instance->interstitialWinFrequency, 9);
  EXPECT_EQ(StaticVariables::_extra2x, 1);
  EXPECT_TRUE(StaticVariables::playAdOnHomeButton);
  EXPECT_EQ(StaticVariables::rateus_levelCouter, 5);
  EXPECT_EQ(sw::rt::LocalRemoteConfig::installed()->activeValue("RateUs_LevelCounter"), "5");

  // The second run shows that the values come from the profile: the counter is 5 again in the menu
  // while the server has still seen a single request.
  stop();
  start();
  engine().launch();
  for (int i = 0; i < 600 && sw::SceneManager::activeSceneName() != "Scn_Menu"; ++i) frames(1);
  frames(1);
  EXPECT_EQ(requests_.load(), 1) << "not asked again yet";
  EXPECT_EQ(StaticVariables::rateus_levelCouter, 5) << "the start pass reads what was activated";
}

}  // namespace

namespace {

// Which remote key fills which field: every target of the table is alive in the menu, and each
// fetch publishes one boolean switched on and every integer with a value of its own, so a row
// that writes its neighbour's field (or reads its neighbour's key) shows as a wrong field.
class RemoteRows : public sw::test::EngineTest {
 protected:
  sw::rt::LocalRemoteConfig& service() { return *sw::rt::LocalRemoteConfig::installed(); }
  // The console answers in the form "address = value", and only the part after the first " = " is
  // returned. Output without that separator comes back whole, so a comparison fails with the full
  // text on show.
  std::string get(const std::string& address) {
    auto r = command("get " + address);
    EXPECT_EQ(r.code, sw::rt::CommandResult::Ok) << r.message;
    const auto eq = r.output.find(" = ");
    return eq == std::string::npos ? r.output : r.output.substr(eq + 3);
  }
};

struct Row {
  const char* key;      // the remote key, or the record member for rows 1 to 4
  const char* target;   // Type.field
};
// The order matters: the test puts the first four into the record and the rest into the set as
// keys of their own. Together with the twelve boolean rows this makes the 19 rows that a complete
// pass applies.
constexpr Row kIntegerRows[] = {
    {"WinCounter", "AdManager.interstitialWinFrequency"},
    {"LoseCounter", "AdManager.interstitialLoseFrequency"},
    {"BackButtonAd", "MenuUIManager.playAdOnBackButton"},
    {"ExtraTwoX", "StaticVariables._extra2x"},
    {"RateUs_LevelCounter", "StaticVariables.rateus_levelCouter"},
    {"RateUs_DaysCounter", "StaticVariables.displayDate_Counter"},
    {"RateUs_LaunchScreenCounterDays", "SplashAd._rateUsDaysCounter"},
};
constexpr Row kBooleanRows[] = {
    {"Play_Win_Ad", "AdManager._playWinAds"},
    {"Play_lose_Ad", "AdManager._playLoseAds"},
    {"Play_Launch_Ad", "SplashAd._playLaunchAd"},
    {"Play_PlayButton_Ad", "MenuUIManager.playAdOnPlayButton"},
    {"Play_CarSelectionButton_Ad", "UpgradeVechicle.carSelectPlayAd"},
    {"Play_LevelSelection_Ad", "LevelSelectionHandler.LevelSelectionAd"},
    {"Play_HomeButton_Ad", "StaticVariables.playAdOnHomeButton"},
    {"RateUs_LaunchScreenBool", "SplashAd._rateUsLaunchDisplay"},
    {"LeaderBoardDisplay", "LeaderBoardManager._displayLeaderBoardButton"},
    {"DisplayBannerAd", "RequestBanner._showBanner"},
    {"DisplayLevelEndBanner", "StaticVariables.showGameEndBanner"},
    {"MenuAd", "AdManager.IsShowMenuAd"},
};

TEST_F(RemoteRows, EachKeyFillsItsOwnField) {
  for (std::size_t on = 0; on < std::size(kBooleanRows); ++on) {
    SCOPED_TRACE(std::string("switched on: ") + kBooleanRows[on].key);
    // Within a run the integers differ by multiples of 10, and from run to run each one grows by
    // 1. With on = 2, row 0 gets 12 and row 1 gets 22; in the next run they are 13 and 23. A
    // swapped field and a value left over from the run before are therefore both visible.
    const auto value = [&](std::size_t row) { return std::to_string(10 * (row + 1) + static_cast<int>(on)); };
    nlohmann::json record = nlohmann::json::object();
    nlohmann::json set = nlohmann::json::object();
    for (std::size_t r = 0; r < std::size(kIntegerRows); ++r)
      (r < 4 ? record : set)[kIntegerRows[r].key] = value(r);
    set["RemoteDataCarGame"] = record.dump();
    // Exactly one switch is on in each run. If two rows were swapped, the wrong field would read
    // true and the right one false.
    for (std::size_t b = 0; b < std::size(kBooleanRows); ++b) set[kBooleanRows[b].key] = b == on ? "1" : "0";

    // A run of its own for each set: the menu's fetch (one per run, answered 5 s later, once the
    // level map is open) applies it to the live managers.
    stop();
    start();
    std::ofstream(service().publishedPath(), std::ios::trunc) << set.dump();
    service().setAnswerSeconds(5);
    engine().launch();
    for (int i = 0; i < 600 && sw::SceneManager::activeSceneName() != "Scn_Menu"; ++i) frames(1);
    // LevelSelectionHandler is one of the targets, so the level map must be open before the answer
    // arrives; the 5 seconds set above leave time for that.
    run("call MenuUIManager.Menu_Action LevelSelection");  // the level map's handler is alive too
    for (int i = 0; i < 600 && !sw::test::logged(sw::LogLevel::Info, "Remote data loaded", logStart_); ++i) frames(1);
    ASSERT_NE(FirebaseRemoteConfiguration::instance, nullptr);
    // Guards the comparisons below: if the pass had ended early, the later fields would differ for
    // a reason other than a wrong mapping.
    ASSERT_EQ(FirebaseRemoteConfiguration::instance->rowsAppliedLastPass(), 19);
    for (std::size_t r = 0; r < std::size(kIntegerRows); ++r)
      EXPECT_EQ(get(kIntegerRows[r].target), value(r)) << kIntegerRows[r].key;
    for (std::size_t b = 0; b < std::size(kBooleanRows); ++b)
      EXPECT_EQ(get(kBooleanRows[b].target), b == on ? "true" : "false") << kBooleanRows[b].key;
  }
}

}  // namespace
