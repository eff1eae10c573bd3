/*
 * Forwards events, user properties and crash data to the platform's analytics client. The
 * surviving instance installs itself as the analytics sink, waits a second after its start and
 * asks the client to check its dependencies. A positive answer, handled by OnDependencies on the
 * game thread, switches collection on and marks the client ready. The logging methods share
 * callClient, which drops calls made before that point.
 */
#include "services/firebase_events.h"

#include <exception>

#include "platform/app.h"
#include "platform/log.h"
#include "platform/main_thread.h"
#include "platform/routine.h"
#include "platform/services.h"
#include "services/firebase_remote_configuration.h"
#include "state/scene_survivor.h"

namespace {

constexpr float kCheckAfterSeconds = 1.0f;

}  // namespace

void FirebaseEvents::awake() {
  if (!surviveSceneLoadsOnce(*this, instance)) return;
  // The first door stays: a sink already installed (a test's recorder) keeps the events.
  if (!analytics::sink()) analytics::setSink(this);
}

// A rejected copy must leave the shared state alone. The sink is removed only if it is this
// object, so one installed by someone else stays.
void FirebaseEvents::onDestroy() {
  if (instance != this) return;
  instance = nullptr;
  if (analytics::sink() == this) analytics::setSink(nullptr);
}

void FirebaseEvents::start() {
  if (instance != this) return;  // a later copy, already on its way out
  startRoutine(CheckDependencies());
}

sw::Routine FirebaseEvents::CheckDependencies() {
  co_await sw::waitSeconds(kCheckAfterSeconds);
  sw::AnalyticsService* client = sw::Services::analytics();
  if (!client) {
    sw::log::info("analytics: no analytics client; dependencies not checked");
    co_return;
  }
  checkAsked_ = true;
  // The answer comes on the client's thread; the game's state is the game thread's.
  client->checkDependencies([](sw::AnalyticsDependencies status) {
    // Only the status is captured. The instance is looked up when the posted call runs, because it
    // may have been destroyed while the answer was on its way.
    sw::MainThread::post([status] {
      if (instance) instance->OnDependencies(status);
      else sw::log::info("analytics: dependency answer after the analytics door went");
    });
  });
}

// On any other status isFirebaseInit is left untouched. The client is fetched anew and may be gone
// by now; readiness is still set and the remote configuration fetched, and callClient tests the
// client again for each call.
void FirebaseEvents::OnDependencies(sw::AnalyticsDependencies status) {
  if (status != sw::AnalyticsDependencies::Available) {
    sw::log::error("Could not resolve all Firebase dependencies: {}", sw::toString(status));
    return;
  }
  sw::AnalyticsService* client = sw::Services::analytics();
  if (client) client->setAnalyticsCollectionEnabled(true);
  isFirebaseInit = Readiness::Ready;
  if (FirebaseRemoteConfiguration::instance) FirebaseRemoteConfiguration::instance->FetchLibrary();
  if (client) client->setCrashCollectionEnabled(true);
}

// The client promises not to throw; should one still do so, the failure is reported as a
// handled one rather than taking the frame down.
template <class Call>
void FirebaseEvents::callClient(Call&& call, bool report) {
  // Calls that come too early are lost, not queued for later.
  if (!ready()) return;
  sw::AnalyticsService* client = sw::Services::analytics();
  if (!client) return;
  try {
    call(*client);
  } catch (const std::exception& e) {
    if (report) SendCustomException(e.what());
  }
}

void FirebaseEvents::LogFirebaseEvent(const std::string& _log, const std::string& paramname, const std::string& value) {
  callClient([&](sw::AnalyticsService& c) { c.logEvent(_log, paramname, value); });
}

void FirebaseEvents::LogFirebaseEvent2(const std::string& _log, const std::string& paramname, double value) {
  callClient([&](sw::AnalyticsService& c) { c.logEvent(_log, paramname, value); });
}

void FirebaseEvents::LogMulFirebaseEvent(const std::string& _log,
                                         const std::vector<sw::AnalyticsParameter>& _parameters) {
  // A failure here is dropped without a report, as this call always has been.
  callClient([&](sw::AnalyticsService& c) { c.logEvent(_log, _parameters); }, false);
}

void FirebaseEvents::SetUserProperty(const std::string& propertyName, const std::string& propertyValue) {
  callClient([&](sw::AnalyticsService& c) { c.setUserProperty(propertyName, propertyValue); });
}

// Does not go through callClient: it works before the client is ready, and callClient itself uses
// it to report a failure, so routing it back could loop.
void FirebaseEvents::SendCustomException(const std::string& ex) {
  sw::AnalyticsService* client = sw::Services::analytics();
  if (!client) return;
  client->recordNonFatal(ex);
  client->setCrashUserId(sw::App::deviceUniqueIdentifier());
}

// Like SendCustomException, needs just a client and not the finished dependency check, so keys can
// be set early.
void FirebaseEvents::SetCrashKey(const std::string& _name, const std::string& _value) {
  if (sw::AnalyticsService* client = sw::Services::analytics()) client->setCrashKey(_name, _value);
}

void FirebaseEvents::describe(sw::TypeBuilder<FirebaseEvents>& t) {
  using F = FirebaseEvents;
  t.field("isFirebaseInit", &F::isFirebaseInit, sw::enumNameList(kReadinessNames));
  t.op("SendCustomException", &F::SendCustomException);
  t.op("LogFirebaseEvent", &F::LogFirebaseEvent);
  t.op("LogFirebaseEvent2", &F::LogFirebaseEvent2);
  t.op("SetUserProperty", &F::SetUserProperty);
  t.op("SetCrashKey", &F::SetCrashKey);
  t.op("OnDependencies", &F::OnDependencies);
}
