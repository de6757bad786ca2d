#include "BenchWindow.h"

#include <string>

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
