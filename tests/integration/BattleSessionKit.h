// Whole battles started as the command line starts them, held in the test and stepped frame
// by frame so that the test can fly the player's plane, look with the simulated headset and
// work the menus: the fixture, and the sums that point a head or a mouse at a target.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <glm/geometric.hpp>
#include <string>
#include <vector>

#include "SessionTestKit.h"
#include "game/GameManager.h"
#include "plane/FlightView.h"
#include "plane/PlayerController.h"
#include "plane/PlayerStats.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/xr/SimulatedHeadset.h"

namespace battle_session {
namespace fs = std::filesystem;

using session_kit::kFrame;
constexpr float kAimDot = 0.83f;  // the game manager's globalAimDot: the look-to-shoot cone

// Where the nearest live enemy is, seen from the player's plane.
struct Sight {
  Vector3 direction{0, 0, 1};  // unit, world
  float dot = -1;              // with the plane's forward axis; -1 without an enemy
};

inline Sight NearestEnemy(const PlayerController& player) {
  Sight s;
  const Vector3 p = player.transform().position();
  float nearest = 1e30f;
  for (GameObject* go : GameObject::FindGameObjectsWithTag("Enemy")) {
    const PlaneManager* enemy = go->GetComponent<PlaneManager>();
    if (!enemy || !enemy->Active) continue;
    const Vector3 to = go->transform().position() - p;
    const float d = glm::length(to);
    if (d <= 0 || d >= nearest) continue;
    nearest = d;
    s.direction = to / d;
    s.dot = glm::dot(s.direction, player.transform().forward());
  }
  return s;
}

// The head turned, inside the camera rig, towards a world direction; kept within a quarter
// turn to each side, where a look still steers the plane hardest.
inline void HeadAnglesTowards(const Transform& rig, const Vector3& direction, float& yaw, float& pitch) {
  const Vector3 local = glm::inverse(rig.rotation()) * direction;
  yaw = std::clamp(std::atan2(local.x, local.z) * Mathf::Rad2Deg, -90.0f, 90.0f);
  pitch = std::clamp(-std::asin(std::clamp(local.y, -1.0f, 1.0f)) * Mathf::Rad2Deg, -80.0f, 80.0f);
}

// Turns the head to the middle of a UI element on a world canvas.
inline void LookAt(SimulatedHeadset& headset, const FlightView& view, GameObject& element) {
  Vector3 corners[4];
  RectTransform::Of(element).GetWorldCorners(corners);
  const Vector3 centre = (corners[0] + corners[2]) * 0.5f;
  float yaw, pitch;
  HeadAnglesTowards(*view.dolly, glm::normalize(centre - view.transform().position()), yaw, pitch);
  headset.SetHeadAngles(yaw, pitch, 0);
}

// A mouse that steers the plane the way a head looking at the target would: the same two
// numbers the headset steering takes from the head, given as "Mouse X" and "Mouse Y".
struct PursuitMouse : InputDevice {
  Vector2 axes{0, 0};
  void Poll(InputState& s) override {
    for (const auto& [name, value] : {std::pair{"Mouse X", axes.x}, std::pair{"Mouse Y", axes.y}}) {
      InputState::Axis& a = s.AxisNamed(name);
      a.raw = a.value = value;
      a.scripted = true;
    }
  }
};

// A mouse, keys and virtual buttons the test sets; applied at the start of the next frame.
struct TestControls : InputDevice {
  Vector2 mouse{0, 0};
  bool mouseDown = false;
  std::map<KeyCode, bool> keys;
  std::map<std::string, bool> buttons;
  void Poll(InputState& s) override {
    s.mouseDelta = mouse - s.mousePosition;
    s.mousePosition = mouse;
    s.mouse[0] = mouseDown;
    for (const auto& [key, down] : keys) s.keys[static_cast<size_t>(key)] = down;
    for (const auto& [name, down] : buttons) {
      InputState::Button& b = s.ButtonNamed(name);
      b.down = down;
      b.scripted = true;
    }
  }
};

class BattleSession : public session_kit::SessionTest {
 protected:
  BattleSession() : SessionTest("contrail-session") {}

  // Starts a 1 v 1 in the altitude arena, with the input script given (if any).
  void Begin(const std::vector<std::string>& extra, const std::string& script) {
    std::vector<std::string> args = {"--headless", "--battle", "altitude", "--allies", "1", "--enemies", "1",
                                     "--seed",     "1"};
    args.insert(args.end(), extra.begin(), extra.end());
    if (!script.empty()) {
      std::ofstream((dir / "input.json").string()) << script;
      args.push_back("--input");
      args.push_back((dir / "input.json").string());
    }
    StartSession(args);
  }
  // Plays until the planes are released and the player's plane flies.
  PlayerController* RunToRelease() {
    for (int i = 0; i < 60 * 20; ++i) {
      Step();
      const GameManager* gm = GameManager::gm_instance;
      PlayerController* p = FindObjectOfType<PlayerController>();
      if (gm && gm->battleOn && p && p->Active && p->stats && p->View) return p;
    }
    return nullptr;
  }
};
}  // namespace battle_session
