/*
 * Runs the core of the single game manager, which sets itself up in Awake and then survives scene
 * changes. Each loaded scene arrives through the sceneLoaded hook and, after a short wait,
 * DispatchAfterLoad uses the pending flags to pick the battle set-up, the race set-up or the
 * unlock check. Update advances the shared clocks and watches for controllers coming and going.
 * Mode changes go through SetGameplayMode, which switches the input modules before it tells the
 * listeners.
 */
#include "game/GameManager.h"

#include "platform/core/Application.h"
#include "platform/core/Debug.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/Settings.h"
#include "platform/ui/BaseInputModule.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/StandaloneInputModule.h"
#include "platform/xr/VrRuntime.h"

namespace {
// The class-wide tunables' initial values, read by their definitions and by ResetStatics.
struct Tunables {
  float bulletSpeed = 2;
  float bulletDampening = 1.6f;
  float lockRate = 1.5f;
  float aimDot = 0.83f;
  float flightTurningMultiplier = 2;
  float vrTurningMultiplier = 1;
  float aiFlightDampening = 3;
  float aiRotationDampening = 0.05f;
  float aiSteeringDelay = 4;
};
constexpr Tunables kInitial;
}  // namespace

GameManager* GameManager::gm_instance = nullptr;
GameManager::GameplayModeChanged GameManager::OnGameplayModeChanged;
Event<PlaneManager*> GameManager::OnKill;
bool GameManager::computerFliesPlayer = false;
float GameManager::globalTime = 0;
float GameManager::globalDeltaTime = 0;
float GameManager::globalSmoothDeltaTime = 0;
float GameManager::globalFixedDeltaTime = 0;
float GameManager::globalBulletSpeed = kInitial.bulletSpeed;
float GameManager::globalBulletDampening = kInitial.bulletDampening;
float GameManager::globalLockRate = kInitial.lockRate;
float GameManager::globalAimDot = kInitial.aimDot;
float GameManager::globalFlightTurningMultiplier = kInitial.flightTurningMultiplier;
float GameManager::globalVrTurningMultiplier = kInitial.vrTurningMultiplier;
float GameManager::globalAiFlightDampening = kInitial.aiFlightDampening;
float GameManager::globalAiRotationDampening = kInitial.aiRotationDampening;
float GameManager::globalAiSteeringDelay = kInitial.aiSteeringDelay;

// Forgets the manager without destroying it and drops the subscribers of both events, so whoever
// still needs those events must subscribe again. The tunables come from the same kInitial as their
// definitions, which keeps a reset run equal to a fresh one.
void GameManager::ResetStatics() {
  gm_instance = nullptr;
  OnGameplayModeChanged.Clear();
  OnKill.Clear();
  computerFliesPlayer = false;
  globalTime = globalDeltaTime = globalSmoothDeltaTime = globalFixedDeltaTime = 0;
  globalBulletSpeed = kInitial.bulletSpeed;
  globalBulletDampening = kInitial.bulletDampening;
  globalLockRate = kInitial.lockRate;
  globalAimDot = kInitial.aimDot;
  globalFlightTurningMultiplier = kInitial.flightTurningMultiplier;
  globalVrTurningMultiplier = kInitial.vrTurningMultiplier;
  globalAiFlightDampening = kInitial.aiFlightDampening;
  globalAiRotationDampening = kInitial.aiRotationDampening;
  globalAiSteeringDelay = kInitial.aiSteeringDelay;
}

const char* ToString(GameplayMode mode) {
  switch (mode) {
    case GameManager::GameplayMode::mouse: return "mouse";
    case GameManager::GameplayMode::gamepad: return "gamepad";
    case GameManager::GameplayMode::touch: return "touch";
    case GameManager::GameplayMode::vr: return "vr";
    case GameManager::GameplayMode::gearVR: return "gearVR";
  }
  return "unknown";
}

void GameManager::Awake() {
  if (gm_instance && gm_instance != this) {
    // Set before Destroy so that OnDestroy can tell this copy from the real manager and leave the
    // hook and gm_instance alone.
    isDuplicate_ = true;
    Destroy(gameObject());
    return;
  }
  gm_instance = this;
  if (!eventSystem) eventSystem = GetComponent<EventSystem>();
  if (!inputModule) inputModule = GetComponent<StandaloneInputModule>();
  // The standard module has to be known by now, or it could be mistaken for the gaze one. If
  // several others are present, the last one found is used.
  if (!gazeModule)
    for (BaseInputModule* m : gameObject()->GetComponents<BaseInputModule>())
      if (m != inputModule) gazeModule = m;
  Application::targetFrameRate = 60;
  // Comes before DetectGamepad, whose fallback depends on isVRPresent. The mode starts as gamepad,
  // so in the other order a headset run without a pad would first switch to mouse and announce it.
  SetupVR();
  DetectGamepad();
  DontDestroyOnLoad(gameObject());
  PopulateResourceLists();
  // The token is kept because OnDestroy needs it to unsubscribe; the lambda captures this and must
  // not be called after the manager is gone.
  sceneHook_ = SceneManager::sceneLoaded.Subscribe([this](const Scene& s) { NewLevelLoaded(s); }, this);
  FirstTimeSetup();
}

void GameManager::OnDestroy() {
  if (isDuplicate_) return;
  SceneManager::sceneLoaded.Unsubscribe(sceneHook_);
  if (gm_instance == this) gm_instance = nullptr;
}

