// The in-memory debug log: a bounded ring that drops its oldest records and keeps indices.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "runtime/core/log_capture.h"
#include "runtime/core/log_ring.h"

namespace sw::rt {
namespace {

std::vector<std::string> texts(const std::vector<LogRecord>& records) {
  std::vector<std::string> out;
  for (const auto& r : records) out.push_back(r.message);
  return out;
}

TEST(LogRing, FullSlotsDropTheOldestOneAtATimeKeepingOrderAndCounts) {
  LogRing ring(3, 1024);
  for (std::string m : {"a", "b", "c", "d", "e"}) ring.append(LogLevel::Info, m);
  EXPECT_EQ(ring.count(), 5u);
  EXPECT_EQ(ring.dropped(), 2u);
  EXPECT_EQ(texts(ring.since(0)), (std::vector<std::string>{"c", "d", "e"}));
  // Indices count every record since the start: index 3 is "d", whatever was dropped before it.
  EXPECT_EQ(texts(ring.since(3)), (std::vector<std::string>{"d", "e"}));
  EXPECT_TRUE(ring.since(5).empty());
}

TEST(LogRing, TextThatWrapsPastTheEndOfTheBlockStaysWholeAndDropsWhatItCovers) {
  // 40 bytes of text: "0123456789" x4 fill it; the fifth overwrites the first.
  LogRing ring(16, 40);
  for (int i = 0; i < 4; ++i) ring.append(LogLevel::Warning, std::to_string(i) + "123456789");
  EXPECT_EQ(ring.size(), 4u);
  ring.append(LogLevel::Error, "4123456789");
  EXPECT_EQ(texts(ring.since(0)), (std::vector<std::string>{"1123456789", "2123456789", "3123456789", "4123456789"}));
  // Text goes on at byte 10, then 17 and 27; "wxyz" would run past the end at 37, so it starts
  // again at byte 0 and drops "4123456789" that held bytes 0-9. Each drop is of the oldest.
  ring.append(LogLevel::Info, "abcdefg");
  ring.append(LogLevel::Info, "0123456789");
  ring.append(LogLevel::Info, "0123456789");
  ring.append(LogLevel::Info, "wxyz");
  EXPECT_EQ(texts(ring.since(0)), (std::vector<std::string>{"abcdefg", "0123456789", "0123456789", "wxyz"}));
  EXPECT_EQ(ring.count(), 9u);
  EXPECT_EQ(ring.dropped(), 5u);
  EXPECT_EQ(texts(ring.since(8)), (std::vector<std::string>{"wxyz"}));
  EXPECT_EQ(ring.since(4).size(), 4u) << "index 4 was dropped: every record kept comes back";
}

TEST(LogRing, AMessageLongerThanAQuarterOfTheTextKeepsItsBeginning) {
  LogRing ring(8, 40);
  ring.append(LogLevel::Info, "short");
  ring.append(LogLevel::Info, std::string(30, 'x') + "tail");
  EXPECT_EQ(texts(ring.since(0)), (std::vector<std::string>{"short", std::string(10, 'x')}));
}

TEST(LogRing, ClearDropsTheRecordsButTheCountGoesOn) {
  LogRing ring(4, 64);
  ring.append(LogLevel::Info, "one");
  ring.append(LogLevel::Info, "two");
  ring.clear();
  EXPECT_EQ(ring.count(), 2u);
  EXPECT_TRUE(ring.since(0).empty());
  ring.append(LogLevel::Info, "three");
  EXPECT_EQ(texts(ring.since(0)), (std::vector<std::string>{"three"}));
  EXPECT_EQ(texts(ring.since(2)), (std::vector<std::string>{"three"}));
}

// The log is written from service threads: every line arrives whole and is counted once.
TEST(DebugLog, LinesFromSeveralThreadsArriveWholeAndCounted) {
  const std::size_t from = logRecordCount();
  std::vector<std::thread> writers;
  for (int t = 0; t < 4; ++t)
    writers.emplace_back([t] {
      for (int i = 0; i < 200; ++i) log::info("ring writer {} line {} {}", t, i, std::string(40, 'a' + t));
    });
  for (auto& w : writers) w.join();
  EXPECT_EQ(logRecordCount() - from, 800u);
  int whole = 0;
  for (const auto& r : logRecordsSince(from))
    if (r.message.starts_with("ring writer ") && r.message.size() > 40 &&
        r.message.ends_with(std::string(40, r.message[12] - '0' + 'a')))
      ++whole;
  EXPECT_EQ(whole, 800);
}

}  // namespace
}  // namespace sw::rt
