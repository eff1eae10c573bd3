// The game's readers of stored values on any store contents: every key of the register holding
// any value of any type, then every reader of the persisted state, the completion record, the
// coin arithmetic and the stored moments. The input is a list of records: key index, type,
// length, bytes.
#include <cstdint>
#include <cstring>
#include <map>
#include <string>

#include "platform/prefs.h"
#include "platform/services.h"
#include "state/levels_stamp.h"
#include "state/pref_keys.h"
#include "state/static_variables.h"
#include "state/stored_time.h"

namespace {

// The values in a map: what the store holds is the input, not a file.
class MapBackend final : public sw::PrefBackend {
 public:
  std::optional<sw::PrefValue> get(std::string_view key) override {
    auto it = values_.find(std::string(key));
    if (it == values_.end()) return std::nullopt;
    return it->second;
  }
  bool set(std::string_view key, const sw::PrefValue& value) override {
    values_[std::string(key)] = value;
    return true;
  }
  bool remove(std::string_view key) override { return values_.erase(std::string(key)) > 0; }
  bool clear() override {
    values_.clear();
    return true;
  }
  std::vector<std::pair<std::string, sw::PrefValue>> all() override { return {values_.begin(), values_.end()}; }

 private:
  std::map<std::string, sw::PrefValue> values_;
};

std::int32_t int32At(const std::uint8_t* p, std::size_t n) {
  std::uint32_t v = 0;
  std::memcpy(&v, p, std::min<std::size_t>(n, sizeof v));
  return static_cast<std::int32_t>(v);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static MapBackend backend;
  static const bool installed = [] {
    sw::ServiceSet services;
    services.prefs = &backend;
    sw::Services::install(services);
    return true;
  }();
  (void)installed;
  backend.clear();
  StaticVariables::resetProcessState();

  const auto keys = prefKeyRegister();
  std::size_t at = 0;
  while (at + 3 <= size) {
    const PrefKeyInfo& info = keys[data[at] % keys.size()];
    const int type = data[at + 1] % 3;
    const std::size_t length = std::min<std::size_t>(data[at + 2], size - at - 3);
    const std::uint8_t* bytes = data + at + 3;
    at += 3 + length;
    if (type == 0) sw::Prefs::setInt(info.key, int32At(bytes, length));
    else if (type == 1) sw::Prefs::setFloat(info.key, static_cast<float>(int32At(bytes, length)) / 7.0f);
    else sw::Prefs::setString(info.key, std::string(reinterpret_cast<const char*>(bytes), length));
  }

  for (const PrefKeyInfo& info : keys) {
    if (info.asInt != nullptr) info.asInt->get();
    if (info.asString != nullptr) info.asString->get();
  }
  using S = StaticVariables;
  S::_iSelectedLevel();
  S::_iSelectedVechicle();
  S::_iHomeOrGarage();
  S::_iTotalLevels();
  S::_iHelp();
  S::_isavepointHelp();
  levels_stamp::stored();
  // The stored moments: whatever reads as one is written back as the same moment.
  const std::string packed = sw::Prefs::getString(Keys::LastDayTime.key, "");
  if (auto d = storedtime::unpack(packed); d && storedtime::unpack(storedtime::pack(*d)) != d) __builtin_trap();
  const std::string local = sw::Prefs::getString(Keys::TimeCounter.key, "");
  if (auto d = storedtime::parseLocal(local); d && storedtime::formatLocal(*d) != local) __builtin_trap();
  // What a level's end does with what was read: pay, spend, unlock, stamp.
  const int level = S::_iSelectedLevel();
  S::markLevelCompleted(level);
  S::addCoins(S::levelScore(level));
  S::addCoins(size > 4 ? int32At(data, 4) : 0);
  S::spendCoins(size > 8 ? int32At(data + 4, 4) : 500);
  const int unlocked = S::_iUnlockedLevels();
  if (level >= unlocked && unlocked < S::_iTotalLevels()) S::_iUnlockedLevels(unlocked + 1);
  // A level the game can mark writes the record back in shape; a stored level out of range
  // marks nothing, and the record stays as it was stored.
  if (level >= 1 && level <= S::kLevelCount && !levels_stamp::isValid(Keys::LevelsStamp.get())) __builtin_trap();
  return 0;
}
