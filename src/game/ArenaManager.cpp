#include "game/ArenaManager.h"

#include <cmath>

ArenaManager* ArenaManager::instance = nullptr;

float ArenaManager::Magnitude(const Vector3& a) { return std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z); }

void ArenaManager::Awake() {
  if (instance && instance != this) {
    Destroy(this);
    return;
  }
  instance = this;
  if (!center) center = &transform();
  centerPosition = center->position();
}

void ArenaManager::OnDestroy() {
  if (instance == this) instance = nullptr;
}
