/*
 * Turns 2D coordinates and a seed into repeatable values, with no state kept between calls. Hash
 * scrambles a lattice point, Gradient uses that to pick a slope there, and Perlin blends the
 * slopes of a cell's four corners. Fbm and Ridged add up Perlin octaves, each with its own seed
 * offset.
 */
#include "platform/math/Noise.h"

#include <algorithm>
#include <cmath>

namespace Noise {
uint32_t Hash(int x, int y, uint32_t seed) {
  // The casts make negative coordinates wrap modulo 2^32 instead of overflowing a signed int.
  uint32_t h = static_cast<uint32_t>(x) * 0x8da6b343u ^ static_cast<uint32_t>(y) * 0xd8163841u ^ seed * 0xcb1ab31fu;
  h ^= h >> 16;
  h *= 0x7feb352du;
  h ^= h >> 15;
  h *= 0x846ca68bu;
  h ^= h >> 16;
  return h;
}

// The shift leaves 24 bits, which a float holds exactly, so the top result is 16777215/16777216
// and never 1.
float Hash01(int i, uint32_t salt) { return static_cast<float>(Hash(i, 0x5bd1e995, salt) >> 8) * (1.0f / 16777216.0f); }

namespace {
float Fade(float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }

// Dot of the offset with one of eight unit gradients picked by the lattice hash.
float Gradient(int ix, int iy, float dx, float dy, uint32_t seed) {
  constexpr float kD = 0.70710678f;
  static const float gx[8] = {1, -1, 0, 0, kD, -kD, kD, -kD};
  static const float gy[8] = {0, 0, 1, -1, kD, kD, -kD, -kD};
  uint32_t g = Hash(ix, iy, seed) & 7u;
  return gx[g] * dx + gy[g] * dy;
}
}  // namespace

float Perlin(float x, float y, uint32_t seed) {
  // floor rather than a plain cast keeps negative cells right: -0.25 lies in cell -1 at offset
  // 0.75.
  float fx = std::floor(x), fy = std::floor(y);
  int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
  float dx = x - fx, dy = y - fy;
  float u = Fade(dx), v = Fade(dy);
  float a = Gradient(ix, iy, dx, dy, seed), b = Gradient(ix + 1, iy, dx - 1, dy, seed);
  float c = Gradient(ix, iy + 1, dx, dy - 1, seed), d = Gradient(ix + 1, iy + 1, dx - 1, dy - 1, seed);
  float ab = a + (b - a) * u, cd = c + (d - c) * u;
  // Four diagonal gradients all pointing at the cell's centre give 0.7071 there, which this factor
  // brings to 1.
  return 1.41421356f * (ab + (cd - ab) * v);
}

float Fbm(float x, float y, int octaves, uint32_t seed, float gain) {
  float sum = 0, amplitude = 1, total = 0;
  for (int o = 0; o < octaves; ++o) {
    // Each octave is turned a little so that the lattices never line up.
    float c = 0.8f, s = 0.6f;
    float rx = x * c - y * s, ry = x * s + y * c;
    x = rx * 2.0f;
    y = ry * 2.0f;
    sum += amplitude * Perlin(rx, ry, seed + static_cast<uint32_t>(o) * 101u);
    total += amplitude;
    amplitude *= gain;
  }
  return total > 0 ? sum / total : 0.0f;
}

float Ridged(float x, float y, int octaves, uint32_t seed) {
  float sum = 0, amplitude = 0.5f, weight = 1, total = 0;
  for (int o = 0; o < octaves; ++o) {
    float c = 0.8f, s = 0.6f;
    float rx = x * c - y * s, ry = x * s + y * c;
    x = rx * 2.0f;
    y = ry * 2.0f;
    float n = 1.0f - std::fabs(Perlin(rx, ry, seed + static_cast<uint32_t>(o) * 131u));
    n *= n;
    sum += n * amplitude * weight;
    total += amplitude;
    // A squared ridge of 0.625 or more gives the next octave full weight, while 0.25 gives it 0.4.
    weight = std::clamp(n * 1.6f, 0.0f, 1.0f);
    amplitude *= 0.5f;
  }
  return total > 0 ? sum / total : 0.0f;
}

float SmoothStep(float e0, float e1, float x) {
  if (e0 == e1) return x < e0 ? 0.0f : 1.0f;
  // With reversed edges both differences change sign: e0 = 10, e1 = 0, x = 2 gives -8 / -10 = 0.8.
  float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}
}  // namespace Noise
