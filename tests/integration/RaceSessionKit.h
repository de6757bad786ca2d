// Whole races started as the command line starts them, held in the test and stepped frame
// by frame, with a scripted player that steers the race plane at the next ring as a player's
// mouse would.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <tuple>

#include <algorithm>
#include <memory>

#include "SessionTestKit.h"
#include "game/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/Rigidbody.h"
#include "plane/FlightSystem.h"
#include "race/Checkpoint.h"
#include "race/RaceManager.h"
#include "race/RacerController.h"

namespace race_session {
namespace fs = std::filesystem;

using session_kit::kFrame;

// A mouse that points the nose at the ring to pass next: "Mouse X" towards it sideways,
// "Mouse Y" towards it up and down, as a player keeps the gold ring in the middle.
struct RingPilot : InputDevice {
  bool flying = true;
  Vector2 axes{0, 0};
  // Every change of the two axes, as events of the harness's input script.
  nlohmann::json recorded = nlohmann::json::array();
  void Record(double t) {
    for (const auto& [name, value, last] : {std::tuple{"Mouse X", axes.x, &lastRecorded.x},
                                            std::tuple{"Mouse Y", axes.y, &lastRecorded.y}}) {
      if (std::abs(value - *last) < 1e-3f) continue;
      *last = value;
      recorded.push_back({{"t", t}, {"type", "axis"}, {"name", name}, {"value", value}});
    }
  }
  Vector2 lastRecorded{0, 0};
  void Steer(const RacerController& racer, const RaceManager& track) {
    const Checkpoint* target = track.TargetCheckpoint();
    if (!target || !flying) {
      axes = {0, 0};
      return;
    }
    // Like a player, start turning for the ring after the target before reaching it.
    const int after = track.checkpointTarget % track.checkpointMax;  // 0-based index of the ring after
    const Vector3 here = target->transform().position();
    const Vector3 next = track.checkpoints[static_cast<size_t>(after)]->transform().position();
    const float distance = Vec3::Distance(here, racer.transform().position());
    const Vector3 aim = here + (next - here) * std::clamp(0.6f - distance / 250.0f, 0.0f, 0.35f);
    const Vector3 local = Quat::Inverse(racer.transform().rotation()) * Vec3::Normalized(aim - racer.transform().position());
    const float x = local.z < 0 ? (local.x < 0 ? -1.0f : 1.0f) : local.x * 3;
    axes = {std::clamp(x, -1.0f, 1.0f), std::clamp(-local.y * 3, -1.0f, 1.0f)};
  }
  void Poll(InputState& s) override {
    for (const auto& [name, value] : {std::pair{"Mouse X", axes.x}, std::pair{"Mouse Y", axes.y}}) {
      InputState::Axis& a = s.AxisNamed(name);
      a.raw = a.value = value;
      a.scripted = true;
    }
  }
};

class RaceSession : public session_kit::SessionTest {
 protected:
  RaceSession() : SessionTest("contrail-race") {}

  void Begin(int track) {
    StartSession({"--headless", "--race", std::to_string(track), "--seed", "1"});
    if (HasFatalFailure()) return;
    auto device = std::make_unique<RingPilot>();
    pilot = device.get();
    InputSystem::Current()->AddDevice(std::move(device));
  }
  void Step(int frames = 1) override {
    for (int i = 0; i < frames; ++i) {
      const GameManager* gm = GameManager::gm_instance;
      auto* racer = gm ? dynamic_cast<RacerController*>(gm->racer.get()) : nullptr;
      if (RaceManager* track = RaceManager::rm_instance.get(); racer && track) pilot->Steer(*racer, *track);
      // Applied in the frame about to run: the script's event falls inside it.
      pilot->Record(Time::timeAsDouble + kFrame * 0.5);
      session->engine().Step(kFrame);
    }
  }
  // Plays until the countdown releases the race plane.
  RacerController* RunToRelease() {
    const bool released = StepUntil(
        [] {
          const GameManager* gm = GameManager::gm_instance;
          return gm && gm->raceOn && gm->racer && gm->racer->Active;
        },
        20);
    return released ? dynamic_cast<RacerController*>(GameManager::gm_instance->racer.get()) : nullptr;
  }
  static RaceManager& Track() { return *RaceManager::rm_instance.get(); }
  // Puts the flying plane at a pose, already moving along its nose at its speed.
  static void Place(RacerController& racer, const Vector3& position, const Quaternion& rotation) {
    racer.transform().SetPositionAndRotation(position, rotation);
    racer.flight->mainRot = rotation;  // the flight model turns the body towards its command
    if (auto* body = racer.GetComponent<Rigidbody>()) body->SetVelocity(rotation * Vec3::forward * racer.flight->MoveSpeed);
  }

  RingPilot* pilot = nullptr;
};
}  // namespace race_session
