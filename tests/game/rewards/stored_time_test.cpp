// The stored forms of moments: the packed ticks a phone writes and reads back, damaged texts,
// and the strict local text of the special vehicle's unlock moment.
#include <gtest/gtest.h>

#include "runtime/core/app_services.h"
#include "platform/services.h"
#include "state/stored_time.h"

namespace {

using sw::DateTime;

TEST(PackedTime, APhonesValueIsTheSameMomentBothWays) {
  const DateTime utc{2026, 12, 23, 12, 0, 0};
  EXPECT_EQ(storedtime::pack(utc), "-8584035796854775808");
  EXPECT_EQ(storedtime::unpack("-8584035796854775808"), utc);
  // Ticks below the second (a phone keeps them) are dropped, the second is kept.
  EXPECT_EQ(storedtime::unpack("-8584035796849775809"), (DateTime{2026, 12, 23, 12, 0, 0}));
  // The last tick of the calendar is still a moment.
  EXPECT_EQ(storedtime::unpack("-6067993060854775809"), (DateTime{9999, 12, 31, 23, 59, 59}));
  for (const DateTime d : {DateTime{1, 1, 1, 0, 0, 0}, DateTime{1970, 1, 1, 0, 0, 0}, DateTime{2027, 3, 28, 1, 59, 59},
                           DateTime{9999, 12, 31, 23, 59, 59}})
    EXPECT_EQ(storedtime::unpack(storedtime::pack(d)), d) << d.toString();
}

TEST(PackedTime, DamagedTextsAreNoMoment) {
  const char* damaged[] = {
      "",                       // empty
      "yesterday",              // not a number
      "639336240000000000",     // the ticks without the local-time mark
      "-1",                     // bit 62 set as well
      "-4611686018427387905",   // the mark with the largest ticks, 2^62 - 1
      "-6067993060854775808",   // the mark with the ticks of 10000-01-01 00:00:00
      "99999999999999999999",   // beyond 64 bits
      " -8584035796854775808",  // padded
      "-8584035796854775808 ",
      "-8584035796854775808x",
      "+8584035796854775808",
  };
  for (const char* text : damaged) {
    EXPECT_FALSE(storedtime::unpack(text)) << '"' << text << '"';
    EXPECT_EQ(storedtime::isPackedOrEmpty(text), *text == '\0') << '"' << text << '"';
  }
}

TEST(PackedTime, ReadingGivesLocalTimeInTheZoneOfTheDevice) {
  sw::rt::ManualClock clock({2026, 12, 23, 10, 0, 0}, 90);
  sw::Services::setClock(&clock);
  EXPECT_EQ(storedtime::unpackLocal("-8584035796854775808"), (DateTime{2026, 12, 23, 13, 30, 0}));
  // Written now: the local time's UTC moment.
  EXPECT_EQ(storedtime::unpack(storedtime::packNow()), (DateTime{2026, 12, 23, 8, 30, 0}));
  EXPECT_EQ(storedtime::unpackLocal(storedtime::packNow()), (DateTime{2026, 12, 23, 10, 0, 0}));
  // A moment whose local time would fall past the calendar's end is damaged too.
  EXPECT_FALSE(storedtime::unpackLocal(storedtime::pack({9999, 12, 31, 23, 0, 0})));
  sw::Services::setClock(nullptr);
}

TEST(LocalText, OnlyTheWrittenFormReadsBack) {
  const DateTime d{2026, 12, 24, 10, 0, 5};
  EXPECT_EQ(storedtime::formatLocal(d), "2026-12-24T10:00:05");
  EXPECT_EQ(storedtime::parseLocal("2026-12-24T10:00:05"), d);
  for (const char* text : {"", "2026-12-24", "2026-12-24 10:00:05", "2026-12-24T10:00", "2026-12-24T10:00:05Z",
                           "12/24/2026 10:00:05 AM", "2026-02-30T10:00:05", " 2026-12-24T10:00:05"})
    EXPECT_FALSE(storedtime::parseLocal(text)) << '"' << text << '"';
}

}  // namespace
