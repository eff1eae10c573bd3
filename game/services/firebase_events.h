#pragma once
// The game's one door to analytics and crash reporting. A second after its first frame it has
// the services' client check its dependencies; when they are available it switches collection on,
// becomes ready and starts the remote fetch. Events and user properties pass only while it is
// ready; crash reports and keys pass at once.
//
// The dependency answer comes on the client's thread and is handed to the game thread through
// the main-thread queue, so `isFirebaseInit` is only ever read and written on the game thread.
#include <string>
#include <vector>

#include "platform/analytics.h"
#include "platform/behaviour.h"
#include "platform/enum_names.h"
#include "services/analytics_events.h"

class FirebaseEvents final : public sw::Behaviour, public analytics::Sink {
 public:
  enum class Readiness { Ready = 0, MissingDependency = 1 };
  static constexpr sw::EnumName<Readiness> kReadinessNames[] = {{"Ready", Readiness::Ready},
                                                                {"MissingDependency", Readiness::MissingDependency}};

  static inline FirebaseEvents* instance = nullptr;

  // Scene value; the successful dependency check makes it Ready, nothing sets it back.
  Readiness isFirebaseInit = Readiness::MissingDependency;

  void awake() override;
  void start() override;
  void onDestroy() override;

  void LogFirebaseEvent(const std::string& _log, const std::string& paramname, const std::string& value) override;
  void LogFirebaseEvent2(const std::string& _log, const std::string& paramname, double value);
  void LogMulFirebaseEvent(const std::string& _log, const std::vector<sw::AnalyticsParameter>& _parameters);
  void SetUserProperty(const std::string& propertyName, const std::string& propertyValue) override;
  void SendCustomException(const std::string& ex);
  void SetCrashKey(const std::string& _name, const std::string& _value);

  // The client's answer, on the game thread.
  void OnDependencies(sw::AnalyticsDependencies status);
  bool dependencyCheckAsked() const { return checkAsked_; }

  static void describe(sw::TypeBuilder<FirebaseEvents>& t);
  static void resetProcessState() { instance = nullptr; }

 private:
  sw::Routine CheckDependencies();
  bool ready() const { return isFirebaseInit == Readiness::Ready; }
  // One call to the client once analytics is ready; a client that throws is reported as a handled
  // failure (when `report`) rather than taking the frame down.
  template <class Call>
  void callClient(Call&& call, bool report = true);

  bool checkAsked_ = false;
};
