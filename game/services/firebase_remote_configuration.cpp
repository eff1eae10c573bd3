/*
 * Copies remote-configuration values into the managers' fields and the static variables, driven by
 * one table that applyRows walks from top to bottom. At start the record is filled from the
 * scene's strings, rows 1 to 4 are applied, then the whole table. FetchLibrary asks the service
 * for fresh values; its answer passes through the main-thread queue to FetchComplete, which either
 * falls back to the record rows or activates the fetched set and has RefillRemoteValue replace the
 * record and run the table again.
 */
#include "services/firebase_remote_configuration.h"

#include <variant>

#include "ads/ad_manager.h"
#include "ads/request_banner.h"
#include "ads/splash_ad.h"
#include "frontend/level_selection_handler.h"
#include "frontend/menu_ui_manager.h"
#include "frontend/upgrade_vechicle.h"
#include "platform/log.h"
#include "platform/main_thread.h"
#include "platform/services.h"
#include "services/leader_board_manager.h"
#include "services/remote_reading.h"
#include "state/scene_survivor.h"
#include "state/static_variables.h"

namespace {

using Read = std::variant<int, bool>;
// RecordInt rows parse a string of `data`; Int and Bool rows parse the active text of their own
// remote key.
enum class Kind { RecordInt, Int, Bool };

// One target of a pass: where its text comes from, how it reads, where the value goes.
struct Row {
  // For record rows this name serves only the error message; the value is found through `member`.
  const char* key;  // the record member or the remote key
  Kind kind;
  // Must be set on each RecordInt row, since applyRows dereferences it there without a check.
  std::optional<std::string> RemotePropertyData::*member;  // record rows only
  // Must unpack the type that `kind` produces: asInt for RecordInt and Int, asBool for Bool.
  void (*write)(const Read& v);
};

// std::get throws std::bad_variant_access when a row's kind and its writer disagree, so a
// mismatched row fails on its first write.
int asInt(const Read& v) { return std::get<int>(v); }
bool asBool(const Read& v) { return std::get<bool>(v); }

// Writes a manager's field when the manager is present.
template <class T, class F, class V>
void set(F T::*field, T* manager, V value) {
  // Without a manager the value is dropped, yet the row still counts as applied and the pass goes
  // on.
  if (manager) manager->*field = value;
}

// The order of the table is the order of the writes.
const Row kRows[] = {
    {"WinCounter", Kind::RecordInt, &RemotePropertyData::WinCounter,
     [](const Read& v) { set(&AdManager::interstitialWinFrequency, AdManager::Instance, asInt(v)); }},
    {"LoseCounter", Kind::RecordInt, &RemotePropertyData::LoseCounter,
     [](const Read& v) { set(&AdManager::interstitialLoseFrequency, AdManager::Instance, asInt(v)); }},
    {"BackButtonAd", Kind::RecordInt, &RemotePropertyData::BackButtonAd,
     [](const Read& v) { set(&MenuUIManager::playAdOnBackButton, MenuUIManager::Instance, asInt(v)); }},
    {"ExtraTwoX", Kind::RecordInt, &RemotePropertyData::ExtraTwoX,
     [](const Read& v) { StaticVariables::_extra2x = asInt(v); }},
    {"Play_Win_Ad", Kind::Bool, nullptr,
     [](const Read& v) { set(&AdManager::_playWinAds, AdManager::Instance, asBool(v)); }},
    {"Play_lose_Ad", Kind::Bool, nullptr,
     [](const Read& v) { set(&AdManager::_playLoseAds, AdManager::Instance, asBool(v)); }},
    {"Play_Launch_Ad", Kind::Bool, nullptr,
     [](const Read& v) { set(&SplashAd::_playLaunchAd, SplashAd::instance, asBool(v)); }},
    {"Play_PlayButton_Ad", Kind::Bool, nullptr,
     [](const Read& v) { set(&MenuUIManager::playAdOnPlayButton, MenuUIManager::Instance, asBool(v)); }},
    {"Play_CarSelectionButton_Ad", Kind::Bool, nullptr,
     [](const Read& v) { set(&UpgradeVechicle::carSelectPlayAd, UpgradeVechicle::Instance, asBool(v)); }},
    {"Play_LevelSelection_Ad", Kind::Bool, nullptr,
     [](const Read& v) { set(&LevelSelectionHandler::LevelSelectionAd, LevelSelectionHandler::Instance, asBool(v)); }},
    {"Play_HomeButton_Ad", Kind::Bool, nullptr, [](const Read& v) { StaticVariables::playAdOnHomeButton = asBool(v); }},
    {"RateUs_LevelCounter", Kind::Int, nullptr, [](const Read& v) { StaticVariables::rateus_levelCouter = asInt(v); }},
    {"RateUs_DaysCounter", Kind::Int, nullptr, [](const Read& v) { StaticVariables::displayDate_Counter = asInt(v); }},
    {"RateUs_LaunchScreenBool", Kind::Bool, nullptr,
     [](const Read& v) { set(&SplashAd::_rateUsLaunchDisplay, SplashAd::instance, asBool(v)); }},
    {"RateUs_LaunchScreenCounterDays", Kind::Int, nullptr,
     [](const Read& v) { set(&SplashAd::_rateUsDaysCounter, SplashAd::instance, asInt(v)); }},
    {"LeaderBoardDisplay", Kind::Bool, nullptr,
     [](const Read& v) { set(&LeaderBoardManager::_displayLeaderBoardButton, LeaderBoardManager::_instance, asBool(v)); }},
    {"DisplayBannerAd", Kind::Bool, nullptr,
     [](const Read& v) {
       // The static takes the value even while no RequestBanner exists; the field below is reached
       // only on a live one.
       RequestBanner::remoteShowBanner = asBool(v);
       set(&RequestBanner::_showBanner, RequestBanner::_instance, asBool(v));
     }},
    {"DisplayLevelEndBanner", Kind::Bool, nullptr,
     [](const Read& v) { StaticVariables::showGameEndBanner = asBool(v); }},
    {"MenuAd", Kind::Bool, nullptr, [](const Read& v) { set(&AdManager::IsShowMenuAd, AdManager::Instance, asBool(v)); }},
};
constexpr int kRowCount = int(std::size(kRows));

// The active text of a remote key; a key without a value reads as "".
std::string activeText(const char* key) {
  // No service gives the same "" as a key without a value, so the caller handles both alike.
  auto* service = sw::Services::remoteConfig();
  if (!service) return {};
  return service->activeValue(key).value_or(std::string());
}

}  // namespace

