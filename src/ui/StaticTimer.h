// A shared cache of wait objects by duration, so routines that wait the same time again and
// again reuse one instead of making a new one each time:
//   co_await StaticTimer::Seconds(0.5f);
#pragma once

#include "platform/core/Coroutine.h"

class StaticTimer {
 public:
  // The one wait of exactly `seconds`, made on first request and kept for the run.
  static const WaitForSeconds& Seconds(float seconds);
};
