// Counts heap allocations made by this process (the bench binary replaces operator new).
#pragma once

#include <cstdint>

namespace AllocationCounter {
uint64_t Count();
}
