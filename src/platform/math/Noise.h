// Deterministic 2D noise for generated landscapes: the same seed gives the same world on
// every machine and run, and none of it touches the game's random numbers.
#pragma once

#include <cstdint>

namespace Noise {
// 32 well-mixed bits from a lattice point and a seed.
uint32_t Hash(int x, int y, uint32_t seed);
// 0..1 from an index and a salt: scattering props.
float Hash01(int i, uint32_t salt);
// Gradient noise with a unit lattice, about -1..1, 0 on lattice points.
float Perlin(float x, float y, uint32_t seed);
// Octaves of Perlin noise, each at twice the frequency and `gain` times the amplitude of the
// last; normalised to about -1..1.
float Fbm(float x, float y, int octaves, uint32_t seed, float gain = 0.5f);
// Ridged octaves: sharp crests along the noise's zero lines, 0 (valley) .. about 1 (crest).
// Each octave is weighted by the one before, so detail gathers on the ridges.
float Ridged(float x, float y, int octaves, uint32_t seed);
// Hermite step of x from e0 to e1 (0 below e0, 1 above e1); e0 > e1 reverses it.
float SmoothStep(float e0, float e1, float x);
}  // namespace Noise
