#include "contrail/Session.h"

#include <chrono>
#include <cstdio>

#include "content/Content.h"
#include "platform/Application.h"
#include "platform/AudioSystem.h"
#include "platform/DataPath.h"
#include "platform/Debug.h"
#include "platform/Engine.h"
#include "platform/InputBindings.h"
#include "platform/InputRecorder.h"
#include "platform/InputSystem.h"
#include "platform/OpenXrRuntime.h"
#include "platform/PhysicsWorld.h"
#include "platform/Random.h"
#include "platform/Renderer.h"
#include "platform/SceneManager.h"
#include "platform/ScriptedInput.h"
#include "platform/Screen.h"
#include "platform/TweenManager.h"
#include "platform/UiSystem.h"
#include "platform/Settings.h"
#include "platform/SimulatedHeadset.h"

namespace {
// The headset the run asked for; OpenXR without a headset is no headset.
std::unique_ptr<VrRuntime> MakeHeadset(const CommandLine& cl) {
  const std::string kind = !cl.headset.empty() ? cl.headset : cl.headless ? "none" : "openxr";
  if (kind == "sim") {
    auto sim = std::make_unique<SimulatedHeadset>();
    sim->SetMouseLook(!cl.headless);
    return sim;
  }
  if (kind == "openxr") {
    std::string why;
    if (auto xr = OpenXrRuntime::Create(why)) return xr;
    Debug::Log("No headset: " + why);
  }
  return std::make_unique<NoHeadset>();
}
}  // namespace
#include "platform/SdlInput.h"

Session::Session(const CommandLine& cl) : cl_(cl) {}

Session::~Session() {
  if (engine_) engine_->NotifyApplicationQuit();
}

bool Session::Begin() {
  Application::isHeadless = cl_.headless;
  Debug::SetPrintInfo(!cl_.headless);
  std::string error;
  if (!Settings::Load(error)) {
    std::fprintf(stderr, "contrail: %s\n", error.c_str());
    return false;
  }
  std::string dataDir = cl_.dataDir;
  if (dataDir.empty()) {
    dataDir = Application::DefaultDataPath(error);
    if (dataDir.empty()) Debug::LogWarning("Stored preferences are kept in memory only: " + error);
  } else if (!Application::CreateDataFolder(dataDir, error)) {
    std::fprintf(stderr, "contrail: %s\n", error.c_str());
    return false;
  }
  Application::SetPersistentDataPath(dataDir);
  uint32_t seed = cl_.seed ? *cl_.seed
                  : cl_.headless
                      ? 0u
                      : static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  Random::InitState(seed);

  Screen::width = cl_.width;
  Screen::height = cl_.height;
  Screen::fullScreen = cl_.fullscreen;

  engine_ = std::make_unique<Engine>();
  auto* input = engine_->AddSystem(std::make_unique<InputSystem>());
  // Bound always: scripted key presses drive the virtual axes and buttons like real ones.
  input->SetBinder(std::make_unique<InputBindings>(InputBindings::Load(CONTRAIL_ASSET_DIR "/input.json")));
  if (!cl_.headless) input->AddDevice(std::make_unique<SdlInput>());
  engine_->AddSystem(MakeHeadset(cl_));  // after input: the simulated head reads the mouse
  engine_->AddSystem(std::make_unique<PhysicsWorld>());
  engine_->AddSystem(std::make_unique<TweenManager>());
  engine_->AddSystem(std::make_unique<UiSystem>());  // before any renderer: it fills the UI draw list
  // Headless runs draw nothing; windowed and off-screen hosts add the GL renderer.
  if (cl_.headless) engine_->AddSystem(std::make_unique<Renderer>());
  if (!cl_.inputFile.empty()) {
    std::string why;
    auto script = ScriptedInput::Load(cl_.inputFile, why);
    if (!script) {
      std::fprintf(stderr, "contrail: input file '%s' %s\n", cl_.inputFile.c_str(), why.c_str());
      return false;
    }
    input->AddDevice(std::move(script));
  }
  // Sound: recorded when asked, recorded plays only when headless, else the sound device.
  auto audio = !cl_.audioOut.empty() ? AudioSystem::CreateLoopback()
               : cl_.headless        ? AudioSystem::CreateNull()
                                     : AudioSystem::CreateOpenAl();
  if (!audio) {
    std::fprintf(stderr, "contrail: cannot record the sound: OpenAL offers no loopback device\n");
    return false;
  }
  std::string audioWhy;
  if (!audio->LoadMixer(CONTRAIL_ASSET_DIR "/mixer.json", audioWhy) ||
      (!cl_.audioOut.empty() && !audio->StartRecording(cl_.audioOut, audioWhy))) {
    std::fprintf(stderr, "contrail: %s\n", audioWhy.c_str());
    return false;
  }
  engine_->AddSystem(std::move(audio));
  // Last, so that it sees what every other device applied.
  if (!cl_.recordInputFile.empty()) {
    std::string why;
    auto recorder = InputRecorder::Open(cl_.recordInputFile, why);
    if (!recorder) {
      std::fprintf(stderr, "contrail: input recording '%s' %s\n", cl_.recordInputFile.c_str(), why.c_str());
      return false;
    }
    input->AddDevice(std::move(recorder));
  }

  // The first scene's creation hooks must see the devices present at start (pads already
  // plugged in, a script's t = 0 events): the game manager reads the joystick list only then.
  input->BeginFrame();

  RegisterContent();
  std::string first = cl_.scene;
  if (first.empty()) {
    auto names = SceneManager::Names();
    if (names.empty()) {
      std::fprintf(stderr, "contrail: no scenes are registered\n");
      return false;
    }
    first = names.front();
  }
  return SceneManager::LoadSceneNow(first);
}
