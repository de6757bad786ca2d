// A fresh data folder per test, a game manager started in it, and restarts that drop
// everything in memory and read the folder again, as a new run of the game would.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "content/Content.h"
#include "game/GameManager.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/math/Random.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/SecurePrefs.h"
#include "progression/Catalogue.h"

class ProgressTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterContent();
    GameManager::ResetStatics();
    std::string pattern = (std::filesystem::temp_directory_path() / "contrail-progress-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
    Application::SetPersistentDataPath(dir.string());
    PlayerPrefs::Load();
    Random::InitState(7);
    Application::SetLocalDate(Application::CalendarDate{2030, 5, 20});
  }
  void TearDown() override {
    Catalogue::SetRoot("");
    Application::SetLocalDate(std::nullopt);
    Application::SetPersistentDataPath("");
    PlayerPrefs::Load();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }

  GameManager* Start() {
    gm = GameObject::Create("GameManager")->AddComponent<GameManager>();
    return gm;
  }
  // The manager goes, everything in memory is dropped, and a new one starts from the folder.
  GameManager* Restart() {
    Destroy(gm->gameObject());
    engine.Step(1.0f / 60.0f);
    PlayerPrefs::Load();
    return Start();
  }

  static bool Owned(int value) { return value >= GameManager::kOwnedMin && value <= GameManager::kOwnedMax; }
  static bool NotOwned(int value) { return value >= GameManager::kUnOwnedMin && value <= GameManager::kUnOwnedMax; }

 public:
  // The stored file, as the player could edit it: {"int": {...}, "float": {...}, "string": {...}}.
  nlohmann::json ReadFile() const {
    std::ifstream in(dir / PlayerPrefs::kFileName);
    std::stringstream ss;
    ss << in.rdbuf();
    return nlohmann::json::parse(ss.str());
  }
  void WriteFile(const nlohmann::json& doc) const { std::ofstream(dir / PlayerPrefs::kFileName) << doc.dump(2); }

 protected:
  Engine engine;
  std::filesystem::path dir;
  GameManager* gm = nullptr;
};
