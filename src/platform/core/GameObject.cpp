/*
 * Implements the parts of a game object that need the full World and Behaviour types: creation,
 * activation, attaching components and searching. Objects are created by the current world, so an
 * engine must be current. An object is active only when it and all its ancestors are, so a changed
 * flag is pushed down the subtree and reported to the world for each component. Searches skip
 * objects whose lifeline is no longer alive.
 */
#include "platform/core/GameObject.h"

#include "platform/core/Behaviour.h"
#include "platform/core/World.h"

GameObject::GameObject(std::string n) : transform_(this) { name = std::move(n); }

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, Transform* parent) {
  GameObject* go = World::Current().CreateObject(std::move(name));
  if (parent) go->transform_.SetParent(parent, false);
  return go;
}

bool GameObject::activeInHierarchy() const {
  for (const Transform* t = &transform_; t; t = t->parent())
    if (!t->gameObject()->activeSelf_) return false;
  return true;
}

// Only the root's flag counts, so an object moved under another root takes on that root's
// persistence.
bool GameObject::persistent() const {
  const Transform* t = &transform_;
  while (t->parent()) t = t->parent();
  return t->gameObject()->persistent_;
}

// Unlike persistence, the flag counts on any ancestor, not just the root.
bool GameObject::isPrototype() const {
  for (const Transform* t = &transform_; t; t = t->parent())
    if (t->gameObject()->prototype_) return true;
  return false;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  RefreshActivation();
}

void GameObject::RefreshActivation() {
  World& world = World::Current();
  // Worked out from the whole chain of ancestors, so a child whose own flag is off stays inactive
  // when its parent is switched on.
  bool active = activeInHierarchy();
  // Indexed loops: hooks may add components or children while we walk.
  for (size_t i = 0; i < components_.size(); ++i) world.Refresh(components_[i].get(), !active);
  for (size_t i = 0; i < transform_.children().size(); ++i)
    transform_.children()[i]->gameObject()->RefreshActivation();
}

void GameObject::Attach(std::unique_ptr<Behaviour> component, unsigned hooks) {
  Behaviour* b = component.get();
  // The owner, hooks and name are set, and the component is in the list, before the world hears of
  // it, so OnComponentAdded sees it complete.
  b->gameObject_ = this;
  b->hooks_ = hooks;
  if (b->name.empty()) b->name = name;
  components_.push_back(std::move(component));
  World::Current().OnComponentAdded(b);
}

// Defined here because the header's templates know Behaviour only by a forward declaration.
bool GameObject::IsGone(const Behaviour* b) { return !b->lifeline()->alive; }

ComponentFamily GameObject::FamilyOf(const Behaviour* b) { return b->family(); }

GameObject* GameObject::Find(std::string_view n) {
  for (const auto& go : World::Current().objects())
    if (go->name == n && go->lifeline()->alive && go->activeInHierarchy() && !go->isPrototype()) return go.get();
  return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view t) {
  for (const auto& go : World::Current().objects())
    if (go->tag == t && go->lifeline()->alive && go->activeInHierarchy() && !go->isPrototype()) return go.get();
  return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view t) {
  std::vector<GameObject*> out;
  for (const auto& go : World::Current().objects())
    if (go->tag == t && go->lifeline()->alive && go->activeInHierarchy() && !go->isPrototype()) out.push_back(go.get());
  return out;
}

void Destroy(Object* target) {
  if (target) World::Current().RequestDestroy(target);
}

void DontDestroyOnLoad(GameObject* go) {
  if (!go) return;
  Transform* t = &go->transform();
  while (t->parent()) t = t->parent();
  // Marks the root, so the whole tree persists, siblings of the given object included.
  t->gameObject()->persistent_ = true;
}

const std::vector<Behaviour*>& AllBehaviours() { return World::Current().behaviours(); }

bool IsLiveAndActive(const Behaviour* b) { return b->lifeline()->alive && b->isActiveAndEnabled(); }
