#pragma once
// The completion record as stored under "LevelsStamp": exactly 101 ASCII characters, '9' and
// then one '0' or '1' per level. Anything else in the store is damage (an edited file, another
// program's bytes) and is repaired on reading, so no caller ever sees a record of another shape.
#include <string>
#include <string_view>

namespace levels_stamp {

// Whether `record` has the stored shape.
bool isValid(std::string_view record);

// A record of the stored shape made from `damaged`: position n is '1' exactly when byte n of
// `damaged` is '1', so a record cut short or padded keeps the levels it still marks.
std::string repaired(std::string_view damaged);

// The stored record, or the empty record when none is stored; a damaged one is repaired (and
// logged once per distinct damaged value), never written back here: the next completion
// writes the repaired record.
std::string stored();

// A new process warns again.
void forgetWarnings();

}  // namespace levels_stamp
