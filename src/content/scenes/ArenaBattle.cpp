#include "content/scenes/ArenaBattle.h"

#include "content/scenes/BattleArena.h"

#include "game/ArenaManager.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"

void BuildArenaBattle(ArenaManager& arena) {
  GameObject* go = GameObject::Create("Main Camera");
  go->tag = "MainCamera";
  go->transform().SetPosition(arena.allyRespawnPoint->position());
  go->transform().LookAt(arena.transform().position());
  auto* camera = go->AddComponent<Camera>();
  camera->nearClipPlane = 1.0f;
  camera->farClipPlane = 30000.0f;  // the sea and cloud decks reach the horizon
  AddBattleToArena();
}
