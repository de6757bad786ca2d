// The main menu's match set-up pages: the arena, the kills to win and side sizes, the two
// teams, the race tracks, and the transitions that leave the menu for a match.
#include <string>

#include "audio/AudioGroupManager.h"
#include "game/GameManager.h"
#include "game/OverlaySphere.h"
#include "input/VR_ButtonDecorator.h"
#include "platform/core/SceneManager.h"
#include "platform/ui/Image.h"
#include "ui/HangarMenu.h"
#include "ui/ListButton.h"
#include "ui/MainMenu.h"
#include "ui/UnlockableListButton.h"

namespace {
// Used for the steps back as well as forward between the set-up pages.
constexpr float kForwardSeconds = 0.5f;
// Both sides hold 1 to 4 planes.
constexpr int kMaxSide = 4;

// Turns an index into a team, or null when it is out of range. The sign is tested before the cast,
// because -1 as size_t would be a huge number. With 3 teams, 2 gives the last one and 3 gives
// null.
TeamConfig* TeamAt(const GameManager& gm, int index) {
  return index >= 0 && static_cast<size_t>(index) < gm.teamInventory.size() ? gm.teamInventory[static_cast<size_t>(index)]
                                                                           : nullptr;
}
}  // namespace

// Wires the chain of pages from arena to settings to teams, with a way back at each step. An arena
// button has two listeners, one storing the level and one turning the page. The list arrows edit
// the GameManager's battle set-up directly, so no page has values of its own to hand over.
void MainMenu::BattleSetupListeners() {
  Bind(altitudeArena.get(), [this] { SetBattleLevel("altitude"); });
  Bind(altitudeArena.get(), [this] { SwitchMenus(CG_PickLevel.get(), CG_PickSettings.get(), kForwardSeconds, acceptSettings.get()); });
  Bind(gatorBay.get(), [this] { SetBattleLevel("island"); });
  Bind(gatorBay.get(), [this] { SwitchMenus(CG_PickLevel.get(), CG_PickSettings.get(), kForwardSeconds, acceptSettings.get()); });
  Bind(backToLevels.get(), [this] { SwitchMenus(CG_PickSettings.get(), CG_PickLevel.get(), kForwardSeconds, altitudeArena.get()); });
  Bind(acceptSettings.get(), [this] { SwitchMenus(CG_PickSettings.get(), CG_PickTeams.get(), kForwardSeconds, acceptTeams.get()); });
  Bind(backToSettings.get(), [this] { SwitchMenus(CG_PickTeams.get(), CG_PickSettings.get(), kForwardSeconds, backToLevels.get()); });
  Bind(acceptTeams.get(), [this] { AcceptTeams(); });
  if (ListButton* l = allyTeamSize.get()) {
    Bind(l->leftArrowBtn.get(), [this] { DecrementTeamCount(false); });
    Bind(l->rightArrowBtn.get(), [this] { IncrementTeamCount(false); });
  }
  if (ListButton* l = enemyTeamSize.get()) {
    Bind(l->leftArrowBtn.get(), [this] { DecrementTeamCount(true); });
    Bind(l->rightArrowBtn.get(), [this] { IncrementTeamCount(true); });
  }
  if (UnlockableListButton* l = allyTeamForce.get()) {
    Bind(l->leftArrowBtn.get(), [this] { NextTeam(allyTeamForce.get(), false, -1); });
    Bind(l->rightArrowBtn.get(), [this] { NextTeam(allyTeamForce.get(), false, +1); });
  }
  if (UnlockableListButton* l = enemyTeamForce.get()) {
    Bind(l->leftArrowBtn.get(), [this] { NextTeam(enemyTeamForce.get(), true, -1); });
    Bind(l->rightArrowBtn.get(), [this] { NextTeam(enemyTeamForce.get(), true, +1); });
  }
  if (ListButton* l = victoryPoints.get()) {
    // The step of 5 matches the 5 to 20 range that NextVictorySize wraps within.
    Bind(l->leftArrowBtn.get(), [this] { NextVictorySize(victoryPoints.get(), -5); });
    Bind(l->rightArrowBtn.get(), [this] { NextVictorySize(victoryPoints.get(), +5); });
  }
  // Comes last to give the lists their first labels from the current set-up; until an arrow is
  // pressed nothing else fills them in.
  SetButtonsFromSetup();
}

