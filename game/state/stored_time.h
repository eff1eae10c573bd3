#pragma once
// The two text forms in which moments are stored.
//
// "LastDayTimeA" (packed): a signed 64-bit integer as decimal text. Bit 63 set marks a local
// time, bit 62 is clear, bits 61..0 hold the moment as UTC ticks of 100 ns since 0001-01-01
// 00:00:00 UTC; since bit 63 is set the text starts with a minus sign. A phone writes the same
// form, so stored values move between the two unchanged: 2026-12-23 12:00:00 UTC is
// "-8584035796854775808". Ticks below a second are dropped on reading.
//
// "TimeCounter" (local text): the local date and time with seconds, "2026-12-24T10:00:00".
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/app.h"

namespace storedtime {

// The packed form of a UTC moment (years 1..9999).
std::string pack(const sw::DateTime& utc);
// The UTC moment of a packed text; none when the text is not a decimal 64-bit integer with the
// local-time mark, or its ticks lie past 9999-12-31 23:59:59.
std::optional<sw::DateTime> unpack(std::string_view text);
// Whether a stored text is a packed moment or empty (the check of its key; empty is read as
// absent).
bool isPackedOrEmpty(std::string_view text);
// The current moment, packed.
std::string packNow();
// The local time of a packed text, with the zone's offset at that moment; none when damaged.
std::optional<sw::DateTime> unpackLocal(std::string_view text);

// The local text form, and its reading: only the exact form written is read back.
std::string formatLocal(const sw::DateTime& local);
std::optional<sw::DateTime> parseLocal(std::string_view text);
bool isLocalTextOrEmpty(std::string_view text);

}  // namespace storedtime
