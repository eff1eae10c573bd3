#include "state/pref_keys.h"

#include <array>
#include <set>

#include "platform/log.h"

namespace {

// Text keys already reported unreadable in this process: a value read every frame warns once.
std::set<std::string, std::less<>> warned;

bool firstWarning(std::string_view key) {
  return warned.emplace(key).second;
}

#define STUNTWAY_INT_ROW(name, key, def, lo, hi, meaning) {key, sw::PrefType::Int, meaning, &Keys::name, nullptr},
#define STUNTWAY_TEXT_ROW(name, key, def, check, meaning) {key, sw::PrefType::String, meaning, nullptr, &Keys::name},
constexpr PrefKeyInfo kRegister[] = {STUNTWAY_PREF_KEYS(STUNTWAY_INT_ROW, STUNTWAY_TEXT_ROW)};
#undef STUNTWAY_INT_ROW
#undef STUNTWAY_TEXT_ROW

}  // namespace

std::int32_t IntPref::readAt(std::string_view storedKey) const { return sw::Prefs::getInt(storedKey, fallback); }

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
  // The extra character is the leading 9, which puts level n at index n.
  std::string s(static_cast<std::size_t>(kLevelCount) + 1, '0');
  s[0] = '9';
  return s;
}

std::span<const PrefKeyInfo> prefKeyRegister() { return kRegister; }

void resetPrefRangeWarnings() {
  warned.clear();
}
