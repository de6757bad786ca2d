/*
 * Keeps named object builders and runs them to make live copies or one dormant prototype. Both
 * paths build under an ActivationHold, which puts off Awake until the new root is fully set up.
 * Find and Register share one registry, whose Template objects stay at the same address for the
 * life of the process.
 */
#include "platform/core/Template.h"

#include <map>
#include <memory>

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace {
std::map<std::string, std::unique_ptr<Template>, std::less<>>& Registry() {
  static std::map<std::string, std::unique_ptr<Template>, std::less<>> registry;
  return registry;
}
}  // namespace

const Template* Template::Register(const std::string& name, Builder builder) {
  auto& slot = Registry()[name];
  if (slot) {
    // Replaced in place, so handles given out earlier stay valid and build the new version.
    slot->builder_ = std::move(builder);
    slot->prototype_.Reset();
  } else {
    slot.reset(new Template(name, std::move(builder)));
  }
  return slot.get();
}

const Template* Template::Find(std::string_view name) {
  auto it = Registry().find(name);
  return it == Registry().end() ? nullptr : it->second.get();
}

GameObject* Template::Build() const {
  GameObject* root = builder_ ? builder_() : nullptr;
  if (!root) Debug::LogError("Template '" + name_ + "' built nothing");
  return root;
}

GameObject* Template::prototype() const {
  if (GameObject* p = prototype_.get()) return p;
  World& world = World::Current();
  GameObject* root = nullptr;
  {
    ActivationHold hold(world);
    root = Build();
    // Marked before the hold ends, so that the release does not wake it.
    if (root) world.MakePrototype(root);
  }
  prototype_ = root;
  return root;
}

GameObject* Instantiate(const Template* t, const Vector3& position, const Quaternion& rotation, Transform* parent) {
  if (!t) {
    Debug::LogError("Instantiate called with no template");
    return nullptr;
  }
  GameObject* root = nullptr;
  {
    ActivationHold hold(World::Current());
    root = t->Build();
    if (root) {
      // Local values are kept, since the world pose is set next; the copy's scale therefore
      // multiplies with the parent's.
      if (parent) root->transform().SetParent(parent, false);
      root->transform().SetPosition(position);
      root->transform().SetRotation(rotation);
    }
  }
  return root;
}
