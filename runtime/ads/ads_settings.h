#pragma once
// How the local ads stand-in behaves: how often and how fast ads fill, how long one plays, and
// which thread its events arrive on. An engine starts its stand-in with these (EngineOptions.ads);
// tests and the console steer it afterwards.
#include <string>

namespace sw::rt {

struct AdsSettings {
  double fillRate = 1.0;     // share of loads that fill, 0..1 (spread evenly: 0.5 fills every other)
  float loadSeconds = 1.0f;  // from load to loaded / failed to load
  float playSeconds = 5.0f;  // an interstitial or video on screen, from opened to closed
  bool ownThread = true;     // deliver events on the stand-in's thread; false: on the main thread
};

// Empty when the settings are usable; otherwise what is wrong, naming each value (`prefix` is
// put before each name, e.g. "EngineOptions.ads.").
std::string validateAdsSettings(const AdsSettings& s, const std::string& prefix);

}  // namespace sw::rt
