// The game manager's catalogue, saved progress, currency and unlocks. Progress that matters
// lives in the verifying store (SecurePrefs) under the slots of the key table; every write
// operation ends with a flush (PlayerPrefs::Save).
#include <string>

#include "game/GameManager.h"
#include "input/VR_ButtonDecorator.h"
#include "platform/core/Application.h"
#include "platform/math/Random.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/SecurePrefs.h"
#include "progression/Catalogue.h"
#include "ui/MainMenu.h"
#include "ui/RewardMenu.h"

namespace {
// Verification slots of the key table.
constexpr int kGeneralSlot = 0;
constexpr int kCoinSlot = 1;
constexpr int kMedalSlot = 2;
constexpr int kItemSlot = 3;   // paint jobs, colours, decals, teams, set-ups, team count
constexpr int kPlaneSlot = 4;  // plane ownership and the plane count

// Defaults of the stored battle set-up.
constexpr int kDefaultAllySize = 3, kDefaultEnemySize = 4, kDefaultGoals = 5;
constexpr int kMinGoals = 5, kMaxGoals = 20;  // what the match settings page steps through
constexpr int kDefaultAllyTeam = 0, kDefaultEnemyTeam = 2;

constexpr float kStarterLapTimes[5] = {48, 57, 66, 75, 84};  // seconds, fastest first

void Flush() { PlayerPrefs::Save(); }

template <class T, class IdOf>
int IndexOf(const std::vector<T*>& records, int id, IdOf idOf) {
  for (size_t i = 0; i < records.size(); ++i)
    if (records[i] && idOf(*records[i]) == id) return static_cast<int>(i);
  return 0;
}

// The record a look-up lands on, or none when the array has no such slot.
template <class T>
T* At(const std::vector<T*>& records, int index) {
  return index >= 0 && static_cast<size_t>(index) < records.size() ? records[static_cast<size_t>(index)] : nullptr;
}

template <class T>
void ClearArray(std::vector<T*>& a) {
  for (T*& slot : a) slot = nullptr;
}

template <class T, class IdOf>
void CreateInventory(const std::vector<T*>& records, const char* prefix, int slot, IdOf idOf) {
  for (const T* r : records)
    if (r) SecurePrefs::SetInt(prefix + std::to_string(idOf(*r)), GameManager::RandomUnOwnedValue(), slot);
  Flush();
}

int PaintJobId(const PaintJobConfig& j) { return j.paintJobID; }
int PlaneId(const PlaneConfig& p) { return p.planeID; }
int PaintColorId(const PaintColorConfig& c) { return c.paintColorID; }
int DecalId(const DecalConfig& d) { return d.decalID; }
int TeamId(const TeamConfig& t) { return t.teamID; }

// A stored value outside what the game can play with is taken as missing.
int InRangeOr(int value, int lo, int hi, int fallback) { return value >= lo && value <= hi ? value : fallback; }
}  // namespace

// --- catalogue -------------------------------------------------------------------------------

void GameManager::PopulateResourceLists() {
  CatalogueArrays arrays;
  std::string error;
  auto owned = [this](const std::string& prefix, int id, int slot) { return CheckIfOwned(prefix, id, slot); };
  if (!Catalogue::Load(Catalogue::Root(), owned, arrays, error)) {
    // The host reports it and ends the run; nothing of the player's progress is touched.
    startError = error;
    Application::Quit();
    return;
  }
  paintJobInventory = std::move(arrays.paintJobs);
  planeInventory = std::move(arrays.planes);
  paintColorInventory = std::move(arrays.paintColors);
  teamInventory = std::move(arrays.teams);
  decalInventory = std::move(arrays.decals);
  LoadAllPlaneSetups();
}

void GameManager::ClearResourceLists() {
  ClearArray(planeInventory);
  ClearArray(paintJobInventory);
  ClearArray(decalInventory);
  ClearArray(teamInventory);
  ClearArray(paintColorInventory);
}

