#pragma once
// The game's door to analytics for code outside the services subsystem: events go to the
// surviving analytics behaviour when there is one, and are skipped (silently) when there is not.
#include <string>

namespace analytics {

// One event with its one parameter.
void logEvent(const std::string& event, const std::string& parameter, const std::string& value);
void setUserProperty(const std::string& name, const std::string& value);

// Where events go. The analytics behaviour installs itself while it lives.
struct Sink {
  virtual ~Sink() = default;
  virtual void LogFirebaseEvent(const std::string& event, const std::string& parameter, const std::string& value) = 0;
  virtual void SetUserProperty(const std::string& name, const std::string& value) = 0;
};
void setSink(Sink* sink);
Sink* sink();

}  // namespace analytics
