// The hidden 1280×720 off-screen window the render benchmarks draw into.
#pragma once

#include <memory>

#include <benchmark/benchmark.h>

#include "platform/Window.h"

// Nothing (and the benchmark skipped with the reason) when no GL context can be had.
std::unique_ptr<Window> OpenBenchWindow(benchmark::State& state);
