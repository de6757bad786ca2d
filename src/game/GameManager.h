// The one central component: created in the first scene, alive until the app ends. Holds the
// gameplay mode, the match flags and clocks, the tuning values every plane and weapon reads,
// the battle and race state, the catalogue and the currency. Its operations are spread over
// files by concern: GameManager.cpp (core), GameManagerBattle.cpp, GameManagerRace.cpp,
// GameManagerProgress.cpp.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/GameplayMode.h"
#include "game/PlayerScoring.h"
#include "game/ResultsPage.h"
#include "game/Team.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "platform/core/SceneManager.h"
#include "progression/CatalogueRecords.h"

class BaseInputModule;
class CanvasGroup;
class EventSystem;
class ParticlePool;
class ParticlePoolObject;
class PlaneManager;
class Template;
class Transform;
class VR_ButtonDecorator;

class GameManager : public Behaviour {
 public:
  using GameplayMode = ::GameplayMode;
  enum class MatchType : int32_t { Battle = 0, Race = 1 };
  using GameplayModeChanged = Event<GameplayMode>;

  using Team = ::Team;

  // The battle to be played; edited by the menus.
  struct BattleSetup {
    int playerPlane = 0;  // index in planeInventory
    std::string level;    // arena scene name
    int allyTeamSize = 3;  // 1..4, the player included
    int enemyTeamSize = 4;  // 1..4
    int goalsToWin = 15;    // 5..20
    float respawnTime = 7;     // seconds from death to return
    float respawnRadius = 200;  // spread around a side's spawn point
    TeamConfig* allyTeamConfig = nullptr;
    int allyTeamIndex = 0;
    TeamConfig* enemyTeamConfig = nullptr;
    int enemyTeamIndex = 0;
  };

  // --- class-wide --------------------------------------------------------------------------
  static GameManager* gm_instance;
  static GameplayModeChanged OnGameplayModeChanged;
  static Event<PlaneManager*> OnKill;  // each battle kill, with the plane that made it (none for a crash)
  static bool computerFliesPlayer;     // batch simulation: the player's slot gets a computer pilot
  static float globalTime;             // match clock: runs only while battleOn or raceOn
  static float globalDeltaTime;        // this frame's duration
  static float globalSmoothDeltaTime;  // the engine's smoothed frame duration
  static float globalFixedDeltaTime;   // one physics step
  static float globalBulletSpeed;             // 2: projectile travel speed multiplier
  static float globalBulletDampening;         // 1.6: missile homing turn-rate multiplier
  static float globalLockRate;                // 1.5: launcher lock build-up multiplier
  static float globalAimDot;                  // 0.83: least aim-to-target dot to count as aimed
  static float globalFlightTurningMultiplier;  // 2: flight model rotation rate multiplier
  static float globalVrTurningMultiplier;      // 1, or 3 with a headset
  static float globalAiFlightDampening;        // 3
  static float globalAiRotationDampening;      // 0.05
  static float globalAiSteeringDelay;          // 4 s between AI steering decisions
  // Puts every class-wide value back to its initial state (a new run in the same process).
  static void ResetStatics();

  // --- instance ----------------------------------------------------------------------------
  EventSystem* eventSystem = nullptr;      // the UI event system, on the same object
  BaseInputModule* inputModule = nullptr;  // standard pointer module; on in every mode but vr
  BaseInputModule* gazeModule = nullptr;   // gaze pointer module; on only in vr
  bool isGamepadPresent = false;
  bool isVRPresent = false;
  GameplayMode gameplayMode = GameplayMode::gamepad;
  bool useGazeInput = false;
  std::vector<std::string> detectedJoysticks;
  int validJoysticks = 0;
  int levelID = 0;
  int pickupHPVal = 50;
  int pickupARMVal = 25;
  float pickupSPEEDVal = 200;
  float pickupFreq = 10;  // seconds before a taken pickup returns
  int ScoreAdd = 250;     // player score per kill
  Team allyTeam, enemyTeam;
  int maxTeamSize = 4;
  BattleSetup currentBattleSetup;
  const Template* cameraTemplate = nullptr;
  const Template* deathParticle = nullptr;
  const Template* fireParticle = nullptr;
  ParticlePool* deathParticlePool = nullptr;
  ParticlePool* fireParticlePool = nullptr;
  Ref<GameObject> cameraInstance;  // the chase camera of the current match
  bool loadingBattle = false;
  bool battleOn = false;
  bool unlockFound = false;
  MatchType currentMatch = MatchType::Battle;
  bool checkForUnlocks = false;
  const Template* raceCameraTemplate = nullptr;
  bool loadingRace = false;
  bool raceOn = false;
  Ref<PlaneManager> racer;
  int trackID = 0;
  std::vector<PaintJobConfig*> paintJobInventory;
  std::vector<PlaneConfig*> planeInventory;
  std::vector<PaintColorConfig*> paintColorInventory;
  std::vector<DecalConfig*> decalInventory;
  std::vector<TeamConfig*> teamInventory;
  int coinsEarned = 0, medalsEarned = 0;  // earned, not yet added to the totals
  int coinsCount = 0, medalsCount = 0;    // the player's totals

