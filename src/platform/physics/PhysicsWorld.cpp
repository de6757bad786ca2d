#include "platform/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/BlockPool.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/bullet/PhysicsBullet.h"

namespace {
PhysicsWorld* g_physics = nullptr;

constexpr Vector3 kDefaultGravity{0.0f, -9.81f, 0.0f};

// Broadphase groups. Static colliders never pair with each other; everything else pairs
// with everything, and the contact rules sort out what is reported.
constexpr int kStaticGroup = 1;
constexpr int kDynamicGroup = 2;
constexpr int kKinematicGroup = 4;
constexpr int kMovingGroups = kDynamicGroup | kKinematicGroup;
constexpr int kEveryGroup = kStaticGroup | kMovingGroups;

// Sized for a full battle: planes, a few hundred projectiles, pickups, rings and scenery.
constexpr size_t kReservedColliders = 2048;
constexpr size_t kReservedBodies = 1024;
constexpr size_t kReservedPairs = 2048;
constexpr size_t kReservedEntries = 512;
constexpr int kReservedContacts = 1024;

uint64_t PairKey(uint32_t lo, uint32_t hi) { return (static_cast<uint64_t>(lo) << 32) | hi; }

bool OnLayers(const Collider* c, uint32_t mask) {
  int layer = c->gameObject()->layer;
  return layer >= 0 && layer < 32 && ((mask >> layer) & 1u) != 0;
}

// Version of the path below `top` down to `t`: what moved `t` relative to `top`.
uint64_t VersionBelow(const Transform& t, const Transform& top) { return t.version() - top.version(); }

bool Receives(const Behaviour* b) { return b->isActiveAndEnabled() && !b->IsDestroyed(); }

// Bullet's heap use goes through operator new like the rest of the engine's, so allocation
// counts (the benchmarks') include the physics; small blocks are pooled. Set before main,
// ahead of any Bullet object.
const bool kBulletAllocatorSet = (btAlignedAllocSetCustom(BlockPool::Allocate, BlockPool::Free), true);

bool Lists(btCollisionObject* obj, const btCollisionObject* other) {
  for (int i = 0; i < obj->getNumObjectsWithoutCollision(); ++i)
    if (obj->getObjectWithoutCollision(i) == other) return true;
  return false;
}
}  // namespace

// The solver's work arrays, sized once for a battle: each new largest island or contact count
// would otherwise reallocate them in the middle of a match.
struct ReservedSolver : btSequentialImpulseConstraintSolver {
  ReservedSolver() {
    m_tmpSolverBodyPool.reserve(static_cast<int>(kReservedBodies) + 1);
    m_tmpSolverContactConstraintPool.reserve(kReservedContacts);
    m_tmpSolverContactFrictionConstraintPool.reserve(2 * kReservedContacts);
    m_orderTmpConstraintPool.reserve(kReservedContacts);
    m_orderFrictionConstraintPool.reserve(2 * kReservedContacts);
  }
};

// The broadphase's pair list and its hash grow together at each new largest count of
// overlapping pairs, and Bullet has no call to size them: stand-in proxies make that many
// pairs once and take them out again, which leaves the room behind and the list empty.
void ReservePairs(btOverlappingPairCache& cache, btDispatcher* dispatcher) {
  constexpr int kProxies = 65;  // 65 * 64 / 2 = 2080 pairs
  static_assert(kProxies * (kProxies - 1) / 2 >= static_cast<int>(kReservedPairs));
  std::vector<btBroadphaseProxy> proxies(kProxies);
  int id = 0;
  for (btBroadphaseProxy& p : proxies) {
    p.m_uniqueId = ++id;
    p.m_collisionFilterGroup = p.m_collisionFilterMask = -1;
  }
  for (auto& a : proxies)
    for (auto* b = &a + 1; b != proxies.data() + kProxies; ++b) cache.addOverlappingPair(&a, b);
  for (auto& a : proxies)
    for (auto* b = &a + 1; b != proxies.data() + kProxies; ++b) cache.removeOverlappingPair(&a, b, dispatcher);
}

struct PhysicsWorld::Impl {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  ReservedSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  btEmptyShape emptyShape;  // for bodies without colliders: they still fly, and never pair
  btSphereShape probeShape{1.0f};
  btCollisionObject probe;  // the overlap sphere; never added to the world
  // Kept between overlap queries: Bullet's own box query grows a fresh stack on every call.
  btAlignedObjectArray<const btDbvtNode*> queryStack;
  std::vector<btCollisionObject*> candidates;
};

// Closest hit on the masked layers, resolving a body's hit to the collider that was hit.
struct PhysicsWorld::RayCallback : btCollisionWorld::RayResultCallback {
  const PhysicsWorld* world;
  uint32_t mask;
  bool triggers;
  Collider* collider = nullptr;
  btVector3 normal{0, 1, 0};

