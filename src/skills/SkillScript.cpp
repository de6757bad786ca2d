#include "skills/SkillScript.h"

#include "game/GameManager.h"
#include "plane/PlayerController.h"

namespace {
bool BattleRunning() {
  const GameManager* gm = GameManager::gm_instance;
  return gm && gm->battleOn;
}
}  // namespace

void SkillScript::Start() { play = FindObjectOfType<PlayerController>(); }

Routine SkillScript::Phase(float length, std::function<void(float progress)> apply) {
  float dur = 0;
  while (dur < length) {
    if (BattleRunning()) {
      dur += GameManager::globalSmoothDeltaTime;
      if (apply) apply(dur / length);
    }
    co_await NextFrame();
  }
}
