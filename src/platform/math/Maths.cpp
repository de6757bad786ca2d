/*
 * Supplies scalar, colour, vector and quaternion helpers on top of glm, as free functions that
 * keep no state. Many build on each other: Clamp01 bounds the blend factors, Repeat carries the
 * angle differences, and Normalized turns tiny vectors into zero, which LookRotation tests for.
 */
#include "platform/math/Maths.h"

#include <algorithm>
#include <cmath>

// Not transitive: a may equal b and b equal c while a differs from c, so it does not suit hashing
// or grouping.
bool glm::operator==(const vec3& a, const vec3& b) { return glm::length(a - b) < 1e-5f; }
bool glm::operator!=(const vec3& a, const vec3& b) { return !(a == b); }

Color Color::Lerp(const Color& a, const Color& b, float t) {
  t = Mathf::Clamp01(t);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

bool Color::operator==(const Color& o) const {
  return std::fabs(r - o.r) < 1e-4f && std::fabs(g - o.g) < 1e-4f && std::fabs(b - o.b) < 1e-4f &&
         std::fabs(a - o.a) < 1e-4f;
}

namespace Mathf {
float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// Also works with a above b: for a = 10, b = 0, v = 7.5 the result is 0.25. Equal ends give 0
// instead of a division by zero.
float InverseLerp(float a, float b, float v) { return a == b ? 0.0f : Clamp01((v - a) / (b - a)); }
// Returns the target itself once within reach, so it does not overshoot. A negative maxDelta moves
// away: from 0 towards 5 with -1 gives -1.
float MoveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + Sign(target - current) * maxDelta;
}
// floor, unlike fmod, wraps negative values upwards: Repeat(-30, 360) is 330. The clamp catches
// rounding at the ends; length must not be zero.
float Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.0f, length); }
// Rises to length and falls back over a period of twice that: for t = 5 and length 3 the result is
// 1.
float PingPong(float t, float length) {
  t = Repeat(t, length * 2.0f);
  return length - std::fabs(t - length);
}
// From 350 to 10 the raw difference -340 wraps to 20. Exactly half a turn stays +180.
float DeltaAngle(float current, float target) {
  float d = Repeat(target - current, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  return d;
}
float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }
float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }
// The tolerance grows with the values, about 0.001 near 1000, with a floor of 1e-7 around zero.
bool Approximately(float a, float b) {
  return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-7f);
}
// The curve is flat at both ends: t = 0.25 becomes 0.15625.
float SmoothStep(float from, float to, float t) {
  t = Clamp01(t);
  t = -2.0f * t * t * t + 3.0f * t * t;
  return to * t + from * (1.0f - t);
}
}  // namespace Mathf

namespace Vec3 {
float Magnitude(const Vector3& v) { return glm::length(v); }
float SqrMagnitude(const Vector3& v) { return glm::dot(v, v); }
Vector3 Normalized(const Vector3& v) {
  float m = glm::length(v);
  return m > 1e-5f ? v / m : zero;
}
float Distance(const Vector3& a, const Vector3& b) { return glm::length(a - b); }
float Dot(const Vector3& a, const Vector3& b) { return glm::dot(a, b); }
Vector3 Cross(const Vector3& a, const Vector3& b) { return glm::cross(a, b); }
float Angle(const Vector3& from, const Vector3& to) {
  float denom = std::sqrt(SqrMagnitude(from) * SqrMagnitude(to));
  if (denom < 1e-15f) return 0.0f;
  // Rounding can push the quotient just past 1, where acos would return NaN.
  float d = Mathf::Clamp(glm::dot(from, to) / denom, -1.0f, 1.0f);
  return std::acos(d) * Mathf::Rad2Deg;
}
Vector3 Lerp(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * Mathf::Clamp01(t); }
Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDelta) {
  Vector3 d = target - current;
  float m = glm::length(d);
  // The zero test matters when maxDelta is negative, as the division below would otherwise be 0 /
  // 0.
  if (m <= maxDelta || m == 0.0f) return target;
  return current + d / m * maxDelta;
}
Vector3 ClampMagnitude(const Vector3& v, float maxLength) {
  float m = glm::length(v);
  return m > maxLength ? v / m * maxLength : v;
}
// Dividing by the squared length means onNormal need not be a unit vector. A zero normal gives
// zero, so ProjectOnPlane then returns v unchanged.
Vector3 Project(const Vector3& v, const Vector3& onNormal) {
  float s = glm::dot(onNormal, onNormal);
  return s < 1e-15f ? zero : onNormal * (glm::dot(v, onNormal) / s);
}
Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal) { return v - Project(v, planeNormal); }
Vector3 Scale(const Vector3& a, const Vector3& b) { return a * b; }
}  // namespace Vec3

