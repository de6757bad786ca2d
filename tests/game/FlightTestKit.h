// Shared set-up for the flight tests: an engine with input, physics and tweens, an optional
// game manager, and planes built in code with the parts of the player templates.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "content/Content.h"
#include "game/GameManager.h"
#include "plane/FlightSystem.h"
#include "plane/FlightView.h"
#include "plane/PlayableController.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/ColorGrading.h"
#include "platform/render/MeshRenderer.h"
#include "platform/tween/TweenManager.h"
#include "weapons/DamageManager.h"

class FlightFixture : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;
  static constexpr float kStep = 0.02f;

  void SetUp() override {
    RegisterContent();
    ClearStatics();
    input = engine.AddSystem(std::make_unique<InputSystem>());
    engine.AddSystem(std::make_unique<PhysicsWorld>());
    engine.AddSystem(std::make_unique<TweenManager>());
    // Direct calls outside a frame read the game's clocks as a running game would set them.
    GameManager::globalFixedDeltaTime = kStep;
    GameManager::globalDeltaTime = kFrame;
  }
  void TearDown() override { ClearStatics(); }

  static void ClearStatics() {
    GameManager::ResetStatics();
    PlayableController::pauseRequested = nullptr;
    PlayableController::hpPlusParticle = nullptr;
    PlayableController::armorPlusParticle = nullptr;
    DamageManager::statDisplays = nullptr;
  }

  GameManager* MakeGameManager() {
    return GameObject::Create("GameManager")->AddComponent<GameManager>();
  }

  // A plane as the templates build it, without the model: body, collider, damage, the
  // player's controller (when `playable`) or the bare base, the flight model and an anchor.
  template <class Plane = PlayableController>
  Plane* MakePlane(const Vector3& at = {0, 100, 0}, const Quaternion& rotation = Quat::identity) {
    engine.world().HoldActivation();
    GameObject* go = GameObject::Create("TestPlane");
    go->transform().SetPositionAndRotation(at, rotation);
    GameObject* viz = GameObject::Create("Visual", &go->transform());
    GameObject* body = GameObject::Create("Body", &viz->transform());
    auto* renderer = body->AddComponent<MeshRenderer>();
    go->AddComponent<Rigidbody>()->SetUseGravity(false);
    go->AddComponent<BoxCollider>()->SetSize({8, 1.4f, 8});
    go->AddComponent<DamageManager>();
    auto* plane = go->AddComponent<Plane>();
    auto* flight = go->AddComponent<FlightSystem>();
    GameObject* anchor = GameObject::Create("CameraAnchor", &go->transform());
    anchor->transform().SetLocalPosition({0, 3, -14});
    flight->cameraPositionAnchor = &anchor->transform();
    plane->meshRenderer = renderer;
    engine.world().ReleaseActivation();
    return plane;
  }

  // A chase camera as the template builds it: dolly, camera with grading and the rig.
  FlightView* MakeCamera() {
    engine.world().HoldActivation();
    GameObject* dolly = GameObject::Create("ChaseCamera");
    GameObject* go = GameObject::Create("FlightCamera", &dolly->transform());
    go->tag = "MainCamera";
    go->AddComponent<Camera>();
    go->AddComponent<ColorGrading>();
    auto* view = go->AddComponent<FlightView>();
    engine.world().ReleaseActivation();
    return view;
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Step(kFrame);
  }
  void Run(float seconds) {
    const double end = Time::timeAsDouble + seconds;
    while (Time::timeAsDouble + 1e-6 < end) engine.Step(kFrame);
  }
  // One frame holding exactly one physics step.
  void StepFixed(int steps = 1) {
    for (int i = 0; i < steps; ++i) engine.Step(kStep);
  }

  Engine engine;
  InputSystem* input = nullptr;
};
