// Easing shapes, value types and the transform helpers, including the rotation shake.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/math/Random.h"
#include "platform/tween/TweenManager.h"
#include "platform/tween/Tweens.h"

namespace {
// Runs tweens through an engine with a TweenManager and checks the values they write, midway and
// at the end. With frames of 1/60 s, 30 frames reach the middle of a one-second tween and 60 its
// end. Midway values are compared with a tolerance but final ones exactly, because a tween must
// finish on the end value it was given and not on what its curve computes. The fixture adds the
// manager before a test makes its first tween.
constexpr float kFrame = 1.0f / 60.0f;

class TweensTest : public ::testing::Test {
 protected:
  Engine engine;
  TweenManager* manager = engine.AddSystem(std::make_unique<TweenManager>());
  GameObject* go = GameObject::Create("animated");
  Transform* t = &go->transform();

  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Step(kFrame);
  }
};

TEST_F(TweensTest, EasingShapeAtTheMidpointAndExactEnd) {
  struct Case {
    Ease ease;
    float mid;  // fraction of the way at half the duration
  };
  // Half the time squared gives 0.25 for InQuad, and 1 - 0.25 = 0.75 for OutQuad; the one-sided
  // sine curves give 1 - cos 45° = 0.2929 and sin 45° = 0.7071.
  const Case cases[] = {{Ease::Linear, 0.5f},  {Ease::InQuad, 0.25f},    {Ease::OutQuad, 0.75f},
                        {Ease::InOutQuad, 0.5f}, {Ease::InSine, 0.2929f}, {Ease::OutSine, 0.7071f},
                        {Ease::InOutSine, 0.5f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.ease));
    float x = 20;  // 20 -> 0.35: the curves' own value at the end is off by 4e-7
    Tweens::To(go, [&] { return x; }, [&](float v) { x = v; }, 0.35f, 1.0f, c.ease);
    Frames(30);
    EXPECT_NEAR((x - 20) / (0.35f - 20), c.mid, 1e-4f);
    // x is a local of this pass that the tween writes by reference, so the tween has to finish
    // before the pass ends.
    Frames(30);
    EXPECT_EQ(x, 0.35f);
  }
}

TEST_F(TweensTest, DefaultEasingIsOutQuad) {
  float x = 0;
  Tweens::To(go, [&] { return x; }, [&](float v) { x = v; }, 1.0f, 1.0f);
  Frames(30);
  EXPECT_NEAR(x, 0.75f, 1e-4f);
}

TEST_F(TweensTest, VectorsAndColoursEaseEveryComponent) {
  Vector2 v2{0, 0};
  Vector3 v3{0, 0, 0};
  Color c = Color::Black();
  const Vector2 end2{2, -4};
  const Vector3 end3{0.3f, -8, 20};
  // The green of 1.1 shows that components are not clamped to 1: halfway it must be 0.55, and at
  // the end 1.1.
  const Color endC{0.3f, 1.1f, 0.5f, 0};
  Tweens::To(go, [&] { return v2; }, [&](Vector2 v) { v2 = v; }, end2, 1.0f);
  Tweens::To(go, [&] { return v3; }, [&](Vector3 v) { v3 = v; }, end3, 1.0f);
  Tweens::To(go, [&] { return c; }, [&](Color v) { c = v; }, endC, 1.0f, Ease::Linear);
  Frames(30);
  EXPECT_NEAR(v2.x, 1.5f, 1e-4f);
  EXPECT_NEAR(v2.y, -3.0f, 1e-4f);
  EXPECT_NEAR(v3.z, 15.0f, 1e-3f);
  EXPECT_NEAR(c.g, 0.55f, 1e-4f);
  EXPECT_NEAR(c.a, 0.5f, 1e-4f);
  Frames(30);
  EXPECT_EQ(v2.x, end2.x);
  EXPECT_EQ(v2.y, end2.y);
  EXPECT_EQ(v3.x, end3.x);
  EXPECT_EQ(v3.y, end3.y);
  EXPECT_EQ(v3.z, end3.z);
  EXPECT_EQ(c.r, endC.r);
  EXPECT_EQ(c.g, endC.g);
  EXPECT_EQ(c.b, endC.b);
  EXPECT_EQ(c.a, endC.a);
}