int GameManager::GetIndexofPlaneByID(int id) { return gm_instance ? IndexOf(gm_instance->planeInventory, id, PlaneId) : 0; }
int GameManager::GetIndexofTeamByID(int id) { return gm_instance ? IndexOf(gm_instance->teamInventory, id, TeamId) : 0; }
int GameManager::GetIndexofPaintJobByID(int id) {
  return gm_instance ? IndexOf(gm_instance->paintJobInventory, id, PaintJobId) : 0;
}
int GameManager::GetIndexofPaintColorByID(int id) {
  return gm_instance ? IndexOf(gm_instance->paintColorInventory, id, PaintColorId) : 0;
}
int GameManager::GetIndexofDecalByID(int id) { return gm_instance ? IndexOf(gm_instance->decalInventory, id, DecalId) : 0; }
int GameManager::GetIndexofPaintJobByLocalID(const PlaneConfig& plane, int id) { return IndexOf(plane.paintJobs, id, PaintJobId); }

PlaneConfig* GameManager::GetPlaneConfigByIndex(int index) { return gm_instance ? At(gm_instance->planeInventory, index) : nullptr; }

// --- first start and ownership -----------------------------------------------------------------

void GameManager::FirstTimeSetup() {
  if (!startError.empty()) return;
  if (SecurePrefs::GetInt("firstTime") == 1) {
    GetSavedCurrency();
    LoadBattleSetup();
    return;
  }
  CreateBaseStats();
  // The counts are raised by each unlock below; a first run cut short and run again must not
  // add to what the cut run stored.
  SecurePrefs::SetInt("p_owned", 0, kPlaneSlot);
  SecurePrefs::SetInt("t_owned", 0, kItemSlot);
  CreateBaseInventory();
  // Marked last: a first run cut short is run again in full at the next start, rather than
  // leaving a player without the starter inventory.
  SecurePrefs::SetInt("firstTime", 1, kGeneralSlot);
  Flush();
}

void GameManager::CreateBaseStats() {
  SetCurrentDay();
  SecurePrefs::SetInt("CoinCount", 0, kCoinSlot);
  SecurePrefs::SetInt("MedalCount", 0, kMedalSlot);
  SecurePrefs::SetInt("PreviousLevel", 0, kGeneralSlot);
  SecurePrefs::SetInt("PreviousTeams", 0, kGeneralSlot);
  SecurePrefs::SetInt("PreviousGoal", 0, kGeneralSlot);
  for (int track = 0; track < 3; ++track)
    for (int place = 0; place < 5; ++place)
      SecurePrefs::SetFloat("lvl" + std::to_string(track) + "_" + std::to_string(place + 1), kStarterLapTimes[place],
                            kGeneralSlot);
  Flush();
  LoadBattleSetup();
}

void GameManager::CreateBaseInventory() {
  CreatePaintJobInventory();
  CreatePlaneInventory();
  CreatePaintColorInventory();
  CreateDecalInventory();
  CreateTeamInventory();
  UnlockStarterInventory();
}

void GameManager::CreatePaintJobInventory() { CreateInventory(paintJobInventory, "pj_", kItemSlot, PaintJobId); }
void GameManager::CreatePlaneInventory() { CreateInventory(planeInventory, "p_", kPlaneSlot, PlaneId); }
void GameManager::CreatePaintColorInventory() { CreateInventory(paintColorInventory, "pc_", kItemSlot, PaintColorId); }
void GameManager::CreateDecalInventory() { CreateInventory(decalInventory, "d_", kItemSlot, DecalId); }
void GameManager::CreateTeamInventory() { CreateInventory(teamInventory, "t_", kItemSlot, TeamId); }

