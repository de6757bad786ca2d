/*
 * Registers the battle's templates and places its objects in an arena. AddBattleToArena finds the
 * camera and effect templates by name, so they must be registered before it runs.
 */
#include "content/BattleArena.h"

#include "content/AiPlaneTemplates.h"
#include "content/ChaseCamera.h"
#include "content/HudTemplate.h"
#include "content/PauseMenuTemplate.h"
#include "content/PlaneWeapons.h"
#include "content/PlayerPlaneTemplates.h"
#include "content/Sounds.h"
#include "game/BattleSnapshot.h"
#include "game/GameManager.h"
#include "platform/GameObject.h"
#include "platform/Template.h"
#include "weapons/KorvelObjectPool.h"

void RegisterBattleContent() {
  RegisterPlayerPlaneTemplates();
  RegisterAiPlaneTemplates();
  RegisterChaseCamera();
  RegisterBattleHudTemplate();
  RegisterBattleSnapshot();
}

void AddBattleToArena() {
  GameObject::Create("ObjectPool")->AddComponent<KorvelObjectPool>();
  AddSceneAudio();
  PlacePauseMenu(PlaceBattleHud(nullptr));
  // gm_instance must already be set here; without it the pool, audio and HUD are still placed, but
  // no templates are handed over.
  if (GameManager* gm = GameManager::gm_instance) {
    gm->cameraTemplate = Template::Find("camera/chase");
    gm->deathParticle = Template::Find(kDeathEffectTemplate);
    gm->fireParticle = Template::Find(kFireEffectTemplate);
  }
}
