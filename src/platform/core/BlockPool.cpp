#include "platform/core/BlockPool.h"

#include <mutex>
#include <new>

namespace {
// Payload sizes of the pooled classes.
constexpr size_t kClassSizes[] = {64, 128, 256, 512, 1024, 2048};
constexpr size_t kClasses = sizeof kClassSizes / sizeof kClassSizes[0];
constexpr size_t kLarge = kClasses;

// Before each block, keeping the payload 16-byte aligned: its class, and while it is free the
// next free block of that class.
struct alignas(16) Header {
  size_t sizeClass;
  Header* nextFree;
};
static_assert(sizeof(Header) == 16);

// An empty class is refilled with this much from one allocation (at least 16 blocks), so a
// battle's slow growth (another object, a longer array) seldom reaches the global heap.
constexpr size_t kRefillBytes = 32 * 1024;

std::mutex g_lock;  // physics and routines may run on any thread
Header* g_free[kClasses] = {};

// Called with the lock held.
void Refill(size_t c) {
  const size_t stride = sizeof(Header) + kClassSizes[c];
  const size_t blocks = kRefillBytes / stride > 16 ? kRefillBytes / stride : 16;
  auto* slab = static_cast<unsigned char*>(::operator new(stride * blocks));
  for (size_t i = 0; i < blocks; ++i) {
    auto* h = reinterpret_cast<Header*>(slab + i * stride);
    h->sizeClass = c;
    h->nextFree = g_free[c];
    g_free[c] = h;
  }
}

size_t ClassOf(size_t size) {
  for (size_t c = 0; c < kClasses; ++c)
    if (size <= kClassSizes[c]) return c;
  return kLarge;
}
}  // namespace

void* BlockPool::Allocate(size_t size) {
  const size_t c = ClassOf(size);
  Header* h = nullptr;
  if (c == kLarge) {
    h = static_cast<Header*>(::operator new(sizeof(Header) + size));
  } else {
    std::lock_guard<std::mutex> hold(g_lock);
    if (!g_free[c]) Refill(c);
    h = g_free[c];
    g_free[c] = h->nextFree;
  }
  h->sizeClass = c;
  h->nextFree = nullptr;
  return h + 1;
}

void BlockPool::Free(void* block) {
  if (!block) return;
  Header* h = static_cast<Header*>(block) - 1;
  if (h->sizeClass == kLarge) {
    ::operator delete(h);
    return;
  }
  std::lock_guard<std::mutex> hold(g_lock);
  h->nextFree = g_free[h->sizeClass];
  g_free[h->sizeClass] = h;
}
