#include <chrono>
#include <thread>

#include "contrail/Harness.h"
#include "contrail/Session.h"
#include "platform/Engine.h"
#include "platform/Time.h"

// Real-time loop at the target frame rate.
int RunWindowed(const CommandLine& cl) {
  Session session(cl);
  if (!session.Begin()) return 2;
  using clock = std::chrono::steady_clock;
  auto last = clock::now();
  const auto frame = std::chrono::duration<double>(1.0 / 60.0);
  while (!session.engine().quitRequested() && (cl.seconds < 0 || Time::timeAsDouble < cl.seconds)) {
    auto now = clock::now();
    float dt = std::chrono::duration<float>(now - last).count();
    last = now;
    session.engine().Step(dt);
    std::this_thread::sleep_until(now + frame);
  }
  return 0;
}
