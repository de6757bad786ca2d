// Headless 4 v 4 battles played at once, one process each, as a batch simulation plays them:
// every process starts its battle, lets it fight 10 s, then steps 5 min of frames (about a wall
// second at one job: shorter runs are mostly noise at this speed). Reports the
// battle seconds simulated per wall second, summed over the processes, and the slowest
// process's stepping time; run with 1, 8 and one per core to read the scaling.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "contrail/MeasuredBattle.h"
#include "game/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/render/Renderer.h"

namespace {
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kWarmFrames = 10 * 60, kMeasuredFrames = 5 * 60 * 60;

// In a child: the battle, then the wall seconds of its measured frames (< 0 if it did not start).
double PlayMeasured() {
  Engine engine;
  AddBattleSystems(engine);
  engine.AddSystem(std::make_unique<Renderer>());  // the null renderer, as headless runs have
  if (!StartMeasuredBattle(engine, "altitude")) return -1;
  for (int i = 0; i < kWarmFrames; ++i) engine.Step(kFrame);
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kMeasuredFrames; ++i) engine.Step(kFrame);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_ParallelBattles(benchmark::State& state) {
  const int jobs = static_cast<int>(state.range(0));
  double throughput = 0, slowest = 0;
  for (auto _ : state) {
    std::vector<std::pair<pid_t, int>> children;
    for (int j = 0; j < jobs; ++j) {
      int fds[2];
      if (::pipe(fds) != 0) break;
      const pid_t pid = ::fork();
      if (pid == 0) {
        ::close(fds[0]);
        const double seconds = PlayMeasured();
        const bool sent = ::write(fds[1], &seconds, sizeof seconds) == static_cast<ssize_t>(sizeof seconds);
        ::_exit(sent ? 0 : 1);
      }
      ::close(fds[1]);
      if (pid < 0) {
        ::close(fds[0]);
        break;
      }
      children.emplace_back(pid, fds[0]);
    }
    throughput = slowest = 0;
    bool ok = static_cast<int>(children.size()) == jobs;
    for (const auto& [pid, fd] : children) {
      double seconds = -1;
      ok = ::read(fd, &seconds, sizeof seconds) == static_cast<ssize_t>(sizeof seconds) && seconds > 0 && ok;
      ::close(fd);
      int status = 0;
      ::waitpid(pid, &status, 0);
      if (seconds > 0) throughput += kMeasuredFrames * kFrame / seconds, slowest = std::max(slowest, seconds);
    }
    if (!ok) state.SkipWithError("a battle did not start");
  }
  state.counters["battle_s_per_wall_s"] = throughput;
  state.counters["per_battle_x_real_time"] = throughput / jobs;
  state.counters["slowest_s"] = slowest;
}
// 1, 8, and one job per core when the machine reports a count other than those.
void ParallelJobs(benchmark::internal::Benchmark* b) {
  b->Arg(1)->Arg(8);
  if (const int cores = static_cast<int>(std::thread::hardware_concurrency()); cores > 1 && cores != 8) b->Arg(cores);
}
BENCHMARK(BM_ParallelBattles)->ArgName("jobs")->Apply(ParallelJobs)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
}  // namespace
