#include "contrail/Session.h"

#include <chrono>
#include <cstdio>

#include "content/Content.h"
#include "platform/Application.h"
#include "platform/Debug.h"
#include "platform/Engine.h"
#include "platform/InputSystem.h"
#include "platform/PhysicsWorld.h"
#include "platform/Random.h"
#include "platform/SceneManager.h"
#include "platform/ScriptedInput.h"
#include "platform/Screen.h"

Session::Session(const CommandLine& cl) : cl_(cl) {}

Session::~Session() {
  if (engine_) engine_->NotifyApplicationQuit();
}

bool Session::Begin() {
  Application::isHeadless = cl_.headless;
  Debug::SetPrintInfo(!cl_.headless);
  if (!cl_.dataDir.empty()) Application::SetPersistentDataPath(cl_.dataDir);
  uint32_t seed = cl_.seed ? *cl_.seed
                  : cl_.headless
                      ? 0u
                      : static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  Random::InitState(seed);

  Screen::width = cl_.width;
  Screen::height = cl_.height;
  Screen::fullScreen = cl_.fullscreen;

  engine_ = std::make_unique<Engine>();
  auto* input = engine_->AddSystem(std::make_unique<InputSystem>());
  engine_->AddSystem(std::make_unique<PhysicsWorld>());
  if (!cl_.inputFile.empty()) {
    std::string why;
    auto script = ScriptedInput::Load(cl_.inputFile, why);
    if (!script) {
      std::fprintf(stderr, "contrail: input file '%s' %s\n", cl_.inputFile.c_str(), why.c_str());
      return false;
    }
    input->AddDevice(std::move(script));
  }

  RegisterContent();
  std::string first = cl_.scene;
  if (first.empty()) {
    auto names = SceneManager::Names();
    if (names.empty()) {
      std::fprintf(stderr, "contrail: no scenes are registered\n");
      return false;
    }
    first = names.front();
  }
  return SceneManager::LoadSceneNow(first);
}