  RayCallback(const PhysicsWorld* w, uint32_t m, bool t) : world(w), mask(m), triggers(t) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return static_cast<const btCollisionObject*>(proxy->m_clientObject)->getUserIndex() != kPhysicsNone;
  }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    // A compound's child index arrives as the triangle index.
    int part = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    Collider* c = world->ColliderAt(r.m_collisionObject, part);
    if (!c || !OnLayers(c, mask) || (c->isTrigger() && !triggers)) return m_closestHitFraction;
    m_closestHitFraction = r.m_hitFraction;
    m_collisionObject = r.m_collisionObject;
    collider = c;
    normal = normalInWorldSpace ? r.m_hitNormalLocal
                                : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    return r.m_hitFraction;
  }
};

// Every collider the probe sphere touches, each once.
struct PhysicsWorld::OverlapCallback : btCollisionWorld::ContactResultCallback {
  const PhysicsWorld* world;
  const btCollisionObject* probe;
  uint32_t mask;
  std::vector<Collider*>& results;

  OverlapCallback(const PhysicsWorld* w, const btCollisionObject* p, uint32_t m, std::vector<Collider*>& out)
      : world(w), probe(p), mask(m), results(out) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return static_cast<const btCollisionObject*>(proxy->m_clientObject)->getUserIndex() != kPhysicsNone;
  }

  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                           const btCollisionObjectWrapper* w1, int, int index1) override {
    if (cp.getDistance() > 0.0f) return 0;
    bool probeFirst = w0->getCollisionObject() == probe;
    const btCollisionObject* other = probeFirst ? w1->getCollisionObject() : w0->getCollisionObject();
    Collider* c = world->ColliderAt(other, probeFirst ? index1 : index0);
    if (c && OnLayers(c, mask) && std::find(results.begin(), results.end(), c) == results.end()) results.push_back(c);
    return 0;
  }
};

PhysicsWorld::PhysicsWorld() : bt_(std::make_unique<Impl>()), previous_(g_physics) {
  g_physics = this;
  Physics::gravity = kDefaultGravity;
  appliedGravity_ = kDefaultGravity;
  bt_->world.setGravity(ToBt(kDefaultGravity));
  // Bounds of sleeping objects stay put; whatever game code moves is updated where it is moved.
  bt_->world.setForceUpdateAllAabbs(false);
  // Each time something comes to rest it moves into the broadphase's tree of still objects,
  // and Bullet would then re-balance a percentage of that whole tree (thousands of parked
  // copies) every step; one node a step keeps a tree that hardly changes in shape.
  bt_->broadphase.m_fupdates = 0;
  // Parked bodies leave and rejoin all match long: Bullet's object lists keep their room.
  bt_->world.getCollisionObjectArray().reserve(static_cast<int>(kReservedColliders));
  bt_->world.getNonStaticRigidBodies().reserve(static_cast<int>(kReservedBodies));
  bt_->world.getSimulationIslandManager()->getUnionFind().allocate(static_cast<int>(kReservedColliders));
  // Two tree nodes an object (its leaf and a branch), made and given back once: the pool then
  // holds them when parked copies rejoin in numbers the match has not reached before. Given
  // back last first, the pool hands them out again in the order it would have.
  {
    std::vector<void*> nodes(2 * kReservedColliders);
    for (void*& n : nodes) n = btAlignedAlloc(sizeof(btDbvtNode), 16);
    for (auto n = nodes.rbegin(); n != nodes.rend(); ++n) btAlignedFree(*n);
  }
  ReservePairs(*bt_->broadphase.getOverlappingPairCache(), &bt_->dispatcher);
  bt_->probe.setCollisionShape(&bt_->probeShape);
  colliders_.reserve(kReservedColliders);
  bt_->candidates.reserve(kReservedColliders);
  bodies_.reserve(kReservedBodies);
  parked_.reserve(kReservedBodies);
  pairs_.reserve(kReservedPairs);
  ignored_.reserve(kReservedPairs);
  previousPairs_.reserve(kReservedPairs);
  entries_.reserve(kReservedEntries);
  // Components enabled before this world was made join it now.
  if (World::HasCurrent()) {
    for (Behaviour* b : World::Current().behaviours()) {
      if (!b->isActiveAndEnabled()) continue;
      if (auto* rb = dynamic_cast<Rigidbody*>(b); rb && !rb->world_) Add(rb);
      if (auto* c = dynamic_cast<Collider*>(b); c && !c->world_) Add(c);
    }
  }
}

PhysicsWorld::~PhysicsWorld() {
  while (!colliders_.empty()) Remove(colliders_.back());
  while (!bodies_.empty()) Remove(bodies_.back());
  while (!parked_.empty()) Remove(parked_.back());
  if (g_physics == this) g_physics = previous_;
}

PhysicsWorld* PhysicsWorld::Current() { return g_physics; }

int PhysicsWorld::bulletObjectCount() const { return bt_->world.getNumCollisionObjects(); }

