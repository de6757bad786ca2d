/*
 * Halts and restarts the race around its menus, pays coins for a placing and keeps a five-row
 * table of lap times in SecurePrefs. CheckExistingScores slots a lap time into the table, lights
 * its row and redraws the list. ShowResults does not work the place out itself: it reads
 * scorePosition and isHighScore from RaceManager, so both must be set before the page opens. The
 * store keys come from TryCacheStrings and are shared through PlaceKeys. A lit row keeps its
 * colour until ResetMatch restores it.
 */
#include "race/RacePauseMenu.h"

#include "game/GameManager.h"
#include "input/VR_ButtonDecorator.h"
#include "plane/PlaneManager.h"
#include "platform/render/ParticleSystem.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/SecurePrefs.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "race/RaceHudUI.h"
#include "race/RaceManager.h"
#include "ui/RewardItem.h"

namespace {
void FreezeRacer(bool active, bool useStoredVelocity) {
  GameManager* gm = GameManager::gm_instance;
  if (PlaneManager* racer = gm ? gm->racer.get() : nullptr) racer->Activate(active, useStoredVelocity);
}
}  // namespace

void RacePauseMenu::AddListeners() {
  if (VR_ButtonDecorator* b = resultsLeaveButton.get()) b->ClickComplete.Subscribe([this] { ExitMatch(); });
  if (VR_ButtonDecorator* b = restartButton.get()) b->ClickComplete.Subscribe([this] { ResetMatch(); });
  PauseMenu::AddListeners();
}

void RacePauseMenu::PauseMatch() {
  if (GameManager* gm = GameManager::gm_instance) gm->raceOn = false;
  FreezeRacer(false, true);
  PauseMenu::PauseMatch();
}

// Undoes PauseMatch in reverse order: the menu goes first, then the plane wakes with its stored
// velocity, and raceOn comes back last.
void RacePauseMenu::ReturnToMatch() {
  PauseMenu::ReturnToMatch();
  FreezeRacer(true, true);
  if (GameManager* gm = GameManager::gm_instance) gm->raceOn = true;
}

void RacePauseMenu::ShowResults() {
  FreezeRacer(false, true);
  GameManager* gm = GameManager::gm_instance;
  if (gm) {
    gm->raceOn = false;
    gm->checkForUnlocks = true;
  }
  PauseMenu::ShowResults();
  SelectButton(restartButton.get());
  const RaceManager* track = RaceManager::rm_instance.get();
  // With no track the place is 0, which pays nothing and hides the rewards box.
  CalculateRewards(false, track ? track->scorePosition : 0);
  SetVictory(track && track->isHighScore);
}

void RacePauseMenu::SetVictory(bool victory) {
  if (Text* t = victoryText.get()) {
    t->text = victory ? "NEW RECORD" : "NICE TRY";
    t->color = victory ? victoryColor : defeatColor;
  }
  PlayAudio(victory);
}

// Places 1..5 pay (track + 1) x 5 down to (track + 1) x 1. A race without a place pays
// nothing: it must not earn more than a first place.
int RacePauseMenu::RaceCoins(int trackID, int rank) {
  // Ranks outside the table stop here; rank 0 would otherwise give a factor of 6. For trackID 2,
  // rank 1 pays 3 x 5 = 15 and rank 5 pays 3 x 1 = 3.
  if (rank < 1 || rank > kTableSize) return 0;
  return (trackID + 1) * (6 - rank);
}

void RacePauseMenu::CalculateRewards(bool, int rank) {
  GameManager* gm = GameManager::gm_instance;
  const int coins = RaceCoins(gm ? gm->trackID : 0, rank);
  coinsAwarded = coins;
  // The coins are credited at once, so the total is right even when there is no coinsItem to show
  // them; the count-up below is display alone.
  if (gm) gm->coinsEarned += coins;
  GameObject* box = rewardsContainer.get();
  if (box) box->SetActive(coins > 0);
  if (coins == 0) return;
  RewardItem* item = coinsItem.get();
  if (!item) return;
  if (Text* t = item->text.get()) t->text = CoinText(0);
  StartCoroutine(LerpCurrency(item->text, 0, coins, nullptr, 0, 0, 0.1f, 0));
}

