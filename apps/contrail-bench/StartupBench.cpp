// Process start to the first frame, as a player starts the game: the game binary run to its
// first frame and out, headless and drawn off-screen at 1280x720, with the cache of generated
// pictures and sounds cold (a new data folder each run) or warm (filled by an earlier run).
// The time is the whole process's; drawn runs also count first_frame_ms, from the start to
// the first buffer swap, which a preloaded probe marks.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <time.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {
long long MonotonicNs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

int RunToFirstFrame(bool drawn, const fs::path& data, const fs::path& swapFile = {}) {
  const std::string probe = swapFile.empty() ? std::string()
                                             : "CONTRAIL_FIRST_SWAP_FILE=" + swapFile.string() +
                                                   " LD_PRELOAD=" + CONTRAIL_FIRST_SWAP_PROBE + " ";
  const std::string command = probe + CONTRAIL_BINARY + (drawn ? " --offscreen" : " --headless") +
                              " --seconds 0.0167 --data-dir " + data.string() + " >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void BM_StartToFirstFrame(benchmark::State& state) {
  const bool drawn = state.range(0) != 0, warm = state.range(1) != 0;
  state.SetLabel(std::string(drawn ? "off-screen" : "headless") + (warm ? ", cache warm" : ", cache cold"));
  std::string pattern = (fs::temp_directory_path() / "contrail-startup-bench-XXXXXX").string();
  if (!mkdtemp(pattern.data())) {
    state.SkipWithError("no temporary folder");
    return;
  }
  const fs::path root = pattern;
  std::error_code ec;
  if (warm && RunToFirstFrame(drawn, root / "data") != 0) state.SkipWithError("the game did not start");
  int run = 0;
  const fs::path swapFile = drawn ? root / "first-swap" : fs::path();
  double firstFrameMs = 0;
  for (auto _ : state) {
    const fs::path data = warm ? root / "data" : root / std::to_string(run++);
    fs::remove(swapFile, ec);
    const long long startNs = MonotonicNs();
    const auto start = std::chrono::steady_clock::now();
    const int code = RunToFirstFrame(drawn, data, swapFile);
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    if (code != 0) state.SkipWithError("the game did not start");
    if (drawn) {
      long long swapNs = 0;
      if (!(std::ifstream(swapFile) >> swapNs)) state.SkipWithError("the game swapped no frame");
      firstFrameMs += static_cast<double>(swapNs - startNs) * 1e-6;
    }
    if (!warm) fs::remove_all(data, ec);
  }
  if (drawn) state.counters["first_frame_ms"] = benchmark::Counter(firstFrameMs, benchmark::Counter::kAvgIterations);
  fs::remove_all(root, ec);
}
BENCHMARK(BM_StartToFirstFrame)
    ->ArgNames({"drawn", "warm"})
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
}  // namespace
