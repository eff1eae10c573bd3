// Bullet's memory from free lists by size class.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <set>
#include <vector>

#include "runtime/physics/bullet_memory.h"

namespace sw::rt {
namespace {

TEST(BulletMemory, AFreedBlockIsReusedByItsClassOnly) {
  void* a = bulletAllocate(17);  // the 32-byte class
  std::memset(a, 1, 32);
  const std::size_t free32 = freeBulletBlocks(32), free16 = freeBulletBlocks(16);
  bulletRelease(a);
  EXPECT_EQ(freeBulletBlocks(32), free32 + 1);
  EXPECT_EQ(freeBulletBlocks(16), free16);
  void* small = bulletAllocate(16);
  EXPECT_NE(small, a) << "a 16-byte block is not served from the 32-byte class";
  void* again = bulletAllocate(32);
  EXPECT_EQ(again, a);
  std::memset(again, 2, 32);  // all of it usable again (the sanitizer checks)
  bulletRelease(again);
  bulletRelease(small);
}

TEST(BulletMemory, BlocksCarvedAcrossSlabsAreDistinctAndAllComeBack) {
  // 2 KB blocks: 32 to a slab, so 80 take three slabs.
  const std::size_t before = freeBulletBlocks(2048);
  std::vector<void*> blocks;
  std::set<char*> seen;
  for (int i = 0; i < 80 + static_cast<int>(before); ++i) {
    blocks.push_back(bulletAllocate(2048));
    std::memset(blocks.back(), i & 0xff, 2048);
    seen.insert(static_cast<char*>(blocks.back()));
  }
  EXPECT_EQ(seen.size(), blocks.size());
  for (std::size_t i = 1; i < blocks.size(); ++i)
    EXPECT_EQ(static_cast<unsigned char*>(blocks[i - 1])[2047], static_cast<unsigned char>((i - 1) & 0xff))
        << "block " << i - 1 << " was written over";
  EXPECT_EQ(freeBulletBlocks(2048), 0u);
  for (void* b : blocks) bulletRelease(b);
  EXPECT_EQ(freeBulletBlocks(2048), blocks.size());
}

TEST(BulletMemory, LargeBlocksAndBlocksFromElsewhereGoToTheHeap) {
  const std::size_t requests = bulletHeapRequests();
  void* big = bulletAllocate(5000);
  EXPECT_EQ(bulletHeapRequests(), requests + 1);
  std::memset(big, 3, 5000);
  bulletRelease(big);
  EXPECT_EQ(freeBulletBlocks(5000), 0u);
  // One made before the pool was Bullet's allocator is freed, not kept.
  void* outside = std::malloc(24);
  const std::size_t free32 = freeBulletBlocks(32);
  bulletRelease(outside);
  EXPECT_EQ(freeBulletBlocks(32), free32);
  bulletRelease(nullptr);
}

}  // namespace
}  // namespace sw::rt