void MainMenu::RaceSetupListeners() {
  // The scene name and the track number must agree, as LoadRaceLevel stores the number without
  // checking it against the name.
  Bind(Level0.get(), [this] { LoadRaceLevel("Race_0", 0); });
  Bind(Level1.get(), [this] { LoadRaceLevel("Race_1", 1); });
  Bind(Level2.get(), [this] { LoadRaceLevel("Race_2", 2); });
}

// Brings the lists in line with the battle set-up. It also writes to it: the team pointers are
// derived again from the indices.
void MainMenu::SetButtonsFromSetup() {
  GameManager* gm = GameManager::gm_instance;
  if (!gm) return;
  GameManager::BattleSetup& b = gm->currentBattleSetup;
  if (ListButton* l = victoryPoints.get()) l->SetLabel(std::to_string(b.goalsToWin), false);
  // An index outside the catalogue gives a null config and an empty label; SetTeamPicture and
  // SetTeamCost then return without touching the list.
  b.allyTeamConfig = TeamAt(*gm, b.allyTeamIndex);
  if (UnlockableListButton* l = allyTeamForce.get()) {
    l->SetUnlockAndLabel(b.allyTeamConfig ? b.allyTeamConfig->displayName : "", false, nullptr, nullptr);
    SetTeamPicture(l, b.allyTeamIndex);
    SetTeamCost(l, b.allyTeamIndex);
  }
  b.enemyTeamConfig = TeamAt(*gm, b.enemyTeamIndex);
  if (UnlockableListButton* l = enemyTeamForce.get()) {
    l->SetUnlockAndLabel(b.enemyTeamConfig ? b.enemyTeamConfig->displayName : "", false, nullptr, nullptr);
    // Ownership limits only the player's side, so the enemy list is never left locked.
    l->isLocked = false;
    SetTeamPicture(l, b.enemyTeamIndex);
    SetTeamCost(l, b.enemyTeamIndex);
  }
  if (ListButton* l = enemyTeamSize.get()) l->SetLabel(std::to_string(b.enemyTeamSize), false);
  if (ListButton* l = allyTeamSize.get()) l->SetLabel(std::to_string(b.allyTeamSize), false);
}

// Only stores the name. Whether such a scene exists is tested in BeginBattleTransition, when the
// match is about to start.
void MainMenu::SetBattleLevel(const std::string& level) {
  if (GameManager* gm = GameManager::gm_instance) gm->currentBattleSetup.level = level;
}

// Goes on from the team page to the hangar in its battle form, or straight to the match when there
// is no hangar page. Once the menu is leaving, further presses are ignored.
void MainMenu::AcceptTeams() {
  if (leaving_) return;
  // NextTeam lets the player browse to a team not owned and stores it in the set-up, so this test
  // is what keeps it out of a match.
  if (UnlockableListButton* ally = allyTeamForce.get(); ally && ally->isLocked) {
    ally->Shake();
    return;
  }
  // The plane is chosen in the hangar; a scene without one starts with the plane stored last.
  HangarMenu* h = hangarMenu.get();
  if (!h) {
    BeginBattleTransition();
    return;
  }
  // EnterHangar sets up the page and the hall, and the switch below brings the page up; neither
  // does the other's part.
  EnterHangar(true);
  VR_ButtonDecorator* first = h->planeButton ? h->planeButton->rightArrowBtn.get() : nullptr;
  SwitchMenus(CG_PickTeams.get(), h->CG_Hangar.get(), 1.0f, first);
}

