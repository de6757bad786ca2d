#include "content/scenes/ArenaBattle.h"

#include "content/scenes/BattleArena.h"
#include "content/templates/PickupTemplates.h"

#include "game/ArenaManager.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"

#include <cmath>

void BuildArenaBattle(ArenaManager& arena) {
  GameObject* go = GameObject::Create("Main Camera");
  go->tag = "MainCamera";
  go->transform().SetPosition(arena.allyRespawnPoint->position());
  go->transform().LookAt(arena.transform().position());
  auto* camera = go->AddComponent<Camera>();
  camera->nearClipPlane = 1.0f;
  camera->farClipPlane = 30000.0f;  // the sea and cloud decks reach the horizon
  // Pickups in a ring round the centre, where the fighting is: one of each kind on each side.
  const PickupKind kinds[] = {PickupKind::Health, PickupKind::Speed, PickupKind::Armour};
  const Vector3 centre = arena.transform().position();
  for (int i = 0; i < 6; ++i) {
    const float a = Mathf::PI * 2 * (static_cast<float>(i) + 0.5f) / 6;
    PlacePickup(kinds[i % 3], centre + Vector3{std::sin(a) * 520, (i % 2 ? 60.0f : -40.0f), std::cos(a) * 520});
  }
  AddBattleToArena();
}