// ---- Membership -------------------------------------------------------------------------

void PhysicsWorld::Add(Collider* c) {
  c->world_ = this;
  c->slot_ = colliders_.size();
  colliders_.push_back(c);
  c->serial_ = nextSerial_++;
  if (nextSerial_ == 0) nextSerial_ = 1;
  c->body_ = nullptr;
  c->part_ = -1;
  c->needsResolve_ = true;
  c->dirty_ = true;
}

void PhysicsWorld::Remove(Collider* c) {
  if (c->body_)
    Detach(c);
  else
    DropObject(c);
  Collider* last = colliders_.back();
  colliders_[c->slot_] = last;
  last->slot_ = c->slot_;
  colliders_.pop_back();
  c->world_ = nullptr;
  c->needsResolve_ = false;
}

void PhysicsWorld::Forget(const Collider* c) {
  ignored_.erase(std::remove_if(ignored_.begin(), ignored_.end(),
                                [c](const IgnoredPair& p) { return p.a == c || p.b == c; }),
                 ignored_.end());
}

void PhysicsWorld::Add(Rigidbody* b) {
  b->world_ = this;
  b->slot_ = bodies_.size();
  bodies_.push_back(b);
  b->inBulletWorld_ = false;
  b->dirty_ = true;
  resolveAll_ = true;  // colliders below it may now move with it
}

void PhysicsWorld::Remove(Rigidbody* b) {
  Reshape(b);
  // Its colliders turn static, or join a body further up.
  for (Collider* c : b->attached_) {
    c->body_ = nullptr;
    c->part_ = -1;
    c->needsResolve_ = true;
    c->dirty_ = true;
  }
  b->attached_.clear();
  if (b->inBulletWorld_) {
    bt_->world.removeRigidBody(b->body_.get());
    b->inBulletWorld_ = false;
  }
  b->body_->setCollisionShape(nullptr);  // the empty shape is this world's
  ClearIgnores(b->body_.get());
  Rigidbody* last = bodies_.back();
  bodies_[b->slot_] = last;
  last->slot_ = b->slot_;
  bodies_.pop_back();
  b->world_ = nullptr;
  resolveAll_ = true;
}

void PhysicsWorld::Reshape(Rigidbody* b) {
  if (b->parked_) Unpark(b);
  // The body stays in Bullet (taking it out and putting it back costs allocations), with no
  // shape until it is rebuilt before the next step or query: nothing in Bullet may keep
  // pointing at a collider's shape, as the collider may die next.
  b->body_->setCollisionShape(&bt_->emptyShape);
  if (b->compound_)
    while (b->compound_->getNumChildShapes() > 0) b->compound_->removeChildShapeByIndex(b->compound_->getNumChildShapes() - 1);
  for (Collider* c : b->attached_) {
    DropObject(c);
    c->part_ = -1;
  }
  b->parts_.clear();
  b->hasFollowers_ = false;
  b->dirty_ = true;
}

void PhysicsWorld::Unbuild(Collider* c) {
  if (c->body_)
    Reshape(c->body_);
  else
    DropObject(c);
  c->dirty_ = true;
}