// Steps one side's size up and wraps past the limit: 1, 2, 3, 4, then 1 again.
void MainMenu::IncrementTeamCount(bool isEnemy) {
  GameManager* gm = GameManager::gm_instance;
  if (!gm) return;
  // A reference, so the increment changes the set-up itself and the label then shows the stored
  // value.
  int& size = isEnemy ? gm->currentBattleSetup.enemyTeamSize : gm->currentBattleSetup.allyTeamSize;
  if (++size > kMaxSide) size = 1;
  if (ListButton* l = (isEnemy ? enemyTeamSize : allyTeamSize).get()) l->SetLabel(std::to_string(size), false);
}

// The counterpart of IncrementTeamCount, but the two sides differ at the lower end.
void MainMenu::DecrementTeamCount(bool isEnemy) {
  GameManager* gm = GameManager::gm_instance;
  if (!gm) return;
  int& size = isEnemy ? gm->currentBattleSetup.enemyTeamSize : gm->currentBattleSetup.allyTeamSize;
  // The enemy side wraps to a full side; the player's side stops at the player alone, so a
  // press at 1 never gives an empty side nor jumps to a full one.
  if (--size < 1) size = isEnemy ? kMaxSide : 1;
  if (ListButton* l = (isEnemy ? enemyTeamSize : allyTeamSize).get()) l->SetLabel(std::to_string(size), false);
}

// Moves one side to a neighbouring team and updates index, config and list together, so that they
// name the same team. Locked teams are not skipped: the player can see what they cost.
void MainMenu::NextTeam(UnlockableListButton* listButton, bool isEnemy, int value) {
  GameManager* gm = GameManager::gm_instance;
  if (!gm || !listButton || gm->teamInventory.empty()) return;
  GameManager::BattleSetup& b = gm->currentBattleSetup;
  const int last = static_cast<int>(gm->teamInventory.size()) - 1;
  // The wrap goes to the opposite end, which suits the single steps the arrows send. With 3 teams,
  // 2 + 1 = 3 becomes 0, and 0 - 1 = -1 becomes 2.
  int i = (isEnemy ? b.enemyTeamIndex : b.allyTeamIndex) + value;
  if (i > last) i = 0;
  else if (i < 0) i = last;
  TeamConfig* team = TeamAt(*gm, i);
  (isEnemy ? b.enemyTeamIndex : b.allyTeamIndex) = i;
  (isEnemy ? b.enemyTeamConfig : b.allyTeamConfig) = team;
  SetTeamCost(listButton, i);
  // The enemy may field a team the player does not own.
  const bool locked = !isEnemy && team && !team->isOwned;
  listButton->SetUnlockAndLabel(team ? team->displayName : "", locked, nullptr, nullptr);
  SetTeamPicture(listButton, i);
}

// Keeps the kills to win between 5 and 20 in steps of 5.
void MainMenu::NextVictorySize(ListButton* listButton, int value) {
  GameManager* gm = GameManager::gm_instance;
  if (!gm) return;
  // 20 + 5 = 25 wraps to 5, and 5 - 5 = 0 wraps to 20. A value off the grid is caught as well: 7 -
  // 5 = 2 also becomes 20.
  int v = gm->currentBattleSetup.goalsToWin + value;
  if (v > 20) v = 5;
  else if (v <= 4) v = 20;
  gm->currentBattleSetup.goalsToWin = v;
  if (listButton) listButton->SetLabel(std::to_string(v), false);
}

