/*
 * Registers the templates a battle uses, then equips a built arena with them.
 * RegisterBattleContent has to run first, because AddBattleToArena fetches templates by name.
 */
#include "content/scenes/BattleArena.h"

#include "content/templates/AiPlaneTemplates.h"
#include "content/templates/ChaseCamera.h"
#include "content/templates/HudTemplate.h"
#include "content/templates/PauseMenuTemplate.h"
#include "content/templates/PlaneWeapons.h"
#include "content/templates/PlayerPlaneTemplates.h"
#include "content/templates/Sounds.h"
#include "game/BattleSnapshot.h"
#include "game/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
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
  // The HUD is placed first because the pause menu takes its result.
  PlacePauseMenu(PlaceBattleHud(nullptr));
  // Without a game manager the arena still gets its pool, audio, HUD and menu.
  if (GameManager* gm = GameManager::gm_instance) {
    gm->cameraTemplate = Template::Find("camera/chase");
    gm->deathParticle = Template::Find(kDeathEffectTemplate);
    gm->fireParticle = Template::Find(kFireEffectTemplate);
  }
}
