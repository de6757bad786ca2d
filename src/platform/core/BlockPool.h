// A heap for small blocks that come and go all match long (Bullet's tree nodes and arrays,
// routine frames). A freed block goes back to a free list of its size and is handed out again,
// so once warm they allocate nothing; an empty size is refilled many blocks at a time, and
// larger blocks use the global heap. Pooled blocks are kept for the life of the process.
#pragma once

#include <cstddef>

class BlockPool {
 public:
  static void* Allocate(size_t size);  // 16-byte aligned
  static void Free(void* block);
};