void GameManager::UnlockStarterInventory() {
  const int i = GetIndexofPlaneByID(0);
  PlaneConfig* starter = At(planeInventory, i);
  if (starter) UnlockPlane(*starter);
  UnlockPaintColor(1);
  UnlockDecal(0);
  UnlockDecal(1);
  UnlockTeam(2);
  SecurePrefs::SetInt("LastPlaneIndex", i, kGeneralSlot);
  if (starter) {
    starter->savedPaintJob = 25;
    starter->lastPaintJob = 0;
    starter->savedDecal = 0;
    starter->lastDecal = GetIndexofDecalByID(0);
    starter->savedPaintColor = 1;
    starter->lastPaintColor = GetIndexofPaintColorByID(1);
  }
  Flush();
}

bool GameManager::CheckIfOwned(const std::string& prefix, int id, int secureKey) {
  const std::string key = prefix + std::to_string(id);
  const int value = SecurePrefs::GetInt(key, secureKey);
  if (value < kOwnedMin || value > kOwnedMax) return false;
  if (SecurePrefs::VerifyInt(key, secureKey)) return true;
  // Edited or copied from elsewhere: locked again. The next write's flush saves it.
  SecurePrefs::SetInt(key, RandomUnOwnedValue(), secureKey);
  return false;
}

int GameManager::RandomOwnedValue() { return Random::Range(kOwnedMin, kOwnedMax + 1); }
int GameManager::RandomUnOwnedValue() { return Random::Range(kUnOwnedMin, kUnOwnedMax + 1); }

// --- currency ---------------------------------------------------------------------------------

void GameManager::GetSavedCurrency() {
  if (SecurePrefs::VerifyInt("CoinCount", kCoinSlot)) {
    coinsCount = SecurePrefs::GetInt("CoinCount");
  } else {
    coinsCount = 0;
    SecurePrefs::SetInt("CoinCount", 0, kCoinSlot);
  }
  if (SecurePrefs::VerifyInt("MedalCount", kMedalSlot)) {
    medalsCount = SecurePrefs::GetInt("MedalCount");
  } else {
    medalsCount = 0;
    SecurePrefs::SetInt("MedalCount", 0, kMedalSlot);
  }
  Flush();
}

void GameManager::SaveCurrency() {
  // Without a loaded start the totals in memory are not the player's: never write them.
  if (!startError.empty()) return;
  if (coinsEarned > 0 || medalsEarned > 0) {
    coinsCount += coinsEarned;
    medalsCount += medalsEarned;
    coinsEarned = medalsEarned = 0;
  }
  SecurePrefs::SetInt("CoinCount", coinsCount, kCoinSlot);
  SecurePrefs::SetInt("MedalCount", medalsCount, kMedalSlot);
  coinsEarned = medalsEarned = 0;
  Flush();
}

void GameManager::CountCurrency() {
  coinsCount += coinsEarned;
  medalsCount += medalsEarned;
  coinsEarned = medalsEarned = 0;
  SaveCurrency();
}

bool GameManager::SpendCoins(int coins) {
  // A purchase the total cannot pay is refused here too, whatever the caller checked: the
  // total never goes below zero.
  if (coins < 0 || coins > coinsCount) return false;
  coinsCount -= coins;
  SaveCurrency();
  return true;
}

void GameManager::UpdateStatsOnLoad() {
  GetSavedCurrency();
  LoadBattleSetup();
}

// --- set-ups ----------------------------------------------------------------------------------

void GameManager::LoadAllPlaneSetups() {
  for (PlaneConfig* p : planeInventory)
    if (p) LoadPlaneSetup(*p);
}

void GameManager::LoadPlaneSetup(PlaneConfig& plane) {
  const std::string stem = std::to_string(plane.planeID);
  const int pc = SecurePrefs::GetInt(stem + "_pc", -1);
  const int d = SecurePrefs::GetInt(stem + "_d", -1);
  const int pj = SecurePrefs::GetInt(stem + "_pj", -1);
  plane.savedPaintColor = pc == -1 ? 1 : pc;
  plane.savedDecal = d == -1 ? 0 : d;
  plane.savedPaintJob = pj == -1 ? plane.defaultPaintJobID : pj;
  plane.lastPaintJob = GetIndexofPaintJobByLocalID(plane, plane.savedPaintJob);
  plane.lastPaintColor = IndexOf(paintColorInventory, plane.savedPaintColor, PaintColorId);
  plane.lastDecal = IndexOf(decalInventory, plane.savedDecal, DecalId);
}