void PhysicsWorld::Refind(btCollisionObject* obj) {
  // Pairs the object anew where it stands, as if it had just arrived there.
  btVector3 lo, hi;
  obj->getCollisionShape()->getAabb(obj->getWorldTransform(), lo, hi);
  btVector3 slop(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
  bt_->broadphase.setAabbForceUpdate(obj->getBroadphaseHandle(), lo - slop, hi + slop, &bt_->dispatcher);
}

// ---- Keeping Bullet in step with the scene ----------------------------------------------

void PhysicsWorld::Sync() {
  if (Physics::gravity != appliedGravity_) {
    appliedGravity_ = Physics::gravity;
    bt_->world.setGravity(ToBt(appliedGravity_));
    for (Rigidbody* b : bodies_) b->ApplyGravity();
    for (Rigidbody* b : parked_) b->ApplyGravity();
  }
  for (Collider* c : colliders_)
    if (resolveAll_ || c->needsResolve_) Resolve(c);
  resolveAll_ = false;
  for (Collider* c : colliders_) {
    if (c->body_) {
      if (c->dirty_) Reshape(c->body_);
    } else if (c->dirty_) {
      BuildStatic(c);
    } else if (c->object_) {
      PushStatic(c);
    }
  }
  // By index: a collider moving to a parked body brings that body back onto this list.
  for (size_t i = 0; i < bodies_.size(); ++i) {
    Rigidbody* b = bodies_[i];
    if (b->dirty_)
      Rebuild(b);
    else
      PushBody(b);
    PushFollowers(b);
  }
  if (leftOut_) ParkLeftOut();
}

void PhysicsWorld::Park(Rigidbody* b) {
  b->parked_ = true;
  b->slot_ = parked_.size();
  parked_.push_back(b);
}

void PhysicsWorld::Unpark(Rigidbody* b) {
  Rigidbody* last = parked_.back();
  parked_[b->slot_] = last;
  last->slot_ = b->slot_;
  parked_.pop_back();
  b->parked_ = false;
  b->slot_ = bodies_.size();
  bodies_.push_back(b);
  // Moves made while it was out were placements: a sweep starts from where it is now.
  const Transform& t = b->transform();
  b->body_->setInterpolationWorldTransform(ToBt(t.position(), t.rotation()));
  b->sweepPending_ = false;
}

void PhysicsWorld::ParkLeftOut() {
  leftOut_ = false;
  // Rebuilt and still out of Bullet; the rest keep their order.
  size_t kept = 0;
  for (Rigidbody* b : bodies_) {
    if (!b->inBulletWorld_ && !b->dirty_) {
      Park(b);
      continue;
    }
    b->slot_ = kept;
    bodies_[kept++] = b;
  }
  bodies_.resize(kept);
}

Rigidbody* PhysicsWorld::FindBody(const Collider* c) const {
  if (!c->canMove()) return nullptr;
  for (const Transform* t = &c->transform(); t; t = t->parent()) {
    Rigidbody* rb = t->gameObject()->GetComponent<Rigidbody>();
    if (rb && rb->world_ == this) return rb;
  }
  return nullptr;
}

void PhysicsWorld::Resolve(Collider* c) {
  c->needsResolve_ = false;
  Rigidbody* want = FindBody(c);
  if (want == c->body_) return;
  if (c->body_)
    Detach(c);
  else
    DropObject(c);
  c->dirty_ = true;
  if (want) {
    c->body_ = want;
    want->attached_.push_back(c);
    Reshape(want);
  }
}

void PhysicsWorld::Detach(Collider* c) {
  Rigidbody* b = c->body_;
  Reshape(b);
  b->attached_.erase(std::find(b->attached_.begin(), b->attached_.end(), c));
  c->body_ = nullptr;
  c->part_ = -1;
}

bool PhysicsWorld::EnsureShape(Collider* c, bool forBody) {
  Vector3 scale = c->transform().lossyScale();
  if (!c->shapeStale_ && scale == c->builtScale_ && forBody == c->builtForBody_) return c->shape_ != nullptr;
  c->shape_.reset();
  c->shape_ = c->BuildShape(scale, forBody, c->offset_);
  c->shapeStale_ = false;
  c->builtScale_ = scale;
  c->builtForBody_ = forBody;
  return c->shape_ != nullptr;
}

void PhysicsWorld::BuildStatic(Collider* c) {
  DropObject(c);
  c->dirty_ = false;
  if (!EnsureShape(c, false)) return;
  auto obj = std::make_unique<btCollisionObject>();
  obj->setCollisionShape(c->shape_.get());
  obj->setUserPointer(c);
  obj->setUserIndex(kPhysicsCollider);
  int flags = btCollisionObject::CF_STATIC_OBJECT;
  if (c->isTrigger_) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  obj->setCollisionFlags(flags);
  const Transform& t = c->transform();
  obj->setWorldTransform(ToBt(t.position() + t.rotation() * c->offset_, t.rotation()));
  bt_->world.addCollisionObject(obj.get(), kStaticGroup, kMovingGroups);
  c->object_ = std::move(obj);
  c->syncedVersion_ = t.version();
  ApplyIgnores(c);
}

void PhysicsWorld::BuildFollower(Collider* c) {
  auto obj = std::make_unique<btCollisionObject>();
  obj->setCollisionShape(c->shape_.get());
  obj->setUserPointer(c);
  obj->setUserIndex(kPhysicsCollider);
  obj->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
  obj->forceActivationState(DISABLE_DEACTIVATION);
  obj->setWorldTransform(c->body_->body_->getWorldTransform() * ToBt(c->localPosition_, c->localRotation_));
  bt_->world.addCollisionObject(obj.get(), kKinematicGroup, kEveryGroup);
  c->object_ = std::move(obj);
}

void PhysicsWorld::DropObject(Collider* c) {
  if (!c->object_) return;
  ClearIgnores(c->object_.get());
  bt_->world.removeCollisionObject(c->object_.get());
  c->object_.reset();
}

void PhysicsWorld::Rebuild(Rigidbody* b) {
  Reshape(b);
  b->dirty_ = false;
  btRigidBody* body = b->body_.get();
  ClearIgnores(body);
  const Transform& t = b->transform();
  btTransform pose = ToBt(t.position(), t.rotation());
  body->setWorldTransform(pose);
  if (!(b->kinematic_ && b->sweepPending_)) body->setInterpolationWorldTransform(pose);
  b->sweepPending_ = false;
  b->syncedVersion_ = t.version();

  // Solid colliders make up the body and triggers ride along on their own; a body of
  // triggers only is itself a trigger.
  bool anySolid = false, anyShape = false;
  for (Collider* c : b->attached_) {
    c->dirty_ = false;
    bool hasShape = EnsureShape(c, true);
    UpdateLocalPose(c);
    if (!hasShape) continue;
    anyShape = true;
    anySolid = anySolid || !c->isTrigger_;
  }
  b->triggerBody_ = anyShape && !anySolid;
  for (Collider* c : b->attached_) {
    if (!c->shape_) continue;
    if (anySolid && c->isTrigger_) {
      BuildFollower(c);
      b->hasFollowers_ = true;
      continue;
    }
    c->part_ = static_cast<int>(b->parts_.size());
    b->parts_.push_back(c);
  }

  btCollisionShape* shape = &bt_->emptyShape;
  if (b->parts_.size() == 1 && b->parts_[0]->localPosition_ == Vec3::zero &&
      std::fabs(b->parts_[0]->localRotation_.w) > 1.0f - 1e-6f) {
    shape = b->parts_[0]->shape_.get();
  } else if (!b->parts_.empty()) {
    if (!b->compound_) b->compound_ = std::make_unique<btCompoundShape>(false, static_cast<int>(b->parts_.size()));
    for (Collider* c : b->parts_) b->compound_->addChildShape(ToBt(c->localPosition_, c->localRotation_), c->shape_.get());
    shape = b->compound_.get();
  }
  body->setCollisionShape(shape);

  if (b->kinematic_ && b->parts_.empty()) {
    // Nothing moves it and it touches nothing: out of Bullet, and parked once this Sync ends.
    if (b->inBulletWorld_) {
      bt_->world.removeRigidBody(body);
      b->inBulletWorld_ = false;
    }
    body->setLinearVelocity(btVector3(0, 0, 0));
    body->setAngularVelocity(btVector3(0, 0, 0));
    leftOut_ = true;
    return;
  }

  // A dynamic body without colliders still flies but pairs with nothing.
  int group = b->parts_.empty() ? 0 : b->kinematic_ ? kKinematicGroup : kDynamicGroup;
  int mask = b->parts_.empty() ? 0 : kEveryGroup;
  if (!b->inBulletWorld_) {
    // Bullet files a body by its kind when it is added, and one added kinematic is never
    // moved again once made dynamic: every body goes in dynamic and is switched after.
    bool kinematic = b->kinematic_;
    b->kinematic_ = false;
    b->ApplyKind();
    bt_->world.addRigidBody(body, group, mask);
    b->kinematic_ = kinematic;
    b->inBulletWorld_ = true;
    b->ApplyKind();
  } else {
    b->ApplyKind();
    btBroadphaseProxy* proxy = body->getBroadphaseHandle();
    bool wasPaired = proxy->m_collisionFilterMask != 0;
    proxy->m_collisionFilterGroup = group;
    proxy->m_collisionFilterMask = mask;
    btOverlappingPairCache* pairs = bt_->broadphase.getOverlappingPairCache();
    if (mask == 0) {
      if (wasPaired) pairs->removeOverlappingPairsContainingProxy(proxy, &bt_->dispatcher);
    } else {
      // The pairs' contact handlers were chosen for the old shapes.
      if (wasPaired) pairs->cleanProxyFromPairs(proxy, &bt_->dispatcher);
      Refind(body);
    }
  }
  for (Collider* c : b->attached_) ApplyIgnores(c);
}

void PhysicsWorld::UpdateLocalPose(Collider* c) {
  const Transform& top = c->body_->transform();
  const Transform& t = c->transform();
  Quaternion inverse = Quat::Inverse(top.rotation());
  Quaternion rotation = t.rotation();
  c->localPosition_ = inverse * (t.position() + rotation * c->offset_ - top.position());
  c->localRotation_ = glm::normalize(inverse * rotation);
  c->syncedVersion_ = VersionBelow(t, top);
}

void PhysicsWorld::PushStatic(Collider* c) {
  const Transform& t = c->transform();
  uint64_t v = t.version();
  if (v == c->syncedVersion_) return;
  // Moved, maybe under a body.
  Resolve(c);
  if (c->body_) {
    Rebuild(c->body_);
    return;
  }
  if (t.lossyScale() != c->builtScale_) {
    BuildStatic(c);
    return;
  }
  c->syncedVersion_ = v;
  c->object_->setWorldTransform(ToBt(t.position() + t.rotation() * c->offset_, t.rotation()));
  bt_->world.updateSingleAabb(c->object_.get());
}

void PhysicsWorld::PushBody(Rigidbody* b) {
  const Transform& t = b->transform();
  // A collider below the body that moved, was scaled or was re-parented relative to it
  // changes the shape.
  for (size_t i = 0; i < b->attached_.size(); ++i) {
    Collider* c = b->attached_[i];
    if (c->gameObject() == b->gameObject() || c->syncedVersion_ == VersionBelow(c->transform(), t)) continue;
    Resolve(c);
    if (c->body_ != b) {
      if (c->body_)
        Rebuild(c->body_);
      else
        BuildStatic(c);
    }
    Rebuild(b);
    return;
  }
  uint64_t v = t.version();
  if (v == b->syncedVersion_) return;
  for (Collider* c : b->attached_) {
    if (c->shape_ && c->transform().lossyScale() != c->builtScale_) {
      Rebuild(b);
      return;
    }
  }
  b->syncedVersion_ = v;
  btRigidBody* body = b->body_.get();
  btTransform pose = ToBt(t.position(), t.rotation());
  body->setWorldTransform(pose);
  // A kinematic body that was moved (not placed) keeps its old pose as the start of the
  // sweep, so Bullet gives it the velocity of the move.
  if (!(b->kinematic_ && b->sweepPending_)) body->setInterpolationWorldTransform(pose);
  b->sweepPending_ = false;
  body->activate(true);
  bt_->world.updateSingleAabb(body);
}

void PhysicsWorld::PushFollowers(Rigidbody* b) {
  if (!b->hasFollowers_) return;
  for (Collider* c : b->attached_) {
    if (!c->object_) continue;
    c->object_->setWorldTransform(b->body_->getWorldTransform() * ToBt(c->localPosition_, c->localRotation_));
    bt_->world.updateSingleAabb(c->object_.get());
  }
}

void PhysicsWorld::WriteBack() {
  for (Rigidbody* b : bodies_) {
    const btRigidBody* body = b->body_.get();
    if (!b->inBulletWorld_ || b->kinematic_ || body->getActivationState() == ISLAND_SLEEPING) continue;
    const btTransform& pose = body->getWorldTransform();
    b->transform().SetPositionAndRotation(FromBt(pose.getOrigin()), FromBt(pose.getRotation()));
  }
  // After every write: a body under another moved with it, and that is not a move by game code.
  for (Rigidbody* b : bodies_) b->syncedVersion_ = b->transform().version();
}

// ---- The step and its callbacks ---------------------------------------------------------

void PhysicsWorld::PhysicsStep(float dt) {
  Sync();
  for (Rigidbody* b : bodies_) {
    b->preStepVelocity_ = b->velocity();
    // Compared by component: glm's != is an out-of-line call, and this runs for every body.
    const Vector3& spin = b->pendingAngularAcceleration_;
    if (spin.x != 0.0f || spin.y != 0.0f || spin.z != 0.0f) {
      b->body_->setAngularVelocity(b->body_->getAngularVelocity() + ToBt(b->pendingAngularAcceleration_ * dt));
      b->pendingAngularAcceleration_ = Vec3::zero;
    }
  }
  // One step of exactly dt: no substeps, no interpolation.
  bt_->world.stepSimulation(dt, 0, dt);
  WriteBack();
  CollectPairs();
  Dispatch();
}

Collider* PhysicsWorld::ColliderAt(const btCollisionObject* obj, int part) const {
  switch (obj->getUserIndex()) {
    case kPhysicsCollider:
      return static_cast<Collider*>(obj->getUserPointer());
    case kPhysicsBody: {
      const auto* b = static_cast<const Rigidbody*>(obj->getUserPointer());
      if (b->parts_.size() == 1) return b->parts_[0];
      if (part < 0 || part >= static_cast<int>(b->parts_.size())) return nullptr;
      return b->parts_[static_cast<size_t>(part)];
    }
    default:
      return nullptr;
  }
}

// A pair touches while Bullet keeps a contact point for it: from the step in which the
// shapes come within the contact margin (a small share of the smaller shape's size), which
// is also the step in which the solver first acts on them.
void PhysicsWorld::CollectPairs() {
  std::swap(pairs_, previousPairs_);
  pairs_.clear();
  btCollisionDispatcher& dispatcher = bt_->dispatcher;
  const int manifolds = dispatcher.getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    for (int j = 0; j < m->getNumContacts(); ++j) {
      const btManifoldPoint& pt = m->getContactPoint(j);
      Collider* a = ColliderAt(m->getBody0(), pt.m_index0);
      Collider* b = ColliderAt(m->getBody1(), pt.m_index1);
      if (!a || !b || a == b) continue;
      if (a->serial_ > b->serial_) std::swap(a, b);
      pairs_.push_back({PairKey(a->serial_, b->serial_), a, b, i});
    }
  }
  std::sort(pairs_.begin(), pairs_.end(), [](const Pair& x, const Pair& y) {
    return x.key < y.key || (x.key == y.key && x.manifold < y.manifold);
  });
  pairs_.erase(std::unique(pairs_.begin(), pairs_.end(), [](const Pair& x, const Pair& y) { return x.key == y.key; }),
               pairs_.end());
  // Both lists are sorted: a pair now touching that was not touching before is new.
  auto before = previousPairs_.begin();
  for (const Pair& p : pairs_) {
    while (before != previousPairs_.end() && before->key < p.key) ++before;
    if (before == previousPairs_.end() || before->key != p.key) AddEntry(p);
  }
}

