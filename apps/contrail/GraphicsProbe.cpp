#include "contrail/GraphicsProbe.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "contrail/MeasuredBattle.h"
#include "game/GameManager.h"
#include "game/GraphicsSettings.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/render/Renderer.h"
#include "platform/ui/UiDraw.h"
#include "platform/window/Screen.h"
#include "platform/window/Window.h"

extern char** environ;

namespace {
constexpr float kStep = 1.0f / 60.0f;
constexpr float kOpeningSeconds = 3;  // undrawn fighting after the release: planes spread, trails out
constexpr int kWarmFrames = 5;        // drawn first: meshes and pictures uploaded
constexpr int kMeasuredFrames = 15;
constexpr const char* kArena = "altitude";

// A frame with nothing drawing yet: the UI's draw list is emptied as a renderer would.
void StepUndrawn(Engine& engine) {
  engine.Step(kStep);
  UiDraw::Clear();
}

// The child's report: the preset it names on its last line.
bool ReadChoice(const std::string& report, GraphicsPreset& preset) {
  std::istringstream lines(report);
  std::string line;
  bool found = false;
  while (std::getline(lines, line))
    if (line.rfind("preset ", 0) == 0) found = ParseGraphicsPreset(line.substr(7), preset);
  return found;
}

// Runs this program again as the probe and reads what it prints; false when it could not
// be run or did not measure.
bool Probe(const CommandLine& cl, GraphicsPreset& preset, std::string& report) {
  int out[2];
  if (pipe(out) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  std::vector<std::string> words = {"contrail", "--graphics-probe"};
  if (cl.offscreen) words.push_back("--offscreen");
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  pid_t child = 0;
  const int spawned = posix_spawn(&child, "/proc/self/exe", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  if (spawned != 0) {
    close(out[0]);
    return false;
  }
  char buffer[512];
  ssize_t n = 0;
  while ((n = read(out[0], buffer, sizeof buffer)) > 0) report.append(buffer, static_cast<size_t>(n));
  close(out[0]);
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 && ReadChoice(report, preset);
}

void ApplyOverrides(const CommandLine& cl, GraphicsOptions& o) {
  GraphicsPreset named;
  if (ParseGraphicsPreset(cl.graphics, named) && named != GraphicsPreset::Custom) o.SetPreset(named);
  if (cl.renderScale) o.renderScale = *cl.renderScale;
  if (cl.msaa) o.msaaSamples = *cl.msaa;
  if (cl.drawDistance) o.drawDistance = *cl.drawDistance;
  if (cl.clouds) o.cloudDensity = *cl.clouds;
  if (cl.particles) o.particleDensity = *cl.particles;
  if (cl.vsync) o.vsync = *cl.vsync;
  if (cl.showFps) o.showFps = *cl.showFps;
  if (cl.fullscreen) o.fullscreen = true;
  o.Clamp();
}
}  // namespace

void StartGraphics(const CommandLine& cl) {
  GraphicsOptions& o = GraphicsSettings::current;
  const bool stored = GraphicsSettings::Load();
  // A preset named on the command line needs no measuring for this run; the next start
  // without one still measures if nothing is stored.
  const bool named = !cl.graphics.empty() && cl.graphics != "auto";
  if ((!stored && !named) || cl.graphics == "auto") {
    GraphicsPreset preset = GraphicsPreset::Low;
    std::string report;
    const auto start = std::chrono::steady_clock::now();
    if (Probe(cl, preset, report)) {
      const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      Debug::Log("Graphics: measured a battle view in " + std::to_string(seconds) + " s, chose " +
                 GraphicsPresetName(preset) + "\n" + report);
    } else {
      preset = GraphicsPreset::Low;  // what every machine can draw
      Debug::LogWarning("Graphics: the battle view could not be measured; starting at Low");
    }
    o.SetPreset(preset);
    GraphicsSettings::Save();
  }
  ApplyOverrides(cl, o);
  GraphicsSettings::Apply();
}

int RunGraphicsProbe(const CommandLine& cl) {
  if (cl.offscreen) Window::UseOffscreenDriver();
  Debug::SetPrintInfo(false);  // the report on stdout is for the parent to read
  Screen::vsync = false;       // a swap waiting for the display would cap every preset at its rate
  WindowOptions options;
  options.hidden = true;
  std::string error;
  auto window = Window::Create(options, error);
  if (!window) {
    std::fprintf(stderr, "contrail: %s\n", error.c_str());
    return 1;
  }
  std::vector<std::vector<double>> frames(kGraphicsPresetCount);
  GraphicsPreset choice = GraphicsPreset::Low;
  {
    Engine engine;
    AddBattleSystems(engine);
    if (!StartMeasuredBattle(engine, kArena, StepUndrawn)) {
      std::fprintf(stderr, "contrail: the probe's battle did not start\n");
      GameManager::ResetStatics();
      return 1;
    }
    for (int i = 0; i < static_cast<int>(kOpeningSeconds / kStep); ++i) StepUndrawn(engine);
    auto* renderer = engine.AddSystem(std::make_unique<Renderer>(*window));
    renderer->finishEachFrame = true;  // the software rasteriser would otherwise skip work
    renderer->BuildAllShaders();       // else the first measured frames would build some
    for (int p = 0; p < kGraphicsPresetCount; ++p) {
      const auto preset = static_cast<GraphicsPreset>(p);
      GraphicsSettings::current = GraphicsOptions::ForPreset(preset);
      GraphicsSettings::Apply();
      for (int i = 0; i < kWarmFrames; ++i) engine.Step(kStep);
      std::printf("frames %s", GraphicsPresetName(preset));
      for (int i = 0; i < kMeasuredFrames; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        engine.Step(kStep);
        frames[static_cast<size_t>(p)].push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        std::printf(" %.4f", frames[static_cast<size_t>(p)].back());
      }
      std::printf("\n");
      if (!GraphicsSettings::Holds(frames[static_cast<size_t>(p)])) break;  // the ones above would miss too
    }
    choice = GraphicsSettings::ChoosePreset(frames);
    GameManager::ResetStatics();
  }
  std::printf("preset %s\n", GraphicsPresetName(choice));
  return 0;
}