void GameManager::RecordPlaneSetup(const PlaneConfig& plane) {
  const std::string stem = std::to_string(plane.planeID);
  SecurePrefs::SetInt(stem + "_pj", plane.savedPaintJob, kItemSlot);
  SecurePrefs::SetInt(stem + "_pc", plane.savedPaintColor, kItemSlot);
  SecurePrefs::SetInt(stem + "_d", plane.savedDecal, kItemSlot);
  Flush();
}

void GameManager::SaveAllPlaneSetups() {
  for (const PlaneConfig* p : planeInventory)
    if (p) RecordPlaneSetup(*p);
  Flush();
}

int GameManager::LoadLastHangarPlaneIndex() const {
  const int index = PlayerPrefs::GetInt("HangarPlaneID", 0);
  return InRangeOr(index, 0, static_cast<int>(planeInventory.size()) - 1, 0);
}

void GameManager::RecordLastHangarPlane(int index) {
  PlayerPrefs::SetInt("HangarPlaneID", index);
  Flush();
}

void GameManager::SaveBattleSetup() {
  if (!startError.empty()) return;
  const BattleSetup& b = currentBattleSetup;
  SecurePrefs::SetInt("BattleSetup_AllyTeamSize", b.allyTeamSize, kGeneralSlot);
  SecurePrefs::SetInt("BattleSetup_EnemyTeamSize", b.enemyTeamSize, kGeneralSlot);
  SecurePrefs::SetInt("BattleSetup_GoalsToWin", b.goalsToWin, kGeneralSlot);
  SecurePrefs::SetInt("BattleSetup_AllyTeamIndex", b.allyTeamIndex, kGeneralSlot);
  SecurePrefs::SetInt("BattleSetup_EnemyTeamIndex", b.enemyTeamIndex, kGeneralSlot);
  Flush();
}

void GameManager::LoadBattleSetup() {
  // Sizes and team indexes pick array slots when the battle is built: a damaged value falls
  // back to its default rather than pointing outside the arrays.
  const int lastTeam = static_cast<int>(teamInventory.size()) - 1;
  BattleSetup& b = currentBattleSetup;
  b.allyTeamSize = InRangeOr(SecurePrefs::GetInt("BattleSetup_AllyTeamSize", kDefaultAllySize), 1, maxTeamSize,
                             kDefaultAllySize);
  b.enemyTeamSize = InRangeOr(SecurePrefs::GetInt("BattleSetup_EnemyTeamSize", kDefaultEnemySize), 1, maxTeamSize,
                              kDefaultEnemySize);
  b.goalsToWin = InRangeOr(SecurePrefs::GetInt("BattleSetup_GoalsToWin", kDefaultGoals), kMinGoals, kMaxGoals,
                           kDefaultGoals);
  b.allyTeamIndex = InRangeOr(SecurePrefs::GetInt("BattleSetup_AllyTeamIndex", kDefaultAllyTeam), 0, lastTeam,
                              InRangeOr(kDefaultAllyTeam, 0, lastTeam, 0));
  b.enemyTeamIndex = InRangeOr(SecurePrefs::GetInt("BattleSetup_EnemyTeamIndex", kDefaultEnemyTeam), 0, lastTeam,
                               InRangeOr(kDefaultEnemyTeam, 0, lastTeam, 0));
}

// --- unlocks ----------------------------------------------------------------------------------

void GameManager::Unlock(const std::string& prefix, int id, int securityKey) {
  SecurePrefs::SetInt(prefix + std::to_string(id), RandomOwnedValue(), securityKey);
  Flush();
}

