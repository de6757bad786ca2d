/*
 * Keeps a table of scene builders by name and swaps the world's contents from one scene to
 * another. LoadScene only notes a name, and ProcessPendingLoad later passes it to DoLoad;
 * LoadSceneNow goes there directly. DoLoad clears out the old scene before it builds the new one.
 * The active scene and the pending request are shared by the whole process, so they outlive an
 * engine until ResetState clears them.
 */
#include "platform/core/SceneManager.h"

#include <algorithm>
#include <map>

#include "platform/core/Debug.h"
#include "platform/core/Engine.h"

namespace {
struct SceneEntry {
  int buildIndex;
  SceneManager::Builder builder;
};

std::map<std::string, SceneEntry, std::less<>>& Registry() {
  static std::map<std::string, SceneEntry, std::less<>> registry;
  return registry;
}

Scene g_active;
std::string g_pending;
bool g_hasPending = false;

void DoLoad(const std::string& name) {
  auto it = Registry().find(name);
  if (it == Registry().end()) return;
  Engine& engine = Engine::Current();
  World& world = engine.world();
  engine.NotifySceneWillUnload();
  world.DestroySceneObjects();
  // Set before the builder runs, so that code it calls already sees the new scene as active.
  g_active = Scene{it->first, it->second.buildIndex};
  {
    ActivationHold hold(world);
    it->second.builder();
  }
  SceneManager::sceneLoaded.Invoke(g_active);
}
}  // namespace

Event<const Scene&> SceneManager::sceneLoaded;

void SceneManager::Register(std::string name, int buildIndex, Builder builder) {
  Registry()[std::move(name)] = SceneEntry{buildIndex, std::move(builder)};
}

bool SceneManager::Exists(std::string_view name) { return Registry().find(name) != Registry().end(); }

std::vector<std::string> SceneManager::Names() {
  std::vector<std::pair<int, std::string>> byIndex;
  for (const auto& [name, entry] : Registry()) byIndex.emplace_back(entry.buildIndex, name);
  std::sort(byIndex.begin(), byIndex.end());
  std::vector<std::string> out;
  out.reserve(byIndex.size());
  for (auto& p : byIndex) out.push_back(std::move(p.second));
  return out;
}

bool SceneManager::LoadScene(std::string_view name) {
  if (!Exists(name)) {
    Debug::LogError("Scene '" + std::string(name) + "' is not registered");
    return false;
  }
  // A second request before the frame ends replaces the first.
  g_pending = std::string(name);
  g_hasPending = true;
  return true;
}

bool SceneManager::LoadScene(int buildIndex) {
  for (const auto& [name, entry] : Registry())
    if (entry.buildIndex == buildIndex) return LoadScene(name);
  Debug::LogError("No scene has build index " + std::to_string(buildIndex));
  return false;
}

bool SceneManager::LoadSceneNow(std::string_view name) {
  if (!Exists(name)) {
    Debug::LogError("Scene '" + std::string(name) + "' is not registered");
    return false;
  }
  // An earlier request would otherwise replace this scene at the end of the frame.
  g_hasPending = false;
  DoLoad(std::string(name));
  return true;
}

Scene SceneManager::GetActiveScene() { return g_active; }
bool SceneManager::loadPending() { return g_hasPending; }

void SceneManager::ProcessPendingLoad() {
  if (!g_hasPending) return;
  // Cleared before the load, so that a LoadScene made by the builder or an Awake stays pending for
  // the next call.
  g_hasPending = false;
  std::string name = std::move(g_pending);
  DoLoad(name);
}

void SceneManager::ResetState() {
  g_active = Scene{};
  g_pending.clear();
  g_hasPending = false;
  sceneLoaded.Clear();
}