// Shows the team's decal as its picture, going from team index to decal ID to decal index.
void MainMenu::SetTeamPicture(UnlockableListButton* listButton, int teamIndex) {
  const GameManager* gm = GameManager::gm_instance;
  const TeamConfig* team = gm ? TeamAt(*gm, teamIndex) : nullptr;
  Image* picture = listButton ? listButton->image.get() : nullptr;
  if (!team || !picture) return;
  const int d = GameManager::GetIndexofDecalByID(team->decalID);
  // A negative index becomes a huge size_t and fails the range test, so one comparison covers both
  // ends.
  const DecalConfig* decal = static_cast<size_t>(d) < gm->decalInventory.size() ? gm->decalInventory[static_cast<size_t>(d)] : nullptr;
  // A team without a decal clears the sprite; otherwise the picture of the team shown before would
  // stay.
  picture->sprite = decal ? decal->tex : nullptr;
}

void MainMenu::SetTeamCost(UnlockableListButton* listButton, int teamIndex) {
  const GameManager* gm = GameManager::gm_instance;
  const TeamConfig* team = gm ? TeamAt(*gm, teamIndex) : nullptr;
  if (!team || !listButton) return;
  // The price and the sentence that names it both come from team->cost, so they cannot disagree.
  listButton->SetCost(team->displayName, 0, team->cost, "Team not ready",
                      "Earn " + std::to_string(team->cost) + " medals to unlock", "", CG_PickTeams.get(),
                      UnlockRequest(UnlockItemType::team, team->teamID, -1));
}

// The scene is tested before anything changes, so a refused start leaves the menu usable and the
// set-up unsaved.
void MainMenu::BeginBattleTransition() {
  GameManager* gm = GameManager::gm_instance;
  if (!gm || leaving_) return;
  if (!SceneManager::Exists(gm->currentBattleSetup.level)) {
    Refuse();
    return;
  }
  // Shared with AcceptTeams and LoadRaceLevel: the first start wins, and a second press during the
  // fade cannot begin another load. Nothing in these methods clears it.
  leaving_ = true;
  gm->SaveBattleSetup();
  StartCoroutine(BattleTransition());
}

Routine MainMenu::BattleTransition() {
  // The fade takes 0.4 s and the wait 0.5 s, so the sound is out before loading begins.
  if (AudioGroupManager* agm = AudioGroupManager::agm_instance) agm->FadeAudio(false, 0.4f);
  co_await WaitForSeconds(0.5f);
  GameManager* gm = GameManager::gm_instance;
  if (!gm) co_return;
  // Set before either load call, so that it already holds when loading starts. RaceTransition does
  // the same with loadingRace.
  gm->loadingBattle = true;
  if (OverlaySphere* sphere = OverlaySphere::os_instance)
    sphere->StartLoadLevel(0, gm->currentBattleSetup.level, false, true, sphere->battleInstructions);
  else
    SceneManager::LoadScene(gm->currentBattleSetup.level);
}

// Follows BeginBattleTransition's order: test the scene, latch leaving_, then start the coroutine.
// Here the track number takes the place of the saved set-up.
void MainMenu::LoadRaceLevel(const std::string& level, int trackID) {
  GameManager* gm = GameManager::gm_instance;
  if (!gm || leaving_) return;
  // The tracks are scenes of their own: a build without one refuses the button and stays.
  if (!SceneManager::Exists(level)) {
    Refuse();
    return;
  }
  leaving_ = true;
  gm->trackID = trackID;
  StartCoroutine(RaceTransition(level));
}

// Takes the name by value because it is used after the wait. The string made in the button's
// listener is gone by then, and a reference to it would dangle.
Routine MainMenu::RaceTransition(std::string level) {
  if (AudioGroupManager* agm = AudioGroupManager::agm_instance) agm->FadeAudio(false, 0.4f);
  co_await WaitForSeconds(0.5f);
  GameManager* gm = GameManager::gm_instance;
  if (!gm) co_return;
  gm->loadingRace = true;
  if (OverlaySphere* sphere = OverlaySphere::os_instance)
    sphere->StartLoadLevel(0, level, false, true, sphere->raceInstructions);
  else
    SceneManager::LoadScene(level);
}
