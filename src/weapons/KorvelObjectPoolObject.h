// The part every pooled copy carries: the pool it belongs to and the one list node it waits
// under, made with the copy and reused for its whole life.
#pragma once

#include "platform/core/Behaviour.h"
#include "weapons/KorvelObjectPool.h"
#include "weapons/KorvelObjectPoolList.h"

class KorvelObjectPoolObject : public Behaviour {
 public:
  KorvelObjectPool::Pool* owner = nullptr;  // none once the pool has ended
  PoolNode pool{this};  // in the pool's freeObjects while idle, or in a user's own list
};