void PhysicsWorld::AddEntry(const Pair& p) {
  bool trigger = p.a->isTrigger_ || p.b->isTrigger_;
  auto dynamic = [](const Collider* c) { return c->body_ && !c->body_->kinematic_; };
  if (!trigger && !dynamic(p.a) && !dynamic(p.b)) return;
  Entry e{p.a, p.b, trigger, Vec3::zero, Vec3::zero, {}, 0};
  if (p.a->body_) e.velocityA = p.a->body_->preStepVelocity_;
  if (p.b->body_) e.velocityB = p.b->body_->preStepVelocity_;
  const btPersistentManifold* m = bt_->dispatcher.getManifoldByIndexInternal(p.manifold);
  for (int j = 0; j < m->getNumContacts() && e.pointCount < Collision::kMaxContacts; ++j) {
    const btManifoldPoint& pt = m->getContactPoint(j);
    Collider* c0 = ColliderAt(m->getBody0(), pt.m_index0);
    Collider* c1 = ColliderAt(m->getBody1(), pt.m_index1);
    bool aFirst = c0 == p.a && c1 == p.b;
    if (!aFirst && !(c0 == p.b && c1 == p.a)) continue;
    ContactPoint& cp = e.points[static_cast<size_t>(e.pointCount++)];
    cp.point = FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
    // Bullet's normal points from body 1 towards body 0.
    cp.normal = FromBt(aFirst ? pt.m_normalWorldOnB : -pt.m_normalWorldOnB);
    cp.separation = pt.getDistance();
    cp.thisCollider = p.a;
    cp.otherCollider = p.b;
  }
  entries_.push_back(std::move(e));
}

