// A plane's health and armour: the base values from the plane's catalogue record, the reset
// on every respawn, and the read-outs on the HUD.
#pragma once

#include <functional>

#include "platform/Behaviour.h"

class PlaneManager;
struct PlaneConfig;

class DamageManager : public Behaviour {
 public:
  // The HUD's health and armour read-outs. The HUD sets this while it exists (and clears it
  // when it goes); with none set, UpdateStatDisplays shows nothing.
  static std::function<void(int currHP, int currARM)> statDisplays;

  int currHP = 100, maxHP = 0;
  int currARM = 0, maxARM = 0;  // armour points
  int ArmDur = 2;  // damage one armour point absorbs; at least 1
  PlaneConfig* myPlaneConfig = nullptr;    // source of the base stats
  PlaneManager* myPlaneManager = nullptr;  // the plane on the same object
  bool updateHudDisplays = false;  // true on the player's plane
  int OnFireCount = 0;             // 1 while an on-fire effect runs for this life

  void SetBaseStats();
  void ResetStats();
  void UpdateStatDisplays();

  void Awake() override;
};
