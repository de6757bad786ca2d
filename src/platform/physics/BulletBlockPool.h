// Bullet's heap. Small blocks go back to a free list of their size when Bullet frees them and
// are handed out again, so a battle that keeps moving objects between Bullet's trees and
// growing its small arrays stops allocating once warm. An empty size is refilled many blocks
// at a time; larger blocks use the global heap. Pooled blocks are kept for the life of the
// process.
#pragma once

#include <cstddef>

class BulletBlockPool {
 public:
  static void* Allocate(size_t size);
  static void Free(void* block);
};