void PhysicsWorld::Dispatch() {
  // Callbacks may disable, deactivate or destroy anything. Destroyed objects live until the
  // end of the frame, and an entry whose collider has left the world is dropped.
  for (size_t i = 0; i < entries_.size(); ++i) {
    const Entry& e = entries_[i];
    Collider* a = e.a.get();
    Collider* b = e.b.get();
    if (!a || !b || a->world_ != this || b->world_ != this) continue;
    Deliver(e, true);
    Deliver(e, false);
  }
  entries_.clear();
}

void PhysicsWorld::Deliver(const Entry& e, bool toA) {
  Collider* self = toA ? e.a.get() : e.b.get();
  Collider* other = toA ? e.b.get() : e.a.get();
  if (!self || !other) return;
  GameObject* receivers[2] = {self->gameObject(), nullptr};
  if (self->body_ && self->body_->gameObject() != receivers[0]) receivers[1] = self->body_->gameObject();

  Collision collision;
  if (!e.trigger) {
    collision.collider = other;
    collision.rigidbody = other->body_;
    collision.gameObject = other->gameObject();
    collision.relativeVelocity = toA ? e.velocityB - e.velocityA : e.velocityA - e.velocityB;
    collision.contactCount = e.pointCount;
    for (int i = 0; i < e.pointCount; ++i) {
      ContactPoint cp = e.points[static_cast<size_t>(i)];
      if (!toA) {
        cp.normal = -cp.normal;
        std::swap(cp.thisCollider, cp.otherCollider);
      }
      collision.contacts[static_cast<size_t>(i)] = cp;
    }
  }
  for (GameObject* go : receivers) {
    if (!go) continue;
    // Indexed, and only those present now: a callback may add components.
    const size_t n = go->components().size();
    for (size_t i = 0; i < n; ++i) {
      Behaviour* bh = go->components()[i].get();
      if (!Receives(bh)) continue;
      if (e.trigger)
        bh->OnTriggerEnter(*other);
      else
        bh->OnCollisionEnter(collision);
    }
  }
}

