#include "contrail/Session.h"

#include <chrono>
#include <cstdio>
#include <string>

#include "audio/AudioGroupManager.h"
#include "content/Content.h"
#include "game/GameInitializer.h"
#include "game/GameManager.h"
#include "game/GraphicsSettings.h"
#include "game/OverlaySphere.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Application.h"
#include "platform/core/AssetRegistry.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"
#include "platform/input/InputBindings.h"
#include "platform/input/InputRecorder.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedInput.h"
#include "platform/math/Random.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"
#include "platform/storage/AssetCache.h"
#include "platform/storage/AssetFolder.h"
#include "platform/storage/DataPath.h"
#include "platform/storage/Settings.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/UiSystem.h"
#include "platform/window/Screen.h"
#include "platform/xr/SimulatedHeadset.h"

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
    if (auto xr = CreateOpenXrRuntime(why)) return xr;
    Debug::Log("No headset: " + why);
  }
  return std::make_unique<NoHeadset>();
}
}  // namespace

Session::Session(const CommandLine& cl) : cl_(cl) {}

Session::~Session() {
  if (engine_) engine_->NotifyApplicationQuit();
  engine_.reset();
  // A headset battle raises the flight turning rate for the rest of the run; the next session
  // in this process (tests, the graphics probe) starts from the first values again.
  GameManager::ResetStatics();
}

bool Session::Begin() {
  // The sound device opens on a worker thread while the rest starts up.
  std::shared_ptr<AudioSystem::PendingDevice> soundDevice;
  if (!cl_.headless && cl_.audioOut.empty()) soundDevice = AudioSystem::BeginOpeningDevice();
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
  // Generated pictures and sounds are made once per build and kept beside the saves.
  AssetCache::SetFolder(dataDir.empty() ? std::string() : dataDir + "/cache");
  AssetRegistry<Texture>::SetMaker(&AssetCache::FindTexture);
  AssetRegistry<AudioClip>::SetMaker(&AssetCache::FindClip);
  // The stored graphics, also headless (the menu's page shows them); drawn runs apply them.
  GraphicsSettings::current = GraphicsOptions{};
  GraphicsSettings::Load();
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
  input->SetBinder(std::make_unique<InputBindings>(InputBindings::Load(AssetFolder::File("input.json"))));
  if (!cl_.headless) input->AddDevice(CreateSdlInput());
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
                                     : AudioSystem::CreateOpenAl(soundDevice);
  if (!audio) {
    std::fprintf(stderr, "contrail: cannot record the sound: OpenAL offers no loopback device\n");
    return false;
  }
  std::string audioWhy;
  if (!audio->LoadMixer(AssetFolder::File("mixer.json"), audioWhy) ||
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
  if (!cl_.battle.empty()) return SceneManager::LoadSceneNow("Startup") && StartBattle();
  if (cl_.race) return SceneManager::LoadSceneNow("Startup") && StartRace();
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

namespace {
// The menus' move into a battle: the game audio fades out, and half a second later (the game
// manager's look at the loaded start-up scene is over by then) `loadingBattle` is set and the
// arena loads behind the fade sphere showing the battle instructions.
class CommandLineBattle : public Behaviour {
 public:
  void Start() override { StartCoroutine(Transition()); }

 private:
  Routine Transition() {
    if (AudioGroupManager* audio = AudioGroupManager::agm_instance) audio->FadeAudio(false, 0.4f);
    co_await WaitForSeconds(0.5f);
    GameManager* gm = GameManager::gm_instance;
    OverlaySphere* sphere = OverlaySphere::os_instance;
    if (!gm || !sphere) co_return;
    gm->loadingBattle = true;
    sphere->StartLoadLevel(0, gm->currentBattleSetup.level, false, true, sphere->battleInstructions);
  }
};

// The menus' move into a race: the same, with `loadingRace` and the race instructions.
class CommandLineRace : public Behaviour {
 public:
  int track = 0;
  void Start() override { StartCoroutine(Transition()); }

 private:
  Routine Transition() {
    if (AudioGroupManager* audio = AudioGroupManager::agm_instance) audio->FadeAudio(false, 0.4f);
    co_await WaitForSeconds(0.5f);
    GameManager* gm = GameManager::gm_instance;
    OverlaySphere* sphere = OverlaySphere::os_instance;
    if (!gm || !sphere) co_return;
    gm->trackID = track;
    gm->loadingRace = true;
    sphere->StartLoadLevel(0, "Race_" + std::to_string(track), false, true, sphere->raceInstructions);
  }
};
}  // namespace

// The battle set-up filled in from the command line and saved as the hangar's accept does,
// then the menus' transition. The start-up scene's intro is held back: it would load the
// main menu instead.
bool Session::StartBattle() {
  if (auto* intro = FindObjectOfType<GameInitializer>()) intro->SetEnabled(false);
  GameManager* gm = GameManager::gm_instance;
  OverlaySphere* sphere = OverlaySphere::os_instance;
  if (!gm || !sphere) {
    std::fprintf(stderr, "contrail: the start-up scene made no game manager or fade sphere\n");
    return false;
  }
  if (!gm->startError.empty()) return true;  // the harness reports it
  auto index = [](const std::optional<int>& given, int stored, size_t count, const char* what) -> int {
    const int i = given ? *given : stored;
    if (i >= 0 && static_cast<size_t>(i) < count) return i;
    std::fprintf(stderr, "contrail: %s %d is not in the catalogue (0..%zu)\n", what, i, count - 1);
    return -1;
  };
  GameManager::BattleSetup& b = gm->currentBattleSetup;
  b.level = cl_.battle;
  if (cl_.allies) b.allyTeamSize = *cl_.allies;
  if (cl_.enemies) b.enemyTeamSize = *cl_.enemies;
  if (cl_.goals) b.goalsToWin = *cl_.goals;
  b.playerPlane = index(cl_.plane, b.playerPlane, gm->planeInventory.size(), "--plane");
  b.allyTeamIndex = index(cl_.allyTeam, b.allyTeamIndex, gm->teamInventory.size(), "--ally-team");
  b.enemyTeamIndex = index(cl_.enemyTeam, b.enemyTeamIndex, gm->teamInventory.size(), "--enemy-team");
  if (b.playerPlane < 0 || b.allyTeamIndex < 0 || b.enemyTeamIndex < 0) return false;
  b.allyTeamConfig = gm->teamInventory[static_cast<size_t>(b.allyTeamIndex)];
  b.enemyTeamConfig = gm->teamInventory[static_cast<size_t>(b.enemyTeamIndex)];
  gm->SaveBattleSetup();
  GameObject::Create("CommandLineBattle")->AddComponent<CommandLineBattle>();
  return true;
}

bool Session::StartRace() {
  if (auto* intro = FindObjectOfType<GameInitializer>()) intro->SetEnabled(false);
  if (!GameManager::gm_instance || !OverlaySphere::os_instance) {
    std::fprintf(stderr, "contrail: the start-up scene made no game manager or fade sphere\n");
    return false;
  }
  if (!GameManager::gm_instance->startError.empty()) return true;  // the harness reports it
  GameObject::Create("CommandLineRace")->AddComponent<CommandLineRace>()->track = *cl_.race;
  return true;
}
