// A named, tagged object in the world with a transform and a list of components.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Transform.h"

class Behaviour;

// Per-frame hooks a component class overrides (GameObject::HooksOf).
inline constexpr unsigned kHookFixedUpdate = 1, kHookUpdate = 2, kHookLateUpdate = 4, kHookOnGUI = 8;
// Kinds of component that per-frame walks (the UI's) find by a field instead of a cast.
enum class ComponentFamily : unsigned char { Other, RectTransform, CanvasGroup, Graphic };

class GameObject : public Object {
 public:
  // Creates an active object in the current world, as a child of `parent` when given.
  static GameObject* Create(std::string name, Transform* parent = nullptr);
  ~GameObject() override;

  std::string tag = "Untagged";
  int layer = 0;  // 0..31, for collision and ray masks

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;
  void SetActive(bool active);
  bool CompareTag(std::string_view t) const { return tag == t; }
  // Persistent objects (and everything under them) survive scene loads.
  bool persistent() const;
  // A template's first build: never activated, never found, kept for its authored values.
  bool isPrototype() const;

  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Behaviour, T>, "components derive from Behaviour");
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = owned.get();
    Attach(std::move(owned), HooksOf<T>());
    return raw;
  }

  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !IsGone(c.get())) return t;
    return nullptr;
  }
  // The first live component of the family, as T (the family's base class).
  template <class T>
  T* GetComponentOfFamily(ComponentFamily family) const {
    for (const auto& c : components_)
      if (FamilyOf(c.get()) == family && !IsGone(c.get())) return static_cast<T*>(c.get());
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !IsGone(c.get())) out.push_back(t);
    return out;
  }
  // This object first, then its ancestors.
  template <class T>
  T* GetComponentInParent() const {
    for (const Transform* t = &transform_; t; t = t->parent())
      if (T* c = t->gameObject()->GetComponent<T>()) return c;
    return nullptr;
  }
  // This object first, then its descendants depth first with children in order.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    std::vector<T*> all = GetComponentsInChildren<T>(includeInactive);
    return all.empty() ? nullptr : all.front();
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(this, includeInactive, out);
    return out;
  }

  const std::vector<std::unique_ptr<Behaviour>>& components() const { return components_; }

  // Look-ups over the live, active objects of the world, in creation order.
  static GameObject* Find(std::string_view name);
  static GameObject* FindWithTag(std::string_view tag);
  static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

  // Rebuilds the enabled state of every component below this object after a change of the
  // hierarchy's active flags. Called by SetActive and re-parenting.
  void RefreshActivation();

 private:
  friend class World;
  friend void DontDestroyOnLoad(GameObject* go);
  explicit GameObject(std::string n);
  void Attach(std::unique_ptr<Behaviour> component, unsigned hooks);
  // Which per-frame hooks T overrides: taking &T::Update names Behaviour's own member unless
  // T or a base between them declares one. The world calls each hook only on its overriders.
  template <class T>
  static constexpr unsigned HooksOf() {
    using B = Behaviour;
    return (std::is_same_v<decltype(&T::FixedUpdate), void (B::*)()> ? 0u : kHookFixedUpdate) |
           (std::is_same_v<decltype(&T::Update), void (B::*)()> ? 0u : kHookUpdate) |
           (std::is_same_v<decltype(&T::LateUpdate), void (B::*)()> ? 0u : kHookLateUpdate) |
           (std::is_same_v<decltype(&T::OnGUI), void (B::*)()> ? 0u : kHookOnGUI);
  }
  static bool IsGone(const Behaviour* b);
  static ComponentFamily FamilyOf(const Behaviour* b);
  template <class T>
  static void CollectInChildren(const GameObject* go, bool includeInactive, std::vector<T*>& out) {
    if (!includeInactive && !go->activeInHierarchy()) return;
    for (const auto& c : go->components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !IsGone(c.get())) out.push_back(t);
    for (Transform* child : go->transform_.children()) CollectInChildren<T>(child->gameObject(), includeInactive, out);
  }

  Transform transform_;
  std::vector<std::unique_ptr<Behaviour>> components_;
  bool activeSelf_ = true;
  bool persistent_ = false;
  bool prototype_ = false;
};

// Destroys the object (with its children) or component at the end of the current frame.
void Destroy(Object* target);
void DontDestroyOnLoad(GameObject* go);

// Every component in the world in creation order, and whether one is alive and enabled on an
// active object; the typed look-ups below are built on these.
const std::vector<Behaviour*>& AllBehaviours();
bool IsLiveAndActive(const Behaviour* b);

// Look-ups by component type over live, active objects, in creation order.
template <class T>
T* FindObjectOfType() {
  for (Behaviour* b : AllBehaviours())
    if (auto* t = dynamic_cast<T*>(b); t && IsLiveAndActive(b)) return t;
  return nullptr;
}
template <class T>
std::vector<T*> FindObjectsOfType() {
  std::vector<T*> out;
  for (Behaviour* b : AllBehaviours())
    if (auto* t = dynamic_cast<T*>(b); t && IsLiveAndActive(b)) out.push_back(t);
  return out;
}
