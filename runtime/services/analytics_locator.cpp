/*
 * Holds the process-wide pointer to the analytics service and turns dependency states into text.
 */
#include <atomic>

#include "platform/analytics.h"

namespace sw {

const char* toString(AnalyticsDependencies status) {
  switch (status) {
    case AnalyticsDependencies::Available: return "Available";
    case AnalyticsDependencies::UnavailableDisabled: return "UnavailableDisabled";
    case AnalyticsDependencies::UnavailableMissing: return "UnavailableMissing";
    case AnalyticsDependencies::UnavailableOther: return "UnavailableOther";
  }
  return "UnavailableOther";
}

namespace Analytics {
namespace {
// Service threads read it too.
std::atomic<AnalyticsService*> g_service{nullptr};
}  // namespace

// Null until setService is called. Only the pointer is kept and nothing here deletes the service,
// so whoever set it manages its lifetime.
AnalyticsService* service() { return g_service.load(); }
void setService(AnalyticsService* s) { g_service.store(s); }

}  // namespace Analytics
}  // namespace sw