// An ID no record carries lands on the first record of its kind (index 0), and the key
// written is that record's, so the store and the catalogue in memory agree.
void GameManager::UnlockPaintJob(int paintJobID) {
  PaintJobConfig* j = gm_instance ? At(gm_instance->paintJobInventory, GetIndexofPaintJobByID(paintJobID)) : nullptr;
  Unlock("pj_", j ? j->paintJobID : paintJobID, kItemSlot);
  if (j) j->isOwned = true;
}

void GameManager::UnlockPaintColor(int paintColorID) {
  PaintColorConfig* c =
      gm_instance ? At(gm_instance->paintColorInventory, GetIndexofPaintColorByID(paintColorID)) : nullptr;
  Unlock("pc_", c ? c->paintColorID : paintColorID, kItemSlot);
  if (c) c->isOwned = true;
}

void GameManager::UnlockDecal(int decalID) {
  DecalConfig* d = gm_instance ? At(gm_instance->decalInventory, GetIndexofDecalByID(decalID)) : nullptr;
  Unlock("d_", d ? d->decalID : decalID, kItemSlot);
  if (d) d->isOwned = true;
}

void GameManager::UnlockPlane(int planeID) {
  if (PlaneConfig* p = GetPlaneConfigByIndex(GetIndexofPlaneByID(planeID))) UnlockPlane(*p);
}

void GameManager::UnlockPlane(PlaneConfig& p) {
  p.isOwned = true;
  Unlock("p_", p.planeID, kPlaneSlot);
  UnlockPaintJob(p.defaultPaintJobID);
  IncrementPlaneOwnedCount();
  Flush();
}

void GameManager::UnlockTeam(int teamID) {
  if (!gm_instance) return;
  if (TeamConfig* t = At(gm_instance->teamInventory, GetIndexofTeamByID(teamID))) UnlockTeam(*t);
}

void GameManager::UnlockTeam(TeamConfig& team) {
  team.isOwned = true;
  Unlock("t_", team.teamID, kItemSlot);
  UnlockDecal(team.decalID);
  IncrementTeamCount();
}

void GameManager::IncrementPlaneOwnedCount() {
  SecurePrefs::SetInt("p_owned", SecurePrefs::GetInt("p_owned", 0) + 1, kPlaneSlot);
  Flush();
}

void GameManager::IncrementTeamCount() {
  SecurePrefs::SetInt("t_owned", SecurePrefs::GetInt("t_owned", 0) + 1, kItemSlot);
  Flush();
}

void GameManager::UnlockEverything() {
  for (PlaneConfig* p : planeInventory)
    if (p && !p->isOwned) UnlockPlane(*p);
  for (const PaintJobConfig* j : paintJobInventory)
    if (j && !j->isOwned) UnlockPaintJob(j->paintJobID);
  for (const PaintColorConfig* c : paintColorInventory)
    if (c && !c->isOwned) UnlockPaintColor(c->paintColorID);
  for (const DecalConfig* d : decalInventory)
    if (d && !d->isOwned) UnlockDecal(d->decalID);
  for (TeamConfig* t : teamInventory)
    if (t && !t->isOwned) UnlockTeam(*t);
  Flush();
}

void GameManager::CheckForUnlocks() { StartCoroutine(UnlockCheck()); }

