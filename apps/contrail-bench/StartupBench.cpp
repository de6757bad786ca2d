// Process start to the first frame, as a player starts the game: the game binary run to its
// first frame and out, headless and drawn off-screen at 1280x720, with the cache of generated
// pictures and sounds cold (a new data folder each run) or warm (filled by an earlier run).
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {
int RunToFirstFrame(bool drawn, const fs::path& data) {
  const std::string command = std::string(CONTRAIL_BINARY) + (drawn ? " --offscreen" : " --headless") +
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
  for (auto _ : state) {
    const fs::path data = warm ? root / "data" : root / std::to_string(run++);
    const auto start = std::chrono::steady_clock::now();
    const int code = RunToFirstFrame(drawn, data);
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    if (code != 0) state.SkipWithError("the game did not start");
    if (!warm) fs::remove_all(data, ec);
  }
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