void FirebaseRemoteConfiguration::awake() { surviveSceneLoadsOnce(*this, instance); }

void FirebaseRemoteConfiguration::onDestroy() {
  // A later copy being destroyed must not clear the pointer to the instance that serves.
  if (instance == this) instance = nullptr;
}

void FirebaseRemoteConfiguration::start() {
  if (instance != this) return;  // a later copy, already on its way out
  data = RemotePropertyData{};
  // The record has to be filled before either pass: the members of a new record are nullopt, which
  // would stop a pass at row 1.
  remotejsondatainit();
  DefaultValues();
  RefillInGameValuesWithRemote();
}

// Copies the scene's strings unchecked; text that is no integer shows up only when applyRows reads
// its row. Creates the record again if RefillRemoteValue had emptied it.
void FirebaseRemoteConfiguration::remotejsondatainit() {
  if (!data) data = RemotePropertyData{};
  data->WinCounter = WinCounter;
  data->LoseCounter = LoseCounter;
  data->BackButtonAd = BackButtonAd;
  data->ExtraTwoX = ExtraTwoX;
}

// The bounds 1 and 4 rely on the record rows standing first in kRows. The values come from the
// record in force, which after an earlier refill may be a fetched one.
void FirebaseRemoteConfiguration::DefaultValues() { applyRows(1, 4, true); }

void FirebaseRemoteConfiguration::RefillInGameValuesWithRemote() {
  sw::log::info("RefillInGameValuesWithRemote");
  applyRows(1, kRowCount, true);
}

// The bounds are not checked: `first` must be at least 1 and `last` at most kRowCount. Rows are
// written as they are read, so a pass that stops leaves the earlier rows with their new values.
bool FirebaseRemoteConfiguration::applyRows(int first, int last, bool logError) {
  rowsApplied_ = 0;
  for (int n = first; n <= last; ++n) {
    const Row& row = kRows[n - 1];
    std::optional<Read> value;
    if (row.kind == Kind::RecordInt) {
      if (!data) {
        if (logError) sw::log::error("remote values: no record \"{}\"; pass stopped at row {}", kRecordKey, n);
        return false;
      }
      if (auto i = remote::readInt((*data).*row.member)) value = *i;
    } else {
      auto* service = sw::Services::remoteConfig();
      const std::optional<std::string> active = service ? service->activeValue(row.key) : std::nullopt;
      const std::string text = active.value_or(std::string());  // a key without a value reads as ""
      // Empty text reads as false but not as an integer. With no service and a readable record,
      // rows 5 to 11 are therefore written false, then RateUs_LevelCounter at row 12 stops the
      // pass and rowsApplied_ stays 11.
      if (row.kind == Kind::Int) {
        if (auto i = remote::readInt(text)) value = *i;
      } else if (auto b = remote::readBool(text)) {
        value = *b;
      }
    }
    // Tests for a missing value, not a zero one: a 0 or a false that was read is still written.
    if (!value) {
      if (logError) sw::log::error("remote values: \"{}\" (row {}) does not read; pass stopped there", row.key, n);
      return false;
    }
    row.write(*value);
    rowsApplied_ = n;
  }
  return true;
}