// ---- Queries ----------------------------------------------------------------------------

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, RaycastHit& hit,
                           uint32_t layerMask, bool hitTriggers) {
  float length = Vec3::Magnitude(direction);
  if (!(length > 0.0f) || !(maxDistance > 0.0f)) return false;
  Sync();
  Vector3 dir = direction / length;
  float reach = std::min(maxDistance, Physics::kMaxRayDistance);
  btVector3 from = ToBt(origin);
  btVector3 to = ToBt(origin + dir * reach);
  RayCallback cb(this, layerMask, hitTriggers);
  cb.m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;  // exact on round shapes
  bt_->world.rayTest(from, to, cb);
  if (!cb.collider) return false;
  hit.collider = cb.collider;
  hit.rigidbody = cb.collider->body_;
  hit.distance = cb.m_closestHitFraction * reach;
  hit.point = origin + dir * hit.distance;
  hit.normal = Vec3::Normalized(FromBt(cb.normal));
  return true;
}

void PhysicsWorld::OverlapSphere(const Vector3& centre, float radius, std::vector<Collider*>& results,
                                 uint32_t layerMask) {
  results.clear();
  if (!(radius > 0.0f)) return;
  Sync();
  bt_->probeShape.setUnscaledRadius(radius);
  bt_->probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(centre)));

  // The broad phase's two trees (moving and static) give the objects whose boxes meet the
  // sphere's; the narrow phase then keeps those the sphere really touches.
  struct Leaves : btDbvt::ICollide {
    std::vector<btCollisionObject*>& out;
    explicit Leaves(std::vector<btCollisionObject*>& o) : out(o) {}
    void Process(const btDbvtNode* leaf) override {
      auto* proxy = static_cast<btBroadphaseProxy*>(leaf->data);
      out.push_back(static_cast<btCollisionObject*>(proxy->m_clientObject));
    }
  };
  bt_->candidates.clear();
  Leaves leaves(bt_->candidates);
  const btVector3 r(radius, radius, radius);
  const btDbvtVolume box = btDbvtVolume::FromMM(ToBt(centre) - r, ToBt(centre) + r);
  for (btDbvt& tree : bt_->broadphase.m_sets)
    if (tree.m_root) tree.collideTVNoStackAlloc(tree.m_root, box, bt_->queryStack, leaves);

  OverlapCallback cb(this, &bt_->probe, layerMask, results);
  for (btCollisionObject* obj : bt_->candidates)
    if (obj->getUserIndex() != kPhysicsNone) bt_->world.contactPairTest(&bt_->probe, obj, cb);
}

