// The soak: a headless 4 v 4 battle fought for hours of simulated time (CONTRAIL_SOAK_MINUTES,
// default 20) to show what grows. Every ten simulated minutes it samples resident memory, the
// heap in use (so that growth in live blocks tells itself from fragmentation), the objects in
// the world, the idle pooled copies and any non-finite position, rotation or velocity, prints
// the row to stderr and reports the growth as counters.
//   CONTRAIL_SOAK_MINUTES=240 nice build/release/contrail-bench --benchmark_filter=Soak
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "contrail/MeasuredBattle.h"
#include "game/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/Rigidbody.h"
#include "weapons/KorvelObjectPool.h"

namespace {
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kSampleMinutes = 10;

double ResidentMb() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Bytes in blocks malloc has handed out and not had back.
double HeapInUseMb() { return static_cast<double>(mallinfo2().uordblks) / (1024.0 * 1024.0); }

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

struct Sample {
  double minutes = 0, residentMb = 0, heapMb = 0;
  size_t objects = 0, idleCopies = 0, nonFinite = 0;
};

Sample Take(Engine& engine, double minutes) {
  Sample s;
  s.minutes = minutes;
  s.residentMb = ResidentMb();
  s.heapMb = HeapInUseMb();
  s.objects = engine.world().objects().size();
  for (const auto& go : engine.world().objects()) {
    const Quaternion q = go->transform().rotation();
    bool ok = Finite(go->transform().position()) && std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) &&
              std::isfinite(q.w);
    if (const Rigidbody* body = go->GetComponent<Rigidbody>())
      ok = ok && Finite(body->velocity()) && Finite(body->angularVelocity());
    if (!ok) ++s.nonFinite;
  }
  if (const KorvelObjectPool* pools = KorvelObjectPool::instance)
    for (const auto& [tmpl, pool] : pools->poolDictionary) s.idleCopies += pool->freeObjects.Count();
  return s;
}

void BM_Soak4v4(benchmark::State& state) {
  const char* env = std::getenv("CONTRAIL_SOAK_MINUTES");
  const int minutes = env ? std::max(kSampleMinutes, std::atoi(env)) : 20;
  for (auto _ : state) {
    Engine engine;
    AddBattleSystems(engine);
    GameManager* gm = StartMeasuredBattle(engine, "altitude");
    if (!gm) {
      state.SkipWithError("the battle did not start");
      return;
    }
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    std::fprintf(stderr, "%8s %10s %10s %8s %8s %10s %6s\n", "sim_min", "rss_mb", "heap_mb", "objects", "idle", "nonfinite",
                 "kills");
    Sample first = Take(engine, 0), last = first, warm = first;
    size_t worstNonFinite = 0;
    for (int m = kSampleMinutes; m <= minutes; m += kSampleMinutes) {
      for (int i = 0; i < kSampleMinutes * 60 * 60; ++i) engine.Step(kFrame);
      last = Take(engine, m);
      if (m == kSampleMinutes) warm = last;  // pools and caches have filled by now
      worstNonFinite = std::max(worstNonFinite, last.nonFinite);
      std::fprintf(stderr, "%8.0f %10.1f %10.2f %8zu %8zu %10zu %6d\n", last.minutes, last.residentMb, last.heapMb,
                   last.objects, last.idleCopies, last.nonFinite, gm->allyTeam.currentScore + gm->enemyTeam.currentScore);
    }
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    state.counters["sim_minutes"] = minutes;
    state.counters["sim_s_per_wall_s"] = minutes * 60.0 / wall;
    state.counters["rss_start_mb"] = warm.residentMb;
    state.counters["rss_end_mb"] = last.residentMb;
    state.counters["rss_growth_pct_after_warmup"] = 100.0 * (last.residentMb - warm.residentMb) / warm.residentMb;
    state.counters["heap_growth_mb_after_warmup"] = last.heapMb - warm.heapMb;
    state.counters["objects_growth_after_warmup"] = static_cast<double>(last.objects) - static_cast<double>(warm.objects);
    state.counters["nonfinite_max"] = static_cast<double>(worstNonFinite);
    state.counters["kills"] = gm->allyTeam.currentScore + gm->enemyTeam.currentScore;
    GameManager::ResetStatics();
  }
}
BENCHMARK(BM_Soak4v4)->Unit(benchmark::kSecond)->Iterations(1);
}  // namespace
