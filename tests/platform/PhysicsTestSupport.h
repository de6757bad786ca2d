// A small scene kit for the physics tests: an engine with its physics, shape makers and a
// behaviour that records what it is told.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

class Recorder : public Behaviour {
 public:
  std::vector<Collider*> triggers;
  std::vector<Collision> collisions;
  void OnTriggerEnter(Collider& other) override { triggers.push_back(&other); }
  void OnCollisionEnter(const Collision& c) override { collisions.push_back(c); }
};

class PhysicsScene : public ::testing::Test {
 protected:
  Engine engine;
  PhysicsWorld* physics = engine.AddSystem(std::make_unique<PhysicsWorld>());

  // One frame that holds exactly one physics step.
  void StepFixed(int steps = 1) {
    for (int i = 0; i < steps; ++i) engine.Step(Time::fixedDeltaTime);
  }
  void Frames(int frames) {
    for (int i = 0; i < frames; ++i) engine.Step(1.0f / 60.0f);
  }

  static BoxCollider* Box(const char* name, const Vector3& position, const Vector3& size, bool trigger = false) {
    GameObject* go = GameObject::Create(name);
    go->transform().SetPosition(position);
    auto* box = go->AddComponent<BoxCollider>();
    box->SetSize(size);
    box->SetTrigger(trigger);
    return box;
  }
  // A ground slab whose top face is at y = 0.
  static BoxCollider* Ground() { return Box("Ground", {0, -0.5f, 0}, {40, 1, 40}); }
  // A ball with a body; gravity off unless asked for.
  static Rigidbody* Ball(const char* name, const Vector3& position, float radius = 0.5f, bool gravity = false,
                         bool trigger = false) {
    GameObject* go = GameObject::Create(name);
    go->transform().SetPosition(position);
    auto* sphere = go->AddComponent<SphereCollider>();
    sphere->SetRadius(radius);
    sphere->SetTrigger(trigger);
    auto* rb = go->AddComponent<Rigidbody>();
    rb->SetUseGravity(gravity);
    return rb;
  }
  static Collider* ColliderOf(Rigidbody* rb) { return rb->GetComponent<Collider>(); }

  static bool RayHits(const Vector3& origin, const Vector3& direction, const Collider* expected,
                      uint32_t mask = Physics::kAllLayers) {
    RaycastHit hit;
    return Physics::Raycast(origin, direction, 1000.0f, hit, mask) && hit.collider == expected;
  }
};
