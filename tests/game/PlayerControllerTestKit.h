// Shared set-up for the player-plane tests: a running battle, the player's battle plane as
// the templates build it (weapons, two launchers, a weapon skill, statistics), a bare HUD with
// the three weapon buttons, and a device the test holds buttons and triggers on.
#pragma once

#include <map>
#include <string>

#include "FlightTestKit.h"
#include "game/ArenaManager.h"
#include "plane/PlayerController.h"
#include "plane/PlayerStats.h"
#include "platform/input/InputSystem.h"
#include "skills/Skill.h"
#include "ui/HudUI.h"
#include "weapons/WeaponController.h"
#include "weapons/WeaponLauncher.h"

// What the test holds, applied at the start of every frame.
struct HeldInput : InputDevice {
  // Entries stay until a test changes them. A release is stored as false and not erased, because
  // Poll has to write the false for the button to come up.
  std::map<std::string, bool> buttons;
  std::map<std::string, float> axes;
  void Poll(InputState& s) override {
    for (const auto& [name, down] : buttons) {
      auto& b = s.ButtonNamed(name);
      b.down = down;
      b.scripted = true;
    }
    for (const auto& [name, v] : axes) {
      auto& a = s.AxisNamed(name);
      // Raw and smoothed value alike, so a trigger's travel arrives at once and without easing.
      a.raw = a.value = v;
      a.scripted = true;
    }
  }
};

// SetUp makes the battle, the HUD and the arena but no plane; the pointers from `player` down stay
// null until MakePlayer has run.
class PlayerFixture : public FlightFixture {
 protected:
  using Mode = GameManager::GameplayMode;

  void SetUp() override {
    FlightFixture::SetUp();
    auto device = std::make_unique<HeldInput>();
    // The input system takes ownership of the device below; this pointer is how Hold and Axis
    // reach it.
    held = device.get();
    input->AddDevice(std::move(device));
    gm = MakeGameManager();
    gm->SetGameplayMode(Mode::mouse, true);
    gm->currentBattleSetup.respawnTime = 3;
    // Holds activation until the HUD has its three containers and the arena its place, so that
    // nothing wakes half built.
    engine.world().HoldActivation();
    GameObject* hudObject = GameObject::Create("HUD");
    hud = hudObject->AddComponent<HudUI>();
    hud->mainWeapon.container = GameObject::Create("Main", &hudObject->transform());
    hud->secondWeapon.container = GameObject::Create("Second", &hudObject->transform());
    hud->skillWeapon.container = GameObject::Create("Skill", &hudObject->transform());
    GameObject* arenaObject = GameObject::Create("Arena");
    // The arena's centre, towards which a respawned plane turns; it lies straight ahead of the
    // plane's start.
    arenaObject->transform().SetPosition({0, 100, 1000});
    arenaObject->AddComponent<ArenaManager>();
    engine.world().ReleaseActivation();
  }

  // The player's plane after its first frame, flying, with `withStats` statistics.
  PlayerController* MakePlayer(bool withStats = true, int skillVictories = 3) {
    // The weapons, launchers, skill and statistics are all in place before the plane wakes and
    // looks for its parts.
    engine.world().HoldActivation();
    player = MakePlane<PlayerController>({0, 100, 0});
    GameObject* go = player->gameObject();
    weapons = go->AddComponent<WeaponController>();
    main = Launcher(go, "Gun");
    second = Launcher(go, "Missiles");
    // The order matters: the main trigger fires the first entry and the secondary trigger the
    // second.
    weapons->WeaponLists = {main, second};
    skill = go->AddComponent<Skill>();
    GameObject* skillObject = GameObject::Create("Skill Launcher", &go->transform());
    skillLauncher = skillObject->AddComponent<WeaponLauncher>();
    skill->skillObj = skillObject;
    skill->IsWeapon = true;
    // In seconds; the tests time their runs around it, such as 0.5 s for still arming and 1.1 s
    // for armed.
    skill->armTime = 1;
    skill->SkillVictories = skillVictories;
    weapons->skill = skill;
    // Left null when the test asks for a plane without statistics, so such a test must not read
    // `stats`.
    if (withStats) stats = go->AddComponent<PlayerStats>();
    engine.world().ReleaseActivation();
    // The plane has to live through its first frame before Activate, as it finds its parts then.
    Frames(1);
    player->Activate(true, false);
    gm->battleOn = true;
    return player;
  }
  static WeaponLauncher* Launcher(GameObject* plane, const char* name) {
    auto* l = GameObject::Create(name, &plane->transform())->AddComponent<WeaponLauncher>();
    // Keeps a test that holds a trigger over many frames from running dry.
    l->InfinityAmmo = true;
    return l;
  }
  void Hold(const char* button, bool down = true) { held->buttons[button] = down; }
  void Axis(const char* name, float v) { held->axes[name] = v; }
  // Looks at the container's own active flag, not at its parents'.
  bool Shown(const HudUI::WeaponButton& b) const { return b.container && b.container->activeSelf(); }

  HeldInput* held = nullptr;
  GameManager* gm = nullptr;
  HudUI* hud = nullptr;
  PlayerController* player = nullptr;
  WeaponController* weapons = nullptr;
  WeaponLauncher* main = nullptr;
  WeaponLauncher* second = nullptr;
  WeaponLauncher* skillLauncher = nullptr;
  Skill* skill = nullptr;
  PlayerStats* stats = nullptr;
};