namespace Quat {
Quaternion AngleAxis(float degrees, const Vector3& axis) {
  return glm::angleAxis(degrees * Mathf::Deg2Rad, Vec3::Normalized(axis));
}

Quaternion Euler(float x, float y, float z) {
  return AngleAxis(y, Vec3::up) * AngleAxis(x, Vec3::right) * AngleAxis(z, Vec3::forward);
}
Quaternion Euler(const Vector3& d) { return Euler(d.x, d.y, d.z); }

namespace {
// fmod keeps the sign, so -90 stays -90 until the added turn makes it 270.
float Wrap360(float a) {
  a = std::fmod(a, 360.0f);
  if (a < 0.0f) a += 360.0f;
  // Values that round to 360 read back as 0, so a full turn never shows as 360.
  if (a >= 359.9999f) a = 0.0f;
  return a;
}
}  // namespace

Vector3 EulerAngles(const Quaternion& q) {
  // With R = Ry·Rx·Rz: forward = (cos x sin y, -sin x, cos x cos y),
  // right.y = sin z cos x, up.y = cos z cos x.
  Vector3 f = q * Vec3::forward;
  Vector3 r = q * Vec3::right;
  Vector3 u = q * Vec3::up;
  float sx = Mathf::Clamp(-f.y, -1.0f, 1.0f);
  float x = std::asin(sx);
  float y, z;
  if (std::fabs(sx) > 0.99999f) {
    // Looking straight up or down: roll and yaw share an axis; put it all in yaw.
    z = 0.0f;
    // With roll taken as zero, right is (cos y, 0, -sin y), which gives the yaw back.
    y = std::atan2(-r.z, r.x);
  } else {
    y = std::atan2(f.x, f.z);
    z = std::atan2(r.y, u.y);
  }
  return {Wrap360(x * Mathf::Rad2Deg), Wrap360(y * Mathf::Rad2Deg), Wrap360(z * Mathf::Rad2Deg)};
}

// forward is kept exactly in direction, while up is only a hint: y is rebuilt from z and x so the
// three axes are perpendicular.
Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
  Vector3 z = Vec3::Normalized(forward);
  if (Vec3::SqrMagnitude(z) < 1e-12f) return identity;
  Vector3 x = glm::cross(up, z);
  if (Vec3::SqrMagnitude(x) < 1e-12f) {
    // Forward parallel to up: pick any perpendicular so the result is still a rotation.
    x = glm::cross(std::fabs(z.x) < 0.9f ? Vec3::right : Vec3::forward, z);
  }
  x = glm::normalize(x);
  Vector3 y = glm::cross(z, x);
  glm::mat3 m(x, y, z);
  return glm::normalize(glm::quat_cast(m));
}

Quaternion FromToRotation(const Vector3& from, const Vector3& to) {
  Vector3 a = Vec3::Normalized(from), b = Vec3::Normalized(to);
  float d = glm::dot(a, b);
  if (d > 0.999999f) return identity;
  // For opposite directions both 1 + d and the cross product below vanish, so any axis
  // perpendicular to a serves for the half turn.
  if (d < -0.999999f) {
    Vector3 axis = glm::cross(Vec3::right, a);
    if (Vec3::SqrMagnitude(axis) < 1e-6f) axis = glm::cross(Vec3::up, a);
    return AngleAxis(180.0f, axis);
  }
  Vector3 axis = glm::cross(a, b);
  // Normalising (1 + d, a × b) yields the half-angle quaternion without trigonometry: at 90
  // degrees d is 0 and w becomes cos 45.
  return glm::normalize(Quaternion(1.0f + d, axis.x, axis.y, axis.z));
}

Quaternion Inverse(const Quaternion& q) { return glm::inverse(q); }

float Dot(const Quaternion& a, const Quaternion& b) { return glm::dot(a, b); }

Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t) {
  t = Mathf::Clamp01(t);
  // q and -q are the same rotation; flipping one makes the blend take the shorter way.
  Quaternion bb = glm::dot(a, b) < 0.0f ? -b : b;
  return glm::normalize(a * (1.0f - t) + bb * t);
}

Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) {
  return glm::normalize(glm::slerp(a, b, Mathf::Clamp01(t)));
}

float Angle(const Quaternion& a, const Quaternion& b) {
  float d = std::fmin(std::fabs(glm::dot(a, b)), 1.0f);
  // Angles below roughly 0.16 degrees read as 0, which makes RotateTowards finish on the target.
  return d > 0.999999f ? 0.0f : std::acos(d) * 2.0f * Mathf::Rad2Deg;
}

Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
  float angle = Angle(from, to);
  if (angle == 0.0f) return to;
  // With 90 degrees to go and a limit of 30, t is 1/3. A negative limit is clamped to 0 in Slerp,
  // so the rotation stays put.
  return Slerp(from, to, std::fmin(1.0f, maxDegrees / angle));
}
}  // namespace Quat
