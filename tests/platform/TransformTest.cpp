// World poses stay right through the transform's cache: moves above, re-parenting, deep chains.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace {
void ExpectVec(const Vector3& got, const Vector3& want) {
  EXPECT_NEAR(got.x, want.x, 1e-4f);
  EXPECT_NEAR(got.y, want.y, 1e-4f);
  EXPECT_NEAR(got.z, want.z, 1e-4f);
}
}  // namespace

TEST(TransformTest, CachedWorldPoseFollowsEveryChangeAboveIt) {
  Engine engine;
  Transform& a = GameObject::Create("a")->transform();
  Transform& b = GameObject::Create("b", &a)->transform();
  Transform& c = GameObject::Create("c", &b)->transform();
  b.SetLocalPosition({0, 0, 10});
  c.SetLocalPosition({1, 0, 0});
  ExpectVec(c.position(), {1, 0, 10});  // read once: every level is cached now

  a.SetLocalRotation(Quat::Euler({0, 90, 0}));  // turning the root swings the chain
  ExpectVec(c.position(), {10, 0, -1});
  ExpectVec(c.forward(), {1, 0, 0});
  b.SetLocalScale({2, 2, 2});  // a change in the middle reaches below it only
  ExpectVec(c.position(), {10, 0, -2});
  ExpectVec(b.position(), {10, 0, 0});
  ExpectVec(c.TransformPoint({0, 0, 1}), {12, 0, -2});

  Transform& d = GameObject::Create("d")->transform();
  d.SetLocalPosition({0, 5, 0});
  c.SetParent(&d, false);  // the old chain no longer counts
  ExpectVec(c.position(), {1, 5, 0});
  a.SetLocalPosition({100, 0, 0});
  ExpectVec(c.position(), {1, 5, 0});
  d.SetLocalRotation(Quat::Euler({0, 180, 0}));
  ExpectVec(c.position(), {-1, 5, 0});
  c.SetParent(&b, true);  // and back, keeping where it stands
  ExpectVec(c.position(), {-1, 5, 0});
  a.SetLocalPosition({0, 0, 0});
  ExpectVec(c.position(), {-101, 5, 0});
}