  // --- core --------------------------------------------------------------------------------
  void SetGameplayMode(GameplayMode g, bool enforce);
  void RefreshGameplayMode();
  bool ToggleUseGaze();
  bool ShouldGamepadFindButton() const;
  void ListenForGamepad();
  bool ActiveGamepadInput() const;
  void SetupVR();
  void DetectGamepad();
  // Reads the joystick list again when a controller was attached or removed: a removed last
  // gamepad drops the gamepad mode at once; an attached one is taken up when it is used.
  void WatchJoysticks();
  void NewLevelLoaded(const Scene& scene);
  void AdvanceTime();
  void ResetTime();
  void OnExit();
  void LoadKorvelSite();

  // --- battle (GameManagerBattle.cpp) ------------------------------------------------------
  void SetupBattle();
  void SizeTeamArrays();
  void CreateEnemies();
  void CreatePlayer(PlaneConfig& plane);
  void CreateAllies();
  PlaneManager* CreateAIPlane(PlaneConfig* plane, Team& team, bool isAlly);
  void AssignTags(PlaneManager& pm, bool isAlly);
  void AssignTeamVisuals(PlaneManager* plane, const Team* team);
  void SetupDeathParticlePool(bool isBattle);
  void SetupFireParticlePool(bool isBattle);
  void QueueMatchStart();
  Routine BeginBattleCountdown();
  void SetPlanesActive(bool active, bool useStoredVelocity);
  // A plane died; `killer` made the kill, or none for a crash.
  void PlaneDead(PlaneManager* killer);
  void UpdateScoreboard(int value, bool isAlly);
  void CheckForVictory();
  Routine WaitAndVictory(bool victory);
  void SpawnDeathParticle(const Vector3& pos);
  ParticlePoolObject* SpawnFireParticle(Transform* parent);
  void ResetBattle();
  // --- race (GameManagerRace.cpp) -------------------------------------------------------------
  void SetupRace();
  void QueueRaceStart();
  Routine BeginRaceCountdown();
  void ResetRace();
  Routine RespawnForRestart();
  // --- catalogue, saved progress, unlocks (GameManagerProgress.cpp) --------------------------
  // Ownership values: an owned item's key holds a number from the owned range, anything else
  // (a missing key reads as its slot number, 3 or 4) counts as not owned.
  static constexpr int kUnOwnedMin = 0, kUnOwnedMax = 9999;
  static constexpr int kOwnedMin = 50000, kOwnedMax = 99999;

  void PopulateResourceLists();
  void ClearResourceLists();
  // ID to array index: the first record carrying the ID, 0 when none does.
  static int GetIndexofPlaneByID(int id);
  static int GetIndexofTeamByID(int id);
  static int GetIndexofPaintJobByID(int id);
  static int GetIndexofPaintColorByID(int id);
  static int GetIndexofDecalByID(int id);
  static int GetIndexofPaintJobByLocalID(const PlaneConfig& plane, int id);
  static PlaneConfig* GetPlaneConfigByIndex(int index);

  void FirstTimeSetup();
  void CreateBaseStats();
  void CreateBaseInventory();
  void CreatePaintJobInventory();
  void CreatePlaneInventory();
  void CreatePaintColorInventory();
  void CreateDecalInventory();
  void CreateTeamInventory();
  void UnlockStarterInventory();
  bool CheckIfOwned(const std::string& prefix, int id, int secureKey);
  void GetSavedCurrency();
  void SaveCurrency();
  void UpdateStatsOnLoad();
  void LoadAllPlaneSetups();
  void LoadPlaneSetup(PlaneConfig& plane);
  void RecordPlaneSetup(const PlaneConfig& plane);
  void SaveAllPlaneSetups();
  int LoadLastHangarPlaneIndex() const;
  void RecordLastHangarPlane(int index);
  void SaveBattleSetup();
  void LoadBattleSetup();

  static void Unlock(const std::string& prefix, int id, int securityKey);
  static void UnlockPaintJob(int paintJobID);
  static void UnlockPaintColor(int paintColorID);
  static void UnlockDecal(int decalID);
  static void UnlockPlane(int planeID);
  static void UnlockPlane(PlaneConfig& p);
  static void UnlockTeam(int teamID);
  static void UnlockTeam(TeamConfig& team);
  static void IncrementPlaneOwnedCount();
  static void IncrementTeamCount();
  static int RandomOwnedValue();
  static int RandomUnOwnedValue();
  // Starts the unlock check: the earned currency counted into the totals on the main menu,
  // then at most one newly reached team or plane announced and unlocked.
  void CheckForUnlocks();
  void ShowTeamUnlock(TeamConfig& t, CanvasGroup* returnMenu);
  void ShowPlaneUnlock(PlaneConfig& p, CanvasGroup* returnMenu);
  void AddAcceptListener();
  void RemoveAcceptListener();
  void AcceptCurrentUnlock();
  void UnlockEverything();
  void CountCurrency();
  // Pays `coins` from the total and stores it; a price the total does not cover (or a
  // negative one) is refused and changes nothing.
  bool SpendCoins(int coins);
  bool NextDayLogin() const;
  void SetCurrentDay();
  // Set when the catalogue could not be loaded: the run cannot go on and says why.
  std::string startError;

  void Awake() override;
  void Update() override;
  void FixedUpdate() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;
  void OnDestroy() override;

 private:
  Routine DispatchAfterLoad();
  Routine UnlockCheck();
  Event<const Scene&>::Token sceneHook_ = 0;
  bool isDuplicate_ = false;
  Ref<VR_ButtonDecorator> acceptListener_;  // the accept button an unlock notice listens to
  uint32_t joystickListVersion_ = 0;        // the engine's joystick list version last read
};