void RacePauseMenu::ResetMatch() {
  if (GameManager* gm = GameManager::gm_instance) gm->ResetRace();
  ResetScoreArt();
  ResumeAfterRestart();
}

void RacePauseMenu::ResetScoreArt() {
  for (Scoreboard& s : scoreboard)
    if (Image* img = s.image.get()) img->color = defColor;
}

// Fills in just the empty strings, so a key that already has a value is kept. On trackID 2 the
// first key becomes "lvl2_1" and the fifth "lvl2_5".
void RacePauseMenu::TryCacheStrings() {
  if (level.empty()) level = std::to_string(GameManager::gm_instance ? GameManager::gm_instance->trackID : 0);
  std::string* keys[kTableSize] = {&firstPlace, &secondPlace, &thirdPlace, &fourthPlace, &fifthPlace};
  for (int i = 0; i < kTableSize; ++i)
    if (keys[i]->empty()) *keys[i] = "lvl" + level + "_" + std::to_string(i + 1);
}

const std::string* RacePauseMenu::PlaceKeys(int i) const {
  const std::string* keys[kTableSize] = {&firstPlace, &secondPlace, &thirdPlace, &fourthPlace, &fifthPlace};
  return i >= 0 && i < kTableSize ? keys[i] : nullptr;
}

void RacePauseMenu::Highlight(int index) {
  if (index < static_cast<int>(scoreboard.size()))
    if (Image* img = scoreboard[static_cast<size_t>(index)].image.get()) img->color = winColor;
  WinParticle(index);
}

bool RacePauseMenu::CheckExistingScores(float t, int& position) {
  position = 0;
  TryCacheStrings();
  float s[kTableSize];
  // The old times are copied out first, so the shifting below reads them unchanged while the store
  // is being overwritten.
  for (int i = 0; i < kTableSize; ++i) s[i] = SecurePrefs::GetFloat(*PlaceKeys(i));
  // The new time goes in at the first stored time it beats; those below move down one and
  // the old fifth drops out. A time equal to a stored one goes below it.
  for (int i = 0; i < kTableSize; ++i) {
    if (!(t < s[i])) continue;
    position = i + 1;
    Highlight(i);
    // With 30, 32, 35, 40, 50 stored and a new 33, i is 2: slot 5 takes 40, slot 4 takes 35, then
    // slot 3 takes 33 and position is 3.
    for (int j = kTableSize - 1; j > i; --j) SecurePrefs::SetFloat(*PlaceKeys(j), s[j - 1], 0);
    SecurePrefs::SetFloat(*PlaceKeys(i), t, 0);
    break;
  }
  PlayerPrefs::Save();
  // Runs after the writes because it reads the rows back from the store; it also runs when the
  // time took no place.
  UpdateScoreList(t);
  return position > 0;
}

void RacePauseMenu::UpdateScoreList(float t) {
  if (Text* f = fastestLapText.get()) f->text = "Fastest Lap: " + RaceHudUI::FormatTime(t);
  for (int i = 0; i < kTableSize && i < static_cast<int>(scoreboard.size()); ++i)
    if (Text* line = scoreboard[static_cast<size_t>(i)].time.get())
      line->text = RaceHudUI::FormatTime(PlaceKeys(i)->empty() ? 0 : SecurePrefs::GetFloat(*PlaceKeys(i)));
}

void RacePauseMenu::WinParticle(int index) {
  ParticleSystem* p = winningPlaceParticle.get();
  if (!p || index < 0 || index >= static_cast<int>(scoreboard.size())) return;
  // Copies a local position, so the burst lands on the row when both transforms share the same
  // parent space.
  if (Image* img = scoreboard[static_cast<size_t>(index)].image.get())
    p->transform().SetLocalPosition(img->transform().localPosition());
  p->Play();
}
