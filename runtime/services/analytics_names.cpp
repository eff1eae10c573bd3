/*
 * Turns a dependency status into its enumerator's name; a value outside the four cases, such as
 * one cast from an integer, gives "UnavailableOther".
 */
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

}  // namespace sw
