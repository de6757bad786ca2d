// One run of the game: the engine with its services, the content, and the first scene.
// Shared by the headless harness and the windowed host.
#pragma once

#include <memory>

#include "contrail/CommandLine.h"

class Engine;

class Session {
 public:
  explicit Session(const CommandLine& cl);
  ~Session();

  // Builds the engine and its services and loads the first scene. False (with a message on
  // stderr) if something the run needs is unusable.
  bool Begin();
  Engine& engine() { return *engine_; }

 private:
  bool StartBattle();
  bool StartRace();
  const CommandLine& cl_;
  std::unique_ptr<Engine> engine_;
};