// ---- Ignored pairs ----------------------------------------------------------------------

void PhysicsWorld::IgnoreCollision(Collider* a, Collider* b, bool ignore) {
  assert(a && b && "IgnoreCollision needs two colliders");
  if (!a || !b || a == b) return;
  auto it = std::find_if(ignored_.begin(), ignored_.end(), [a, b](const IgnoredPair& p) {
    return (p.a == a && p.b == b) || (p.a == b && p.b == a);
  });
  if (ignore && it == ignored_.end()) ignored_.push_back({a, b});
  if (!ignore && it != ignored_.end()) ignored_.erase(it);
  btCollisionObject* x = BulletObjectOf(a);
  btCollisionObject* y = BulletObjectOf(b);
  if (!x || !y || x == y) return;
  if (!ignore) {
    // Another ignored pair may still hold between the same two Bullet objects.
    for (const IgnoredPair& p : ignored_) {
      btCollisionObject* px = BulletObjectOf(p.a);
      btCollisionObject* py = BulletObjectOf(p.b);
      if ((px == x && py == y) || (px == y && py == x)) return;
    }
  }
  SetIgnored(x, y, ignore);
}

bool PhysicsWorld::IsIgnored(const Collider* a, const Collider* b) const {
  return std::any_of(ignored_.begin(), ignored_.end(), [a, b](const IgnoredPair& p) {
    return (p.a == a && p.b == b) || (p.a == b && p.b == a);
  });
}

btCollisionObject* PhysicsWorld::BulletObjectOf(const Collider* c) const {
  if (c->world_ != this) return nullptr;
  if (c->object_) return c->object_.get();
  if (c->body_ && c->part_ >= 0 && c->body_->inBulletWorld_) return c->body_->body_.get();
  return nullptr;
}

void PhysicsWorld::ApplyIgnores(const Collider* c) {
  btCollisionObject* x = BulletObjectOf(c);
  if (!x) return;
  for (const IgnoredPair& p : ignored_) {
    if (p.a != c && p.b != c) continue;
    btCollisionObject* y = BulletObjectOf(p.a == c ? p.b : p.a);
    if (y && y != x) SetIgnored(x, y, true);
  }
}

void PhysicsWorld::ClearIgnores(btCollisionObject* obj) {
  while (obj->getNumObjectsWithoutCollision() > 0) {
    auto* other = const_cast<btCollisionObject*>(obj->getObjectWithoutCollision(0));
    other->setIgnoreCollisionCheck(obj, false);
    obj->setIgnoreCollisionCheck(other, false);
  }
}

void PhysicsWorld::SetIgnored(btCollisionObject* x, btCollisionObject* y, bool ignore) {
  if (ignore == Lists(x, y)) return;
  // Both sides list each other, so either can be cleared when it leaves.
  x->setIgnoreCollisionCheck(y, ignore);
  y->setIgnoreCollisionCheck(x, ignore);
  if (ignore && x->getBroadphaseHandle() && y->getBroadphaseHandle()) {
    // Drop the pair's contact cache too, or its last points would linger.
    bt_->broadphase.getOverlappingPairCache()->removeOverlappingPair(x->getBroadphaseHandle(), y->getBroadphaseHandle(),
                                                                     &bt_->dispatcher);
  }
}
