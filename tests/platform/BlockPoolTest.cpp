// The small-block heap: blocks of every size hold their whole size apart from one another, come back
// aligned for Bullet's vector types and routine frames, and a freed small block is handed out again.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/core/BlockPool.h"

namespace {
struct Block {
  unsigned char* data;
  size_t size;
  unsigned char fill;
};
}  // namespace

TEST(BlockPoolTest, BlocksHoldTheirSizeApartAndSmallOnesAreReused) {
  // Each side of every class boundary, and one past the largest class.
  const size_t sizes[] = {1, 63, 64, 65, 127, 128, 129, 256, 257, 511, 512, 513, 2048, 2049, 5000};
  std::vector<Block> blocks;
  for (int round = 0; round < 3; ++round)
    for (size_t size : sizes) {
      auto* p = static_cast<unsigned char*>(BlockPool::Allocate(size));
      ASSERT_NE(p, nullptr);
      EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 16, 0u) << size;
      const auto fill = static_cast<unsigned char>(blocks.size() + 1);
      for (size_t i = 0; i < size; ++i) p[i] = fill;
      blocks.push_back({p, size, fill});
    }
  for (const Block& b : blocks) {
    size_t wrong = 0;
    for (size_t i = 0; i < b.size; ++i) wrong += b.data[i] != b.fill;
    EXPECT_EQ(wrong, 0u) << "a block of " << b.size << " bytes was overwritten";
  }
  for (const Block& b : blocks) {
    BlockPool::Free(b.data);
    if (b.size > 2048) continue;
    void* again = BlockPool::Allocate(b.size);
    EXPECT_EQ(again, b.data) << "a freed block of " << b.size << " bytes is reused";
    BlockPool::Free(again);
  }
  BlockPool::Free(nullptr);
}