TEST_F(TweensTest, AxisHelpersRunSideBySide) {
  t->SetLocalPosition({1, 2, 3});
  t->SetLocalScale({1, 1, 1});
  Tweens::LocalMoveX(t, 10, 0.5f);
  // This move ends at frame 15 while the one along x runs on to frame 30, so y stays at -10 only
  // if the x move leaves the other axes as it finds them.
  Tweens::LocalMoveY(t, -10, 0.25f);
  Tweens::LocalScaleX(t, 2, 0.5f);
  Tweens::LocalScaleY(t, 3, 0.5f);
  Tweens::LocalScaleZ(t, 4, 0.5f);
  Frames(30);
  const Vector3 p = t->localPosition();
  const Vector3 s = t->localScale();
  EXPECT_EQ(p.x, 10.0f);
  EXPECT_EQ(p.y, -10.0f);
  EXPECT_EQ(p.z, 3.0f);
  EXPECT_EQ(s.x, 2.0f);
  EXPECT_EQ(s.y, 3.0f);
  EXPECT_EQ(s.z, 4.0f);
}

TEST_F(TweensTest, WholeVectorAndRotationHelpers) {
  t->SetLocalRotation(Quat::identity);
  const Quaternion end = Quat::Euler(0, 90, 0);
  Tweens::LocalMove(t, {4, 5, 6}, 0.5f);
  Tweens::LocalScale(t, {2, 2, 2}, 0.5f);
  Tweens::LocalRotate(t, end, 1.0f, Ease::Linear);
  Frames(30);
  EXPECT_NEAR(Quat::Angle(Quat::identity, t->localRotation()), 45.0f, 0.05f);
  EXPECT_TRUE(t->localPosition() == Vector3(4, 5, 6));
  EXPECT_TRUE(t->localScale() == Vector3(2, 2, 2));
  Frames(30);
  Transform& reference = GameObject::Create("reference")->transform();
  reference.SetLocalRotation(end);  // the transform normalises what it is given
  const Quaternion q = t->localRotation();
  const Quaternion r = reference.localRotation();
  EXPECT_EQ(q.w, r.w);
  EXPECT_EQ(q.x, r.x);
  EXPECT_EQ(q.y, r.y);
  EXPECT_EQ(q.z, r.z);
}

TEST_F(TweensTest, ShakeSwingsAndReturnsToTheOriginalRotation) {
  t->SetLocalRotation(Quat::Euler(10, 20, 30));
  // Read back rather than taken from Quat::Euler, because the transform normalises what it is
  // given and the exact comparisons below need the stored value.
  const Quaternion original = t->localRotation();
  auto record = [&](uint32_t seed) {
    // Seeding comes before the shake is made, so two runs with one seed draw the same random
    // numbers and their angles can be compared for equality.
    Random::InitState(seed);
    t->SetLocalRotation(original);
    int done = 0;
    Tweens::ShakeRotation(t, 0.3f, Vector3(90), 10, 90).OnComplete([&] { ++done; });
    std::vector<float> angles;
    // 18 frames of 1/60 s make up the full 0.3 s, so the last angle is taken once the shake has
    // ended.
    for (int i = 0; i < 18; ++i) {
      Frames(1);
      angles.push_back(Quat::Angle(original, t->localRotation()));
    }
    EXPECT_EQ(done, 1);
    const Quaternion q = t->localRotation();
    EXPECT_EQ(q.w, original.w);
    EXPECT_EQ(q.x, original.x);
    EXPECT_EQ(q.y, original.y);
    EXPECT_EQ(q.z, original.z);
    return angles;
  };
  const std::vector<float> first = record(7);
  float widest = 0;
  for (float a : first) widest = std::max(widest, a);
  EXPECT_GT(widest, 20.0f);
  EXPECT_LE(widest, 160.0f);  // at most 90 degrees on each axis
  EXPECT_EQ(record(7), first);  // a seeded run repeats its shake
}

TEST_F(TweensTest, ShakeOfADestroyedObjectLeavesItAlone) {
  Tweens::ShakeRotation(t, 1.0f, Vector3(30), 10, 90);
  Frames(5);
  Destroy(go);
  Frames(60);
  // t points into the destroyed object, so only the manager is asked here.
  EXPECT_EQ(manager->activeCount(), 0u);
}
}  // namespace
