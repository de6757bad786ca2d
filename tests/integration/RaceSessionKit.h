// Whole races started as the command line starts them, held in the test and stepped frame
// by frame, with a scripted player that steers the race plane at the next ring as a player's
// mouse would.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <tuple>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "contrail/CommandLine.h"
#include "contrail/Session.h"
#include "game/GameManager.h"
#include "platform/core/Engine.h"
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

constexpr float kFrame = 1.0f / 60.0f;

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

class RaceSession : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("contrail-race-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override {
    session.reset();
    fs::remove_all(dir);
  }

  void Begin(int track) {
    std::vector<std::string> args = {"--headless", "--race", std::to_string(track), "--seed", "1",
                                     "--data-dir", (dir / "data").string()};
    std::string error;
    auto parsed = ParseCommandLine(args, error);
    ASSERT_TRUE(parsed) << error;
    cl = *parsed;
    session = std::make_unique<Session>(cl);
    ASSERT_TRUE(session->Begin());
    auto device = std::make_unique<RingPilot>();
    pilot = device.get();
    InputSystem::Current()->AddDevice(std::move(device));
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      const GameManager* gm = GameManager::gm_instance;
      auto* racer = gm ? dynamic_cast<RacerController*>(gm->racer.get()) : nullptr;
      if (RaceManager* track = RaceManager::rm_instance.get(); racer && track) pilot->Steer(*racer, *track);
      // Applied in the frame about to run: the script's event falls inside it.
      pilot->Record(Time::timeAsDouble + kFrame * 0.5);
      session->engine().Step(kFrame);
    }
  }
  template <class Fn>
  bool StepUntil(Fn done, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60) && !done(); ++i) Step();
    return done();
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

  fs::path dir;
  CommandLine cl;
  std::unique_ptr<Session> session;
  RingPilot* pilot = nullptr;
};
}  // namespace race_session
