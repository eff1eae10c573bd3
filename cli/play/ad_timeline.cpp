#include "play/ad_timeline.h"

#include <string_view>

#include "runtime/ads/local_ads.h"

namespace {

// The stand-in's own bookkeeping (handles created, loads started, settings, consent values)
// stays out of the timeline.
bool worthShowing(std::string_view line) {
  for (std::string_view prefix : {"loaded ", "failed to ", "show ", "earned reward ", "closed ", "hide "})
    if (line.starts_with(prefix)) return true;
  return false;
}

}  // namespace

void AdTimeline::skipSeen() {
  if (auto* ads = sw::rt::LocalAds::installed()) seen_ = ads->logSize();
}

void AdTimeline::observe(double t) {
  auto* ads = sw::rt::LocalAds::installed();
  if (!ads || ads->logSize() <= seen_) return;
  for (const std::string& line : ads->log(seen_)) {
    ++seen_;
    if (worthShowing(line)) timeline_.event(t, "ad {}", line);
  }
}
