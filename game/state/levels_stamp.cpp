/*
 * Gives callers a well-formed completion record whatever the store holds. A valid record passes
 * through unchanged, while a damaged one is logged and then rebuilt from the marks that can still
 * be read.
 */
#include "state/levels_stamp.h"

#include <algorithm>
#include <optional>

#include "platform/log.h"
#include "state/pref_keys.h"
#include "state/static_variables.h"

namespace levels_stamp {
namespace {

// One leading '9' plus one mark per level, so level n sits at index n.
constexpr std::size_t kLength = StaticVariables::kLevelCount + 1;

// A damaged value is read on every visit to the level map; one line per distinct value is enough.
std::optional<std::string> lastWarned;

void warnOnce(std::string_view damaged) {
  if (lastWarned == damaged) return;
  lastWarned = std::string(damaged);
  sw::log::warning("the completion record under '{}' is damaged ({} bytes, expected {} characters of 9 then 0/1); "
                   "it is read as the levels it still marks",
                   Keys::LevelsStamp.key, damaged.size(), kLength);
}

}  // namespace

bool isValid(std::string_view record) {
  // The size test comes first and keeps record[0] from being read on an empty record.
  return record.size() == kLength && record[0] == '9' &&
         std::all_of(record.begin() + 1, record.end(), [](char c) { return c == '0' || c == '1'; });
}

std::string repaired(std::string_view damaged) {
  std::string record = emptyLevelsStamp();
  // Starting at 1 leaves the leading '9' alone. From "911" levels 1 and 2 are marked and the
  // others stay as in the empty record.
  for (std::size_t i = 1; i < std::min(damaged.size(), kLength); ++i)
    if (damaged[i] == '1') record[i] = '1';
  return record;
}

std::string stored() {
  if (!Keys::LevelsStamp.present()) return emptyLevelsStamp();
  std::string record = Keys::LevelsStamp.get();
  if (isValid(record)) return record;
  warnOnce(record);
  return repaired(record);
}

void forgetWarnings() { lastWarned.reset(); }

}  // namespace levels_stamp
