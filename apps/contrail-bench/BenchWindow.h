// What the render benchmarks share: the hidden 1280×720 off-screen window they draw into, and
// the tally of what their measured frames drew.
#pragma once

#include <memory>

#include <benchmark/benchmark.h>

#include "platform/window/Window.h"

class Renderer;

// Nothing (and the benchmark skipped with the reason) when no GL context can be had.
std::unique_ptr<Window> OpenBenchWindow(benchmark::State& state);

struct RenderTally {
  double frames = 0, drawCalls = 0, triangles = 0;

  void Add(const Renderer& renderer);  // after each measured frame
  // Frames per second, draw calls and triangles per frame, and `allocations` per frame.
  void Report(benchmark::State& state, double allocations) const;
};
