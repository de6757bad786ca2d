// Object templates: named builders registered by content. Instantiate runs the builder again
// for a fresh copy; the first build is kept inactive as the template's prototype, so that
// authored values can be read without making a copy.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/core/Object.h"
#include "platform/math/Maths.h"

class GameObject;
class Transform;

class Template {
 public:
  using Builder = std::function<GameObject*()>;

  // Registers (or replaces) a template and returns its lasting handle.
  static const Template* Register(const std::string& name, Builder builder);
  static const Template* Find(std::string_view name);

  const std::string& name() const { return name_; }
  // The inactive first build, made on first use in the current world.
  GameObject* prototype() const;
  template <class T>
  T* prototypeComponent() const;

 private:
  friend GameObject* Instantiate(const Template*, const Vector3&, const Quaternion&, Transform*);
  Template(std::string name, Builder builder) : name_(std::move(name)), builder_(std::move(builder)) {}
  GameObject* Build() const;  // runs the builder; the caller holds the world's activation

  std::string name_;
  Builder builder_;
  mutable Ref<GameObject> prototype_;
};

// A live copy of the template at the given pose; Awake and OnEnable have run when it returns.
GameObject* Instantiate(const Template* t, const Vector3& position = Vec3::zero,
                        const Quaternion& rotation = Quat::identity, Transform* parent = nullptr);

template <class T>
T* Instantiate(const Template* t, const Vector3& position = Vec3::zero, const Quaternion& rotation = Quat::identity,
               Transform* parent = nullptr);

#include "platform/core/GameObject.h"

template <class T>
T* Template::prototypeComponent() const {
  GameObject* p = prototype();
  return p ? p->GetComponent<T>() : nullptr;
}

template <class T>
T* Instantiate(const Template* t, const Vector3& position, const Quaternion& rotation, Transform* parent) {
  GameObject* go = Instantiate(t, position, rotation, parent);
  return go ? go->GetComponent<T>() : nullptr;
}
