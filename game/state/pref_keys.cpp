#include "state/pref_keys.h"

#include <array>
#include <set>

#include "platform/log.h"

namespace {

// Keys already reported out of range in this process: a value read every frame warns once.
std::set<std::string, std::less<>> warned;

bool firstWarning(std::string_view key) {
  return warned.emplace(key).second;
}

#define STUNTWAY_INT_ROW(name, key, def, lo, hi, oor, meaning) {key, sw::PrefType::Int, meaning, &Keys::name, nullptr},
#define STUNTWAY_TEXT_ROW(name, key, def, check, meaning) {key, sw::PrefType::String, meaning, nullptr, &Keys::name},
constexpr PrefKeyInfo kRegister[] = {STUNTWAY_PREF_KEYS(STUNTWAY_INT_ROW, STUNTWAY_TEXT_ROW)};
#undef STUNTWAY_INT_ROW
#undef STUNTWAY_TEXT_ROW

}  // namespace

std::int32_t IntPref::readAt(std::string_view storedKey) const {
  const std::int32_t stored = sw::Prefs::getInt(storedKey, fallback);
  const std::int32_t read = inRange(stored);
  if (read != stored && firstWarning(storedKey))
    sw::log::warning("stored {} {} is outside {}..{}; read as {}", storedKey, stored, min, max, read);
  return read;
}

std::string StringPref::readAt(std::string_view storedKey) const {
  std::string stored = sw::Prefs::getString(storedKey, fallback);
  if (!valid || valid(stored)) return stored;
  if (firstWarning(storedKey)) {
    // An edited store may hold any length of text: the log shows its start.
    constexpr std::size_t kShown = 40;
    sw::log::warning("stored {} \"{}{}\" is not a valid value; read as \"{}\"", storedKey, stored.substr(0, kShown),
                     stored.size() > kShown ? "..." : "", fallback);
  }
  return fallback;
}

std::string emptyLevelsStamp() {
  std::string s(static_cast<std::size_t>(kLevelCount) + 1, '0');
  s[0] = '9';
  return s;
}

std::span<const PrefKeyInfo> prefKeyRegister() { return kRegister; }

void resetPrefRangeWarnings() {
  warned.clear();
}
