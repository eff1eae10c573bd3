#pragma once
// The record of local ad counters that travels as the remote value "RemoteDataCarGame": one JSON
// object of four members, each a string holding a decimal integer. A member that is missing or
// not a string is empty (nullopt), which reads as a format error of its row.
#include <optional>
#include <string>
#include <string_view>

struct RemotePropertyData {
  std::optional<std::string> WinCounter;
  std::optional<std::string> LoseCounter;
  std::optional<std::string> BackButtonAd;
  std::optional<std::string> ExtraTwoX;

  // The record in `text`; nullopt when it is not a JSON object within the size and nesting caps.
  static std::optional<RemotePropertyData> parse(std::string_view text);
};