void GameManager::SetGameplayMode(GameplayMode g, bool enforce) {
  // Repeating the current mode does nothing unless enforced; enforcing sets the modules and
  // notifies the listeners again.
  if (g == gameplayMode && !enforce) return;
  const bool vr = g == GameplayMode::vr;
  useGazeInput = vr;
  if (gazeModule) gazeModule->SetEnabled(vr);
  if (inputModule) inputModule->SetEnabled(!vr);
  // Stored before the event goes out, so a listener that reads gameplayMode already sees the new
  // value.
  gameplayMode = g;
  if (OnGameplayModeChanged.Count() > 0) OnGameplayModeChanged.Invoke(g);
}

// Announces the current mode again for listeners that need to catch up, leaving the input modules
// untouched.
void GameManager::RefreshGameplayMode() {
  if (OnGameplayModeChanged.Count() > 0) OnGameplayModeChanged.Invoke(gameplayMode);
}

bool GameManager::ToggleUseGaze() {
  useGazeInput = !useGazeInput;
  return useGazeInput;
}

bool GameManager::ShouldGamepadFindButton() const {
  return !battleOn && !raceOn && !loadingBattle && !loadingRace;
}

bool GameManager::ActiveGamepadInput() const {
  float h = Input::GetAxis("Horizontal");
  float v = Input::GetAxis("Vertical");
  // One axis has to be pushed to at least 0.6 either way, so a resting stick that reads 0.2 does
  // not count as use.
  return h >= 0.6f || h <= -0.6f || v >= 0.6f || v <= -0.6f;
}

void GameManager::ListenForGamepad() {
  if (detectedJoysticks.empty()) return;
  // Counted afresh on each call, skipping blank names: a list of "" and "Pad" gives 1.
  validJoysticks = 0;
  for (const auto& name : detectedJoysticks)
    if (!name.empty()) ++validJoysticks;
  // A connected pad alone does not change the mode; its stick must also be in use at the time of
  // the call.
  if (validJoysticks > 0 && ActiveGamepadInput()) {
    isGamepadPresent = true;
    SetGameplayMode(GameplayMode::gamepad, false);
  }
}

void GameManager::DetectGamepad() {
  // The version is read before the names, so a change that falls between the two reads is caught
  // by the next WatchJoysticks instead of being missed.
  joystickListVersion_ = Input::joystickListVersion();
  detectedJoysticks = Input::GetJoystickNames();
  if (detectedJoysticks.empty()) {
    isGamepadPresent = false;
    if (gameplayMode == GameplayMode::gamepad)
      SetGameplayMode(isVRPresent ? GameplayMode::vr : GameplayMode::mouse, false);
  }
}

void GameManager::NewLevelLoaded(const Scene&) {
  // The loaded scene is already the active one: the engine has a single scene at a time.
  StartCoroutine(DispatchAfterLoad());
}

Routine GameManager::DispatchAfterLoad() {
  co_await WaitForSeconds(0.2f);
  // One branch runs per load. With both loading flags set the battle goes first and the race flag
  // stays for the next load; unlocks wait for a load with neither set.
  if (loadingBattle) {
    currentMatch = MatchType::Battle;
    loadingBattle = false;
    SetupBattle();
  } else if (loadingRace) {
    currentMatch = MatchType::Race;
    loadingRace = false;
    SetupRace();
  } else if (checkForUnlocks) {
    CheckForUnlocks();
    checkForUnlocks = false;
  }
}

void GameManager::AdvanceTime() {
  float dt = Time::deltaTime;
  // The match clock stands still in menus and during the countdown, while the frame durations
  // below keep updating.
  if (battleOn || raceOn) globalTime += dt;
  globalDeltaTime = dt;
  globalSmoothDeltaTime = Time::smoothDeltaTime;
}

void GameManager::ResetTime() { globalTime = 0; }

void GameManager::Update() {
  AdvanceTime();
  WatchJoysticks();
}

void GameManager::WatchJoysticks() {
  const uint32_t version = Input::joystickListVersion();
  // Comparing versions avoids fetching the whole name list on every frame.
  if (version == joystickListVersion_) return;
  joystickListVersion_ = version;
  detectedJoysticks = Input::GetJoystickNames();
  for (const auto& name : detectedJoysticks)
    if (!name.empty()) return;  // ListenForGamepad takes a new pad up when its stick moves
  validJoysticks = 0;
  isGamepadPresent = false;
  if (gameplayMode == GameplayMode::gamepad) SetGameplayMode(isVRPresent ? GameplayMode::vr : GameplayMode::mouse, false);
}

void GameManager::FixedUpdate() { globalFixedDeltaTime = Time::fixedDeltaTime; }

void GameManager::OnExit() {
  SaveCurrency();
  SaveAllPlaneSetups();
}

void GameManager::SetupVR() {
  VrRuntime& vr = VrRuntime::Current();
  if (!vr.headsetPresent()) return;
  isVRPresent = true;
  // Enforced so that the gaze and pointer modules are switched even if the mode already reads vr.
  SetGameplayMode(GameplayMode::vr, true);
  vr.SetStereoEnabled(true);
}

void GameManager::LoadKorvelSite() {
  const std::string& url = Settings::studioUrl();
  if (url.empty()) {
    Debug::LogWarning("No studio web address in the settings");
    return;
  }
  Application::OpenURL(url);
}

void GameManager::OnApplicationPause(bool) { VrRuntime::Current().Recenter(); }

void GameManager::OnApplicationQuit() { PlayerPrefs::Save(); }
