#include "ui/StaticTimer.h"

#include <memory>
#include <unordered_map>

namespace {
// Held by pointer so that a wait handed out stays where it is as the map grows.
using Cache = std::unordered_map<float, std::unique_ptr<WaitForSeconds>>;

Cache& _timer() {
  static Cache timer = [] {
    Cache m;
    m.reserve(25);
    return m;
  }();
  return timer;
}
}  // namespace

const WaitForSeconds& StaticTimer::Seconds(float seconds) {
  std::unique_ptr<WaitForSeconds>& slot = _timer()[seconds];
  if (!slot) slot = std::make_unique<WaitForSeconds>(seconds);
  return *slot;
}
