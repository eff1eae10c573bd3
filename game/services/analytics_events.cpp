/*
 * Forwards events and user properties to one sink, held as a plain pointer and not owned, so its
 * installer must unset it before going.
 */
#include "services/analytics_events.h"

namespace analytics {
namespace {
Sink* g_sink = nullptr;
}

void setSink(Sink* s) { g_sink = s; }
Sink* sink() { return g_sink; }

void logEvent(const std::string& event, const std::string& parameter, const std::string& value) {
  if (g_sink) g_sink->LogFirebaseEvent(event, parameter, value);
}

void setUserProperty(const std::string& name, const std::string& value) {
  if (g_sink) g_sink->SetUserProperty(name, value);
}

}  // namespace analytics
