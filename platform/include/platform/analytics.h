#pragma once
// The analytics and crash-reporting service: named events with parameters, user properties,
// and the crash reporter's user id, custom keys and non-fatal reports.
//
// The service may be called from any thread; it may answer the dependency check on a thread of
// its own. Nothing here throws.
#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace sw {

// One parameter of an event: a text or a numeric value.
struct AnalyticsParameter {
  std::string name;
  std::variant<std::string, double> value;

  AnalyticsParameter(std::string n, std::string v) : name(std::move(n)), value(std::move(v)) {}
  AnalyticsParameter(std::string n, const char* v) : name(std::move(n)), value(std::string(v)) {}
  AnalyticsParameter(std::string n, double v) : name(std::move(n)), value(v) {}
  friend bool operator==(const AnalyticsParameter&, const AnalyticsParameter&) = default;
};

// What the dependency check answers: the service can be used, or why not.
enum class AnalyticsDependencies { Available = 0, UnavailableDisabled, UnavailableMissing, UnavailableOther };
// "Available", "UnavailableMissing"...
const char* toString(AnalyticsDependencies status);

class AnalyticsService {
 public:
  virtual ~AnalyticsService() = default;

  // Checks (and where it can, fixes) what the service needs on the device. The answer comes
  // later, possibly on another thread.
  virtual void checkDependencies(std::function<void(AnalyticsDependencies)> answer) = 0;
  // While collection is off, events and user properties are dropped. On at start.
  virtual void setAnalyticsCollectionEnabled(bool on) = 0;
  virtual void logEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters) = 0;
  virtual void setUserProperty(std::string_view name, std::string_view value) = 0;

  virtual void setCrashCollectionEnabled(bool on) = 0;
  virtual void setCrashUserId(std::string_view id) = 0;
  virtual void setCrashKey(std::string_view key, std::string_view value) = 0;
  // A handled error, reported without ending the program.
  virtual void recordNonFatal(std::string_view description) = 0;

  void logEvent(std::string_view name, std::string parameter, std::string value) {
    logEvent(name, {AnalyticsParameter(std::move(parameter), std::move(value))});
  }
  void logEvent(std::string_view name, std::string parameter, double value) {
    logEvent(name, {AnalyticsParameter(std::move(parameter), value)});
  }
};

namespace Analytics {

// The service's own names for its predefined level events and their level parameter.
inline constexpr const char* kEventLevelStart = "level_start";
inline constexpr const char* kEventLevelEnd = "level_end";
inline constexpr const char* kParameterLevelName = "level_name";

// The service is the one in sw::Services (platform/services.h); null when none is installed.

}  // namespace Analytics
}  // namespace sw