void FirebaseRemoteConfiguration::FetchLibrary() {
  auto* service = sw::Services::remoteConfig();
  if (!service) {
    sw::log::info("remote values: no remote-configuration service; no fetch");
    return;
  }
  if (fetchRequested_) {
    sw::log::info("remote values: a fetch was already requested in this run");
    return;
  }
  // Nothing clears this flag, so an instance asks at most once, even when the fetch fails. The
  // return above for a missing service leaves it unset, so a later call can still fetch.
  fetchRequested_ = true;
  // The answer comes on the service's thread: only the game thread touches the managers, so the
  // completion is queued for it and finds the live instance there.
  service->fetch(0.0, [](sw::RemoteFetchOutcome outcome) {
    // Only the outcome travels, by value; a captured `this` could dangle if the object were
    // destroyed before the queue runs.
    sw::MainThread::post([outcome] {
      // An instance whose object is going this frame is gone for the answer as well: the answer
      // may arrive before the end of the frame that destroys it.
      if (instance && !instance->gameObject()->destroyRequested()) instance->FetchComplete(outcome);
      else sw::log::info("remote values: fetch answered after the configuration went");
    });
  });
}

// Decides in two steps: the outcome first, then the service's own last status. No outcome returns
// early, so a failed fetch whose status is Failure applies the default rows twice, with the same
// values.
void FirebaseRemoteConfiguration::FetchComplete(sw::RemoteFetchOutcome outcome) {
  switch (outcome) {
    case sw::RemoteFetchOutcome::Cancelled:
      sw::log::warning("Fetch canceled.");
      DefaultValues();
      break;
    case sw::RemoteFetchOutcome::Failed:
      sw::log::warning("Fetch encountered an error.");
      DefaultValues();
      break;
    case sw::RemoteFetchOutcome::Completed:
      sw::log::warning("Fetch completed successfully!");
      break;
  }
  auto* service = sw::Services::remoteConfig();
  if (!service) return;
  switch (service->lastFetchStatus()) {
    case sw::RemoteFetchStatus::Failure:
      DefaultValues();
      return;
    case sw::RemoteFetchStatus::Success:
      // Activation comes before the refill because the rows and the record are read from the
      // active values.
      service->activate();
      sw::log::info("Remote data loaded and ready (last fetch time {}).", service->lastFetchTime());
      RefillRemoteValue();
      return;
    case sw::RemoteFetchStatus::Pending:
      return;
  }
}

// Replaces the record whole, without merging in the scene's strings. Fetched text
// {"WinCounter":"3"} writes 3 in row 1, then the pass stops at row 2 because LoseCounter is
// missing.
void FirebaseRemoteConfiguration::RefillRemoteValue() {
  const std::string text = activeText(kRecordKey);
  if (text.empty()) {
    // With no record the pass below stops at row 1, so the remote keys are not applied either and
    // rowsApplied_ ends at 0.
    data.reset();
  } else {
    auto parsed = RemotePropertyData::parse(text);
    // No pass runs here, so rowsApplied_ still tells of the previous one.
    if (!parsed) return;  // not a record: handling ends, the record in force stays
    data = std::move(parsed);
  }
  sw::log::info("RefillInGameValuesWithRemote");
  // Unlike the passes at start, this one stops without an error line; rowsAppliedLastPass shows
  // how far it came.
  applyRows(1, kRowCount, false);
}

// Registers the four scene strings and the steps by name; `data` and the private state are left
// out.
void FirebaseRemoteConfiguration::describe(sw::TypeBuilder<FirebaseRemoteConfiguration>& t) {
  using F = FirebaseRemoteConfiguration;
  t.field("WinCounter", &F::WinCounter);
  t.field("LoseCounter", &F::LoseCounter);
  t.field("BackButtonAd", &F::BackButtonAd);
  t.field("ExtraTwoX", &F::ExtraTwoX);
  t.op("FetchLibrary", &F::FetchLibrary);
  t.op("remotejsondatainit", &F::remotejsondatainit);
  t.op("FetchComplete", &F::FetchComplete);
  t.op("DefaultValues", &F::DefaultValues);
  t.op("RefillInGameValuesWithRemote", &F::RefillInGameValuesWithRemote);
  t.op("RefillRemoteValue", &F::RefillRemoteValue);
}
