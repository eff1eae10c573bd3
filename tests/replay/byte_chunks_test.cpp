#include "replay/byte_chunks.h"

#include <gtest/gtest.h>

#include <vector>

namespace replay {
namespace {

// 0, 1, 2, ... appended with room made every `every` bytes, as a recorder makes it at scene starts.
ByteChunks filled(std::size_t count, std::size_t every, std::size_t room, std::size_t block) {
  ByteChunks c;
  for (std::size_t i = 0; i < count; ++i) {
    if (i % every == 0) c.makeRoom(room, block);
    c.push_back(static_cast<std::uint8_t>(i));
  }
  return c;
}

std::vector<std::uint8_t> range(std::size_t from, std::size_t to) {
  std::vector<std::uint8_t> v(to - from);
  for (std::size_t i = from; i < to; ++i) v[i - from] = static_cast<std::uint8_t>(i);
  return v;
}

TEST(ByteChunks, CopiesAnyRangeAcrossBlocksInOrder) {
  // Room 4 in blocks of 10, made every 7 bytes: blocks end at uneven places (some overrun).
  const ByteChunks c = filled(40, 7, 4, 10);
  ASSERT_EQ(c.size(), 40u);
  ASSERT_GT(c.blocks(), 2u);
  struct Case {
    std::size_t from, to, wantFrom, wantTo;
  } cases[] = {
      {0, 40, 0, 40}, {0, 0, 0, 0}, {3, 17, 3, 17}, {9, 10, 9, 10}, {10, 11, 10, 11},
      {25, 100, 25, 40},  // past the end: what is held
      {40, 50, 40, 40},   {12, 5, 12, 12},  // empty
  };
  for (const Case& k : cases) {
    std::vector<std::uint8_t> out{0xee};
    c.copyTo(out, k.from, k.to);
    std::vector<std::uint8_t> want{0xee};
    const std::vector<std::uint8_t> r = range(k.wantFrom, k.wantTo);
    want.insert(want.end(), r.begin(), r.end());
    EXPECT_EQ(out, want) << "[" << k.from << ", " << k.to << ")";
  }
}

TEST(ByteChunks, MakesANewBlockOnlyWhenTheRoomLeftIsShort) {
  ByteChunks c;
  c.makeRoom(4, 10);
  EXPECT_EQ(c.blocks(), 1u);
  for (int i = 0; i < 6; ++i) c.push_back(1);
  c.makeRoom(4, 10);  // 4 left in the block of 10
  EXPECT_EQ(c.blocks(), 1u);
  c.push_back(1);
  c.makeRoom(4, 10);  // 3 left
  EXPECT_EQ(c.blocks(), 2u);
  c.makeRoom(25, 10);  // a block of at least the room asked for
  EXPECT_EQ(c.blocks(), 3u);
  for (int i = 0; i < 25; ++i) c.push_back(2);
  EXPECT_EQ(c.blocks(), 3u);
  EXPECT_EQ(c.size(), 32u);
}

TEST(ByteChunks, GrowsWithoutRoomMadeAndClearsToNothing) {
  ByteChunks c;
  for (int i = 0; i < 1000; ++i) c.push_back(static_cast<std::uint8_t>(i));
  std::vector<std::uint8_t> out;
  c.copyTo(out, 0, 1000);
  EXPECT_EQ(out, range(0, 1000));
  c.clear();
  EXPECT_EQ(c.size(), 0u);
  EXPECT_EQ(c.blocks(), 0u);
  out.clear();
  c.copyTo(out, 0, 10);
  EXPECT_TRUE(out.empty());
}

}  // namespace
}  // namespace replay
