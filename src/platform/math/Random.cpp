/*
 * Draws all its numbers from one generator, created on first use, that InitState reseeds. Each
 * draw advances the shared state, so adding, removing or reordering calls changes every later
 * result of a seeded run. The sphere and circle functions retry until a point fits, so they use a
 * varying number of draws.
 */
#include "platform/math/Random.h"

#include <cmath>

namespace {
// xoshiro128** seeded through splitmix32: small, fast and the same on every platform,
// which std's distributions are not.
struct Generator {
  uint32_t s[4];
  void Seed(uint32_t seed) {
    uint32_t z = seed;
    for (uint32_t& word : s) {
      z += 0x9e3779b9u;
      uint32_t x = z;
      x = (x ^ (x >> 16)) * 0x85ebca6bu;
      x = (x ^ (x >> 13)) * 0xc2b2ae35u;
      // The mixing is one-to-one and z differs each time, so the four words differ and the state
      // can't be all zero, where the generator would stick.
      word = x ^ (x >> 16);
    }
  }
  static uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
  uint32_t Next() {
    uint32_t result = Rotl(s[1] * 5, 7) * 9;
    // Taken before s[1] changes below; the order of these updates is part of the sequence.
    uint32_t t = s[1] << 9;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 11);
    return result;
  }
};

Generator& Gen() {
  static Generator g = [] {
    Generator n{};
    n.Seed(0x5eed);
    return n;
  }();
  return g;
}
}  // namespace

namespace Random {
void InitState(uint32_t seed) { Gen().Seed(seed); }
uint32_t NextBits() { return Gen().Next(); }

int Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  // 64 bits, because the span can reach 4294967295. A span of 6 and a draw of 0x80000000 give 3; r
  // stays below the span.
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
  // Multiply-shift keeps the bias far below anything a game could notice.
  uint64_t r = (static_cast<uint64_t>(NextBits()) * span) >> 32;
  return static_cast<int>(minInclusive + static_cast<int64_t>(r));
}

float value() { return static_cast<float>(NextBits() >> 8) / static_cast<float>((1u << 24) - 1); }

float Range(float minInclusive, float maxInclusive) {
  return minInclusive + (maxInclusive - minInclusive) * value();
}

Vector3 insideUnitSphere() {
  for (;;) {
    Vector3 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
    if (glm::dot(p, p) <= 1.0f) return p;
  }
}

Vector3 onUnitSphere() {
  for (;;) {
    Vector3 p = insideUnitSphere();
    float m = glm::length(p);
    // Points very near the centre are redrawn, as dividing by a tiny length would give a poor
    // direction.
    if (m > 1e-3f) return p / m;
  }
}

Vector2 insideUnitCircle() {
  for (;;) {
    Vector2 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
    if (glm::dot(p, p) <= 1.0f) return p;
  }
}

Quaternion rotation() {
  float u1 = value(), u2 = value() * 2 * Mathf::PI, u3 = value() * 2 * Mathf::PI;
  // value() never exceeds 1, so neither root sees a negative number.
  float a = std::sqrt(1 - u1), b = std::sqrt(u1);
  return glm::normalize(Quaternion(a * std::cos(u2), a * std::sin(u2), b * std::sin(u3), b * std::cos(u3)));
}
}  // namespace Random
