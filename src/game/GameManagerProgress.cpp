// The game manager's catalogue loading, saved progress, currency and unlocks.
#include <string>

#include "game/GameManager.h"
#include "platform/Application.h"
#include "platform/Debug.h"
#include "progression/Catalogue.h"

void GameManager::PopulateResourceLists() {
  CatalogueArrays arrays;
  std::string error;
  if (!Catalogue::Load(Catalogue::DefaultRoot(), nullptr, arrays, error)) {
    startError = error;
    Debug::LogError(error);
    Application::Quit();
    return;
  }
  paintJobInventory = std::move(arrays.paintJobs);
  planeInventory = std::move(arrays.planes);
  paintColorInventory = std::move(arrays.paintColors);
  teamInventory = std::move(arrays.teams);
  decalInventory = std::move(arrays.decals);
}

void GameManager::FirstTimeSetup() {}
void GameManager::CheckForUnlocks() {}
void GameManager::SaveCurrency() {}
void GameManager::SaveAllPlaneSetups() {}
