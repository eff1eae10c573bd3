#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "runtime/ads/ads_settings.h"

struct PlayOptions {
  std::string profile;
  std::string content;
  int first = 0;  // 0: from the profile's highest unlocked level
  int last = 0;
  std::optional<int> vehicle;
  std::uint64_t seed = 1;
  std::string report;      // JSON report file, empty: none
  std::string traceDir;    // folder for each level's drive picture and CSV, empty: none
  std::string reportHtml;  // the report as one HTML page, empty: none
  bool quiet = false;
  sw::rt::AdsSettings ads;  // the ads stand-in: fill rate, load and play times
  bool keepGoing = false;    // on to the next level after one that was not completed
  bool allVehicles = false;  // a test profile: every vehicle unlocked before the play
  bool allLevels = false;    // a test profile: every level unlocked before the play
  std::string recordDir;     // folder for the session's and each level's replay, empty: none
};

// Parses "A-B" (or "N") into first and last; false when it is not a range of numbers.
bool parseLevelRange(const std::string& text, int& first, int& last);
