// Vector, quaternion and colour maths in the game's conventions: Y up, Z forward, X right,
// left-handed, angles in degrees. Euler(x, y, z) applies Z, then X, then Y; positive pitch
// puts the nose down; a positive yaw turns forward towards +X.
#pragma once

#include <limits>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;

// Approximate equality, as the game compares positions: |a - b| < 1e-5. Declared in the
// vector's own namespace so that argument-dependent look-up finds it from inside the standard
// algorithms too (std::find, std::count); there, a global overload is hidden and glm's exact
// comparison would be used instead. Being no template, it wins over glm's wherever both are seen.
namespace glm {
bool operator==(const vec3& a, const vec3& b);
bool operator!=(const vec3& a, const vec3& b);
}  // namespace glm

struct Color {
  float r = 0, g = 0, b = 0, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  static constexpr Color Red() { return {1, 0, 0, 1}; }
  static constexpr Color Green() { return {0, 1, 0, 1}; }
  static constexpr Color Blue() { return {0, 0, 1, 1}; }
  static constexpr Color Yellow() { return {1, 0.92f, 0.016f, 1}; }
  static constexpr Color Grey() { return {0.5f, 0.5f, 0.5f, 1}; }
  static Color Lerp(const Color& a, const Color& b, float t);
  Vector4 ToVector() const { return {r, g, b, a}; }
  bool operator==(const Color& o) const;
};

namespace Mathf {
constexpr float PI = 3.14159265358979323846f;
constexpr float Deg2Rad = PI / 180.0f;
constexpr float Rad2Deg = 180.0f / PI;
constexpr float Infinity = std::numeric_limits<float>::infinity();
float Clamp(float v, float lo, float hi);
int Clamp(int v, int lo, int hi);
float Clamp01(float v);
float Lerp(float a, float b, float t);  // t clamped to 0..1
float LerpUnclamped(float a, float b, float t);
float InverseLerp(float a, float b, float v);
float MoveTowards(float current, float target, float maxDelta);
float Repeat(float t, float length);
float PingPong(float t, float length);
float DeltaAngle(float current, float target);  // shortest signed difference, -180..180
float LerpAngle(float a, float b, float t);
float Sign(float v);  // 1 for v >= 0, else -1
bool Approximately(float a, float b);
float SmoothStep(float from, float to, float t);
}  // namespace Mathf

namespace Vec3 {
constexpr Vector3 zero{0, 0, 0};
constexpr Vector3 one{1, 1, 1};
constexpr Vector3 forward{0, 0, 1};
constexpr Vector3 back{0, 0, -1};
constexpr Vector3 up{0, 1, 0};
constexpr Vector3 down{0, -1, 0};
constexpr Vector3 right{1, 0, 0};
constexpr Vector3 left{-1, 0, 0};
float Magnitude(const Vector3& v);
float SqrMagnitude(const Vector3& v);
Vector3 Normalized(const Vector3& v);  // zero stays zero
float Distance(const Vector3& a, const Vector3& b);
float Dot(const Vector3& a, const Vector3& b);
Vector3 Cross(const Vector3& a, const Vector3& b);
float Angle(const Vector3& from, const Vector3& to);  // degrees, 0..180
Vector3 Lerp(const Vector3& a, const Vector3& b, float t);  // t clamped
Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDelta);
Vector3 ClampMagnitude(const Vector3& v, float maxLength);
Vector3 Project(const Vector3& v, const Vector3& onNormal);
Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal);
Vector3 Scale(const Vector3& a, const Vector3& b);
}  // namespace Vec3

namespace Quat {
constexpr Quaternion identity{1, 0, 0, 0};  // glm's order: w, x, y, z
Quaternion Euler(float x, float y, float z);
Quaternion Euler(const Vector3& degrees);
Vector3 EulerAngles(const Quaternion& q);  // each angle in 0..360
Quaternion AngleAxis(float degrees, const Vector3& axis);
Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vec3::up);
Quaternion FromToRotation(const Vector3& from, const Vector3& to);
Quaternion Inverse(const Quaternion& q);
Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);   // normalised, t clamped
Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);  // t clamped
Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees);
float Angle(const Quaternion& a, const Quaternion& b);  // degrees, 0..180
float Dot(const Quaternion& a, const Quaternion& b);
}  // namespace Quat
