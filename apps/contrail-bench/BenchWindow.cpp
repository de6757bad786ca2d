/*
 * Opens the hidden window and turns renderer statistics into averages: Add sums each measured
 * frame into doubles, and Report divides those sums by the frame total, so at least one Add must
 * come first.
 */
#include "BenchWindow.h"

#include <string>

#include "platform/render/Renderer.h"

std::unique_ptr<Window> OpenBenchWindow(benchmark::State& state) {
  Window::UseOffscreenDriver();
  WindowOptions options;
  options.width = 1280;
  options.height = 720;
  options.hidden = true;
  std::string error;
  auto window = Window::Create(options, error);
  if (!window) state.SkipWithError(error.c_str());
  return window;
}

void RenderTally::Add(const Renderer& renderer) {
  frames += 1;
  drawCalls += renderer.stats().drawCalls;
  triangles += renderer.stats().triangles;
}

void RenderTally::Report(benchmark::State& state, double allocations) const {
  // The library divides this by the measured time: 600 frames in 10 s read as 60.
  state.counters["fps"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
  state.counters["draw_calls_per_frame"] = drawCalls / frames;
  state.counters["triangles_per_frame"] = triangles / frames;
  state.counters["allocs_per_frame"] = allocations / frames;
}
