#pragma once
// The game's clips as the build wrote them (tools/sounds, `stuntway-clipgen`), read once when the
// sound starts: 16-bit mono samples per clip name, loops one period long and played round.
//
// The bank's bytes: "SWCLIPS1", the clip count, then per clip its name's length and name, its
// sample rate, its sample count, 1 for a loop (0 for a sound with an end) and the samples
// (little-endian 32-bit counts, 16-bit samples).
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace sw::view {

// The bank the build wrote, as taken into the program.
std::string_view builtInClipBank();

struct BankClip {
  std::uint32_t rate = 0;
  bool loop = false;
  std::vector<std::int16_t> samples;
  // The sound `seconds` in, -1..1 (between two samples, the straight line between them): a loop
  // goes round, a sound with an end is silent after it.
  float at(double seconds) const;
};

class ClipBank {
 public:
  // Null, with the reason, for bytes that are no bank (cut short, another format).
  static std::unique_ptr<ClipBank> read(std::string_view bytes, std::string* error);
  // Null for a name the bank does not hold.
  const BankClip* find(const std::string& name) const;
  const std::map<std::string, BankClip, std::less<>>& clips() const { return clips_; }

 private:
  std::map<std::string, BankClip, std::less<>> clips_;
};

}  // namespace sw::view
