// The benchmarks' entry: the game's assets are found first, as the game finds them (or named with
// --assets DIR), so a copy run from elsewhere names the folder it lacks instead of failing inside
// a benchmark.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <string_view>

#include "platform/storage/AssetFolder.h"

int main(int argc, char** argv) {
  std::string assets;
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--assets" && i + 1 < argc) assets = argv[++i];
    else if (arg.rfind("--assets=", 0) == 0) assets = arg.substr(9);
    else argv[kept++] = argv[i];
  }
  argc = kept;
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  if (std::string error; !AssetFolder::Locate(assets, error)) {
    std::fprintf(stderr, "contrail-bench: %s\n", error.c_str());
    return 2;
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
