/*
 * Registers the two arena scenes with their builders, and a snapshot section that reports the
 * current arena's settings and spawn positions.
 */
#include "content/scenes/ArenaScenes.h"

#include "game/ArenaManager.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Snapshot.h"

const std::vector<std::string>& ArenaSceneNames() {
  static const std::vector<std::string> names = {"altitude", "island"};
  return names;
}

void RegisterArenaScenes() {
  SceneManager::Register("altitude", 10, BuildAltitudeArena);
  SceneManager::Register("island", 11, BuildIslandArena);
  Snapshot::AddSection("arena", [](nlohmann::json& out) {
    // Looked up on every call rather than captured at registration, so the section follows
    // whichever arena is current and adds nothing when there is none.
    ArenaManager* arena = ArenaManager::instance.get();
    if (!arena) return;
    out["battleRadius"] = Snapshot::Num(arena->battleRadius);
    out["groundHeight"] = Snapshot::Num(arena->groundHeight);
    out["aiShouldSteer"] = arena->aiShouldSteer;
    out["centerPosition"] = Snapshot::Vec(arena->centerPosition);
    if (arena->allyRespawnPoint) out["allyRespawnPoint"] = Snapshot::Vec(arena->allyRespawnPoint->position());
    if (arena->enemyRespawnPoint) out["enemyRespawnPoint"] = Snapshot::Vec(arena->enemyRespawnPoint->position());
  });
}