Routine GameManager::UnlockCheck() {
  while (!MainMenu::mm_instance || !MainMenu::mm_instance->CG_MainMenu) co_await NextFrame();
  const Ref<CanvasGroup> returnMenu = MainMenu::mm_instance->CG_MainMenu;
  unlockFound = false;
  if (coinsEarned > 0 || medalsEarned > 0) {
    MainMenu::mm_instance->UpdateCurrency();
    // UpdateCurrency has folded and stored the amounts unless the menu lacks its labels.
    CountCurrency();
  }
  // Each pass reads the arrays afresh after its waits: the catalogue lives as long as this
  // manager, but the menu may go with its scene.
  if (SecurePrefs::GetInt("t_owned", 0) != static_cast<int>(teamInventory.size())) {
    for (size_t i = 0; i < teamInventory.size() && !unlockFound; ++i) {
      TeamConfig* t = teamInventory[i];
      if (t && !t->isOwned && t->cost <= medalsCount) {
        while (!MainMenu::mm_instance) co_await NextFrame();
        ShowTeamUnlock(*t, returnMenu.get());
      }
      co_await NextFrame();
    }
  }
  if (SecurePrefs::GetInt("p_owned", 0) != static_cast<int>(planeInventory.size())) {
    for (size_t i = 0; i < planeInventory.size() && !unlockFound; ++i) {
      PlaneConfig* p = planeInventory[i];
      if (p && !p->isOwned && p->cost <= medalsCount) {
        while (!MainMenu::mm_instance) co_await NextFrame();
        ShowPlaneUnlock(*p, returnMenu.get());
      }
      co_await NextFrame();
    }
  }
  if (MainMenu* mm = MainMenu::mm_instance) mm->SetCurrencyDisplay(coinsCount, medalsCount);
  co_await NextFrame();
}

namespace {
RewardMenu* Notice() {
  MainMenu* mm = MainMenu::mm_instance;
  return mm ? mm->rewardMenu.get() : nullptr;
}

std::shared_ptr<Texture> DecalPicture(const TeamConfig& t) {
  const DecalConfig* d = GameManager::gm_instance
                             ? At(GameManager::gm_instance->decalInventory, GameManager::GetIndexofDecalByID(t.decalID))
                             : nullptr;
  return d ? d->tex : nullptr;
}
}  // namespace

void GameManager::ShowTeamUnlock(TeamConfig& t, CanvasGroup* returnMenu) {
  unlockFound = true;
  AddAcceptListener();
  if (RewardMenu* notice = Notice()) notice->ShowUnlock("New Team Ready!", t.displayName, DecalPicture(t), returnMenu);
  UnlockTeam(t);
}

void GameManager::ShowPlaneUnlock(PlaneConfig& p, CanvasGroup* returnMenu) {
  unlockFound = true;
  AddAcceptListener();
  if (RewardMenu* notice = Notice()) notice->ShowUnlock("New Plane Unlocked!", p.displayName, p.thumbnail, returnMenu);
  UnlockPlane(p);
}

void GameManager::AddAcceptListener() {
  RemoveAcceptListener();
  RewardMenu* notice = Notice();
  VR_ButtonDecorator* accept = notice ? notice->acceptButton.get() : nullptr;
  if (!accept) return;
  accept->ClickComplete.Subscribe([this] { AcceptCurrentUnlock(); }, this);
  acceptListener_ = accept;
}

void GameManager::RemoveAcceptListener() {
  if (VR_ButtonDecorator* accept = acceptListener_.get()) accept->ClickComplete.Unsubscribe(this);
  acceptListener_ = nullptr;
}

void GameManager::AcceptCurrentUnlock() {
  unlockFound = false;
  RemoveAcceptListener();
}

// --- the day ----------------------------------------------------------------------------------

bool GameManager::NextDayLogin() const {
  // A day is new only when today comes after the stored day: year, then month, then day. A
  // clock set back (stored 20 May, today 25 April) pays nothing until the stored day passes.
  const Application::CalendarDate today = Application::LocalDate();
  const int year = SecurePrefs::GetInt("PreviousYear");
  const int month = SecurePrefs::GetInt("PreviousMonth");
  const int day = SecurePrefs::GetInt("PreviousDay");
  if (year != today.year) return year < today.year;
  if (month != today.month) return month < today.month;
  return day < today.day;
}

void GameManager::SetCurrentDay() {
  // One reading for all three keys: a visit at midnight must not store half of each day.
  const Application::CalendarDate today = Application::LocalDate();
  SecurePrefs::SetInt("PreviousDay", today.day, kGeneralSlot);
  SecurePrefs::SetInt("PreviousMonth", today.month, kGeneralSlot);
  SecurePrefs::SetInt("PreviousYear", today.year, kGeneralSlot);
  Flush();
}
