// The maths conventions the game relies on, pinned by numbers.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "platform/core/Event.h"
#include "platform/math/Maths.h"
#include "platform/math/Random.h"

namespace {
// Pins the numbers that the maths, random and event code must give, using hand-computed cases
// where a changed convention gives a different result. ExpectVec compares component by component
// with its own tolerance instead of Vector3's ==, which is approximate and under test here itself.
// The random tests call InitState before drawing, because the generator's state is shared and
// outlives a test. The event test changes the subscriptions from inside a handler and reads the
// effect from the order of the logged calls.
void ExpectVec(const Vector3& got, const Vector3& want, float tol = 1e-4f) {
  EXPECT_NEAR(got.x, want.x, tol);
  EXPECT_NEAR(got.y, want.y, tol);
  EXPECT_NEAR(got.z, want.z, tol);
}

TEST(MathsTest, EulerRotationsTurnTheAxesTheGameExpects) {
  struct Case {
    Vector3 euler, input, output;
  };
  // The two-angle cases fix the order. With {90, 90, 0}, pitch takes forward to -Y and yaw leaves
  // it there; yaw first would give +X, which pitch about X would not change.
  const Case cases[] = {
      {{0, 90, 0}, {0, 0, 1}, {1, 0, 0}},   // positive yaw turns forward towards +X
      {{90, 0, 0}, {0, 0, 1}, {0, -1, 0}},  // positive pitch puts the nose down
      {{0, 0, 90}, {1, 0, 0}, {0, 1, 0}},   // positive roll lifts the right wing
      // Z, then X, then Y: roll the right vector up, then pitch leaves it, then yaw turns it.
      {{0, 90, 90}, {1, 0, 0}, {0, 1, 0}},
      {{90, 90, 0}, {0, 0, 1}, {0, -1, 0}},
      {{30, 0, 0}, {0, 0, 1}, {0, -0.5f, 0.8660254f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.euler.x << "," << c.euler.y << "," << c.euler.z);
    ExpectVec(Quat::Euler(c.euler) * c.input, c.output);
  }
}

TEST(MathsTest, EulerAnglesReadBackInZeroTo360) {
  struct Case {
    Vector3 in, out;
  };
  // A quaternion keeps neither the sign nor the number of turns, so -30 comes back as 330 and 360
  // as 0. A result of 359.9999 for the full turn would fail, because the comparison does not wrap.
  const Case cases[] = {
      {{30, 60, 10}, {30, 60, 10}}, {{-30, 0, 0}, {330, 0, 0}}, {{0, -90, 0}, {0, 270, 0}},
      {{0, 0, -45}, {0, 0, 315}},   {{0, 360, 0}, {0, 0, 0}},   {{10, 200, 350}, {10, 200, 350}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.in.x << "," << c.in.y << "," << c.in.z);
    ExpectVec(Quat::EulerAngles(Quat::Euler(c.in)), c.out, 2e-3f);
  }
}

TEST(MathsTest, LookRotationAndQuaternionBlends) {
  Quaternion look = Quat::LookRotation({1, 0, 0}, {0, 1, 0});
  EXPECT_NEAR(Quat::Angle(look, Quat::Euler(0, 90, 0)), 0.0f, 0.05f);
  // A direction of length 5 must give the same rotation as a unit one.
  ExpectVec(Quat::LookRotation({0, 0, 5}) * Vec3::forward, {0, 0, 1});
  ExpectVec(Quat::LookRotation({0, 1, 0}) * Vec3::forward, {0, 1, 0});  // parallel to up still works

  Quaternion a = Quat::identity, b = Quat::Euler(0, 90, 0);
  EXPECT_NEAR(Quat::Angle(Quat::Lerp(a, b, 2.0f), b), 0.0f, 0.05f) << "factor clamped";
  EXPECT_NEAR(Quat::Angle(Quat::Lerp(a, b, -1.0f), a), 0.0f, 0.05f);
  // The plain average of these two quaternions has length cos 22.5° = 0.924, so this holds only if
  // Lerp normalises its result.
  EXPECT_NEAR(glm::length(Quat::Lerp(a, b, 0.5f)), 1.0f, 1e-5f) << "normalised";
  EXPECT_NEAR(Quat::Angle(Quat::Slerp(a, b, 0.5f), Quat::Euler(0, 45, 0)), 0.0f, 0.05f);
  EXPECT_NEAR(Quat::Angle(Quat::Slerp(a, b, 3.0f), b), 0.0f, 0.05f);
  // The last argument is a limit in degrees, not a fraction: 30 of the 90 degrees are covered.
  EXPECT_NEAR(Quat::Angle(Quat::RotateTowards(a, b, 30.0f), Quat::Euler(0, 30, 0)), 0.0f, 0.05f);
}

TEST(MathsTest, VectorEqualityIsApproximate) {
  Vector3 v{1, 2, 3};
  // Near 1 a float resolves about 1.2e-7, so the sum really differs from v and an exact comparison
  // would fail here.
  EXPECT_TRUE(v == v + Vector3(1e-6f, 0, 0));
  EXPECT_FALSE(v == v + Vector3(1e-4f, 0, 0));
  EXPECT_TRUE(v != v + Vector3(0, 0, 1e-4f));
  // Dividing by the zero length would give NaN; the zero vector must come back instead.
  EXPECT_EQ(Vec3::Normalized(Vec3::zero), Vec3::zero);
  EXPECT_NEAR(Vec3::Angle({1, 0, 0}, {0, 1, 0}), 90.0f, 1e-4f);
  // The difference is signed and takes the short way round: 350 to 10 is +20 through 360, not
  // -340.
  EXPECT_NEAR(Mathf::DeltaAngle(350, 10), 20.0f, 1e-4f);
  EXPECT_NEAR(Mathf::DeltaAngle(10, 350), -20.0f, 1e-4f);
  EXPECT_FLOAT_EQ(Mathf::Lerp(0, 10, 1.5f), 10.0f);
  EXPECT_FLOAT_EQ(Mathf::MoveTowards(0, 10, 3), 3.0f);
}

// The standard algorithms must compare as the game does: an element within the tolerance is
// found and counted, one just outside is not.
TEST(MathsTest, StandardAlgorithmsUseTheApproximateEquality) {
  const std::vector<Vector3> points{{0, 0, 0}, {1, 2, 3}, {1, 2, 3.000001f}};
  // Equal to neither stored point bit for bit: an exact comparison would find nothing and count 0.
  const Vector3 near{1.000001f, 2, 3};
  auto it = std::find(points.begin(), points.end(), near);
  ASSERT_NE(it, points.end());
  EXPECT_EQ(it - points.begin(), 1);
  EXPECT_EQ(std::count(points.begin(), points.end(), near), 2);
  EXPECT_EQ(std::find(points.begin(), points.end(), Vector3(1, 2, 3.001f)), points.end());
}

TEST(RandomTest, RangesKeepTheirBounds) {
  Random::InitState(7);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    int n = Random::Range(0, 3);
    ASSERT_GE(n, 0);
    ASSERT_LT(n, 3) << "the top of an integer range is excluded";
    seen.insert(n);
    // The bounds work the same below zero: only -5, -4 and -3 may come out.
    int neg = Random::Range(-5, -2);
    ASSERT_GE(neg, -5);
    ASSERT_LT(neg, -2);
    float f = Random::Range(-1.5f, 2.5f);
    ASSERT_GE(f, -1.5f);
    ASSERT_LE(f, 2.5f);
    float v = Random::value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
    ASSERT_LE(glm::length(Random::insideUnitSphere()), 1.0f + 1e-6f);
  }
  EXPECT_EQ(seen.size(), 3u);
  // An empty or reversed integer range gives back its first argument.
  EXPECT_EQ(Random::Range(4, 4), 4);
  EXPECT_EQ(Random::Range(4, 2), 4);
  EXPECT_EQ(Random::Range(2.0f, 2.0f), 2.0f);
}

TEST(RandomTest, SameSeedSameSequence) {
  Random::InitState(42);
  std::vector<uint32_t> first;
  for (int i = 0; i < 16; ++i) first.push_back(Random::NextBits());
  Random::InitState(42);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(Random::NextBits(), first[static_cast<size_t>(i)]);
  Random::InitState(43);
  EXPECT_NE(Random::NextBits(), first[0]);
}

TEST(EventTest, HandlersMayUnsubscribeWhileRaisedAndLateSubscribersWait) {
  Event<int> e;
  std::vector<std::string> calls;
  // Captured by reference, because the first handler is created before this token is known.
  Event<int>::Token second = 0;
  int owner = 0;
  e.Subscribe([&](int v) {
    calls.push_back("first " + std::to_string(v));
    e.Unsubscribe(second);
    e.Subscribe([&](int w) { calls.push_back("late " + std::to_string(w)); });
  });
  second = e.Subscribe([&](int v) { calls.push_back("second " + std::to_string(v)); });
  e.Subscribe([&](int v) { calls.push_back("owned " + std::to_string(v)); }, &owner);
  e.Invoke(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"first 1", "owned 1"}));
  e.Unsubscribe(&owner);
  calls.clear();
  e.Invoke(2);
  // The second Invoke adds another late handler, which again waits, so "late 2" appears once.
  EXPECT_EQ(calls, (std::vector<std::string>{"first 2", "late 2"}));
}
}  // namespace
