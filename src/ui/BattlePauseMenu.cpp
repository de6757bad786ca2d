#include "ui/BattlePauseMenu.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "game/GameManager.h"
#include "input/VR_ButtonDecorator.h"
#include "plane/PlaneManager.h"
#include "plane/PlayerStats.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Text.h"
#include "ui/HudUI.h"
#include "ui/RewardItem.h"

void BattlePauseMenu::AddListeners() {
  if (VR_ButtonDecorator* b = resultsLeaveButton.get()) b->ClickComplete.Subscribe([this] { CloseResults(); });
  if (VR_ButtonDecorator* b = restartButton.get()) b->ClickComplete.Subscribe([this] { ResetMatch(); });
  PauseMenu::AddListeners();
}

void BattlePauseMenu::PauseMatch() {
  if (GameManager* gm = GameManager::gm_instance) {
    gm->SetPlanesActive(false, true);
    gm->battleOn = false;
  }
  PauseMenu::PauseMatch();
}

void BattlePauseMenu::ReturnToMatch() {
  PauseMenu::ReturnToMatch();
  if (GameManager* gm = GameManager::gm_instance) {
    gm->SetPlanesActive(true, true);
    gm->battleOn = true;
  }
}

// The result effect SetVictory has just started stays on while the results are shown:
// leftovers of an earlier result are stopped in SetVictory instead.
void BattlePauseMenu::ShowResults() {
  if (GameManager* gm = GameManager::gm_instance) {
    gm->SetPlanesActive(false, true);
    gm->battleOn = false;
  }
  PauseMenu::ShowResults();
  SelectButton(restartButton.get());
  CalculateRewards(matchVictory);
  ShowMatchStats();
}

int BattlePauseMenu::Accuracy(int hits, int shots) {
  if (shots <= 0) return 0;
  return static_cast<int>(std::min<int64_t>(100, int64_t{100} * std::max(hits, 0) / shots));
}

void BattlePauseMenu::ShowMatchStats() {
  const GameManager* gm = GameManager::gm_instance;
  if (!gm) return;
  if (Text* t = finalScoreText.get())
    t->text = std::to_string(gm->allyTeam.currentScore) + " : " + std::to_string(gm->enemyTeam.currentScore);
  const PlaneManager* player = gm->allyTeam.planes.empty() ? nullptr : gm->allyTeam.planes[0].get();
  const PlayerStats* stats = player ? player->GetComponent<PlayerStats>() : nullptr;
  if (Text* t = playerStatsText.get()) {
    const int kills = stats ? stats->Kills : 0, hits = stats ? stats->Hits : 0;
    const int shots = stats ? stats->Weapon1Shots + stats->Weapon2Shots : 0;
    t->text = "Kills " + std::to_string(kills) + "    Hits " + std::to_string(hits) + "    Accuracy " +
              std::to_string(Accuracy(hits, shots)) + "%";
  }
}

void BattlePauseMenu::SetVictory(bool victory) {
  if (Text* t = victoryText.get()) {
    t->text = victory ? "VICTORY" : "DEFEAT";
    t->color = victory ? victoryColor : defeatColor;
  }
  StopParticles();
  PlayParticles(victory);
  PlayAudio(victory);
  matchVictory = victory;
}

BattlePauseMenu::Rewards BattlePauseMenu::ComputeRewards(bool isVictory, int enemies, int kills, int hits, int shots) {
  Rewards r;
  r.medals = kills / 2 + (isVictory ? 2 : 1);
  // Ten times the share of shots that hit, rounded down: one hit in four gives 2, every shot
  // a hit gives 10. (Dividing first would pay nothing short of perfect aim.)
  const int accuracyBonus = shots > 0 ? 10 * hits / shots : 0;
  r.coins = (isVictory ? enemies : enemies / 2) + accuracyBonus;
  return r;
}

void BattlePauseMenu::CalculateRewards(bool isVictory) {
  GameManager* gm = GameManager::gm_instance;
  if (!gm) return;
  const PlaneManager* player = gm->allyTeam.planes.empty() ? nullptr : gm->allyTeam.planes[0].get();
  const PlayerStats* stats = player ? player->GetComponent<PlayerStats>() : nullptr;
  const int enemies = static_cast<int>(gm->enemyTeam.planes.size());
  const Rewards r = stats ? ComputeRewards(isVictory, enemies, stats->Kills, stats->Hits,
                                           stats->Weapon1Shots + stats->Weapon2Shots)
                          : ComputeRewards(isVictory, enemies, 0, 0, 0);
  gm->medalsEarned += r.medals;
  gm->coinsEarned += r.coins;
  if (r.coins == 0 && r.medals == 0) {
    if (GameObject* box = rewardsContainer.get()) {
      box->SetActive(false);
      return;
    }
  }
  RewardItem* coins = coinsItem.get();
  RewardItem* medals = medalsItem.get();
  if (!coins || !medals) return;
  // The count shows from its first step; the start is written here so that a second result
  // does not open on the first one's totals.
  if (Text* t = coins->text.get()) t->text = CoinText(0);
  if (Text* t = medals->text.get()) t->text = MedalText(0);
  StartCoroutine(LerpCurrency(coins->text, 0, r.coins, medals->text, 0, r.medals, 0.1f, 0));
}

namespace {
// The effects belong to the menu but play in the world: below the middle of the view, rising
// towards the viewer's up and drifting down again.
void PlaceInView(ParticleSystem& p) {
  const Camera* cam = Camera::main();
  if (!cam) return;
  const Transform& view = cam->transform();
  p.transform().SetPositionAndRotation(view.position() + view.forward() * 24.0f - view.up() * 10.0f,
                                       Quat::LookRotation(view.up(), -view.forward()));
}
}  // namespace

void BattlePauseMenu::PlayParticles(bool victory) {
  ParticleSystem* p = (victory ? victoryParticle : defeatParticle).get();
  if (!p) return;
  PlaceInView(*p);
  p->Play();
}

void BattlePauseMenu::StopParticles() {
  if (ParticleSystem* p = victoryParticle.get()) p->Stop();
  if (ParticleSystem* p = defeatParticle.get()) p->Stop();
}

void BattlePauseMenu::ResetMatch() {
  if (GameManager* gm = GameManager::gm_instance) gm->ResetBattle();
  StopParticles();
  ResumeAfterRestart();
}

void BattlePauseMenu::CloseResults() {
  if (GameManager* gm = GameManager::gm_instance) gm->checkForUnlocks = true;
  ExitMatch();
}
