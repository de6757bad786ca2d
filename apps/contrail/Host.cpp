// The host of windowed and off-screen runs: the window, the renderer and the frame loop.
// Windowed runs step with the measured frame time at the display's rate; off-screen runs
// step a fixed 1/fps like headless ones, so their screenshots repeat from run to run.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

#include "contrail/GraphicsProbe.h"
#include "contrail/Harness.h"
#include "contrail/Session.h"
#include "contrail/SnapshotWriter.h"
#include "platform/core/Application.h"
#include "platform/core/AssetRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"
#include "platform/window/Window.h"

namespace {
constexpr double kSlack = 1e-6;  // as the headless harness: 120 steps of 1/60 s reach 2 s
constexpr int kDefaultWidth = 1280, kDefaultHeight = 720;
constexpr const char* kShadersRefused = "the GL driver refused some of the game's shaders (see above)";

int Fail(const std::string& message) {
  std::fprintf(stderr, "contrail: %s\n", message.c_str());
  return 1;
}
}  // namespace

int RunWindowed(const CommandLine& cl) {
  if (cl.offscreen) Window::UseOffscreenDriver();
  if (!cl.offscreen && !Window::DisplayAvailable()) {
    std::fprintf(stderr, "contrail: no display found (DISPLAY and WAYLAND_DISPLAY are unset); "
                         "run with --offscreen or --headless to play without one\n");
    return 2;
  }
  std::unique_ptr<Window> window;  // declared first: it must outlive the renderer inside the session
  Session session(cl);
  if (!session.Begin()) return 2;
  if (std::string why = StartError(); !why.empty()) {
    std::fprintf(stderr, "contrail: %s\n", why.c_str());
    return 2;
  }

  WindowOptions options;
  options.width = cl.width;
  options.height = cl.height;
  options.fullscreen = cl.fullscreen && !cl.offscreen;
  options.hidden = cl.offscreen;
  if (!cl.offscreen && !Application::persistentDataPath().empty()) {
    options.sizeFile = Application::persistentDataPath() + "/window-size.txt";
    // A size asked for on the command line wins over the remembered one.
    options.restoreSize = cl.width == kDefaultWidth && cl.height == kDefaultHeight;
  }
  std::string error;
  window = Window::Create(options, error);
  if (!window) return Fail(error + (cl.offscreen ? "" : " (try --offscreen or --headless)"));
  if (!cl.offscreen)
    if (const auto icon = AssetRegistry<Texture>::Find("icon/contrail"))
      window->SetIcon(icon->width(), icon->height(), icon->pixels());

  Engine& engine = session.engine();
  auto* renderer = engine.AddSystem(std::make_unique<Renderer>(*window));
  StartGraphics(cl);
  if (!cl.screenshotAt.empty()) renderer->ScheduleScreenshots(cl.screenshotPrefix, cl.screenshotAt);

  SnapshotWriter snapshots;
  if (std::string why; !snapshots.Open(cl.snapshotFile, cl.snapshotAt, why)) return Fail(why);

  // Off-screen runs end at the last time anything was asked for; windowed ones run on.
  double end = cl.seconds;
  if (end < 0 && cl.offscreen) {
    end = 0;
    for (double t : cl.screenshotAt) end = std::max(end, t);
    for (double t : cl.snapshotAt) end = std::max(end, t);
  }

  using Clock = std::chrono::steady_clock;
  const float fixedFrame = 1.0f / static_cast<float>(cl.fps);
  const auto displayFrame = std::chrono::duration<double>(1.0 / window->refreshRate());
  auto last = Clock::now();
  float dt = cl.offscreen ? fixedFrame : static_cast<float>(displayFrame.count());
  bool paused = false;
  // Anything asked for at 0 is the first frame's: such a run steps at least that frame.
  const bool asked = !cl.screenshotAt.empty() || snapshots.asked();
  bool stepped = false;
  while (!engine.quitRequested() && (end < 0 || Time::timeAsDouble + kSlack < end || (!stepped && asked))) {
    auto frameStart = Clock::now();
    // The one place events are drained; input devices read what the pump hands them.
    Window::PumpEvents();
    if (window->closeRequested()) break;
    if (window->minimized() != paused) {
      paused = window->minimized();
      engine.NotifyApplicationPause(paused);
    }
    window->SyncWithScreen();
    engine.Step(dt);
    stepped = true;
    // Shaders build as they are first drawn and in the frames after the first.
    if (renderer->failedShaders() > 0) return Fail(kShadersRefused);
    snapshots.WriteDue();
    if (cl.offscreen) continue;
    // Without vsync the swap returns at once: wait out the rest of the display's frame.
    if (!window->vsync()) std::this_thread::sleep_until(frameStart + displayFrame);
    auto now = Clock::now();
    dt = std::chrono::duration<float>(now - last).count();
    last = now;
  }

  // A run too short to have built every shader still reports one the driver refuses.
  renderer->BuildAllShaders();
  if (renderer->failedShaders() > 0) return Fail(kShadersRefused);
  if (renderer->screenshotsFailed() > 0) return Fail("some screenshots could not be written");
  if (renderer->screenshotsPending() > 0)
    return Fail("the run ended at " + std::to_string(Time::timeAsDouble) + " s, before every --screenshot-at time");
  if (std::string why = snapshots.Shortfall(); !why.empty()) return Fail(why);
  return 0;
}
