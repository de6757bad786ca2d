// Scenes are named builder functions registered by content. A load takes effect at the end of
// the frame: every object that is not persistent is destroyed, the builder runs with
// activation held, then every new component gets Awake and OnEnable in creation order, then
// sceneLoaded is raised, and Start follows before the first Update.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Event.h"

struct Scene {
  std::string name;
  int buildIndex = -1;
  bool IsValid() const { return buildIndex >= 0; }
};

class SceneManager {
 public:
  using Builder = std::function<void()>;

  // Registers a scene; a second registration of the same name replaces the builder.
  static void Register(std::string name, int buildIndex, Builder builder);
  static bool Exists(std::string_view name);
  static std::vector<std::string> Names();

  // Requests a load at the end of the frame. Unknown names are logged and refused (false).
  static bool LoadScene(std::string_view name);
  static bool LoadScene(int buildIndex);
  // Loads at once; for hosts starting the first scene outside a frame.
  static bool LoadSceneNow(std::string_view name);
  static Scene GetActiveScene();
  static bool loadPending();

  // Raised after a scene's objects are awake and enabled, before their Start.
  static Event<const Scene&> sceneLoaded;

  // Called by the engine at the end of each frame.
  static void ProcessPendingLoad();
  // Forgets the active scene and any pending load (a new engine starts with none).
  static void ResetState();
};
