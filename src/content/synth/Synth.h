// The game's own synthesiser: oscillators, noise, envelopes, filters and effects over plain
// float buffers. It is deterministic (its noise is seeded here, not by the game's Random), so
// every sound comes out sample for sample the same on every run.
#pragma once

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

// PCM made by the synthesiser, ready to be handed to the audio engine.
struct SoundData {
  std::vector<float> samples;  // -1..1; frames interleaved left, right when stereo
  int channels = 1;
  int sampleRate = 44100;
  bool loop = false;  // made to repeat seamlessly from its last frame back to its first

  size_t Frames() const { return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0; }
  float Seconds() const { return static_cast<float>(Frames()) / static_cast<float>(sampleRate); }
};

namespace Synth {
constexpr int kRate = 44100;
constexpr float kPi = 3.14159265358979f;
constexpr float kTwoPi = 2.0f * kPi;

size_t FramesFor(float seconds);
float MidiToHz(float midi);  // 69 = A4 = 440 Hz
float Cents(float cents);    // frequency ratio of a detune

// Floor of a float of modest size without a library call: plain x86-64 has no rounding
// instruction, and the shapes below run on every sample.
inline int FloorInt(float x) {
  int i = static_cast<int>(x);
  return x < static_cast<float>(i) ? i - 1 : i;
}

// sin(2 pi cycles) by polynomial, within 4e-6 of the library's and several times cheaper.
inline float SinCycle(float cycles) {
  float t = cycles - static_cast<float>(FloorInt(cycles + 0.5f));  // -0.5..0.5
  if (t > 0.25f) {
    t = 0.5f - t;  // fold onto the quarter wave where the series converges fast
  } else if (t < -0.25f) {
    t = -0.5f - t;
  }
  const float z = t * kTwoPi, z2 = z * z;
  return z * (1.0f + z2 * (-1.0f / 6 + z2 * (1.0f / 120 + z2 * (-1.0f / 5040 + z2 * (1.0f / 362880)))));
}

// e^x for envelopes: a polynomial on the fractional power of two, within 2e-5 relative.
inline float FastExp(float x) {
  if (x < -87.0f) return 0.0f;
  const float y = x * 1.44269504f;  // log2(e)
  const int whole = FloorInt(y);
  const float f = y - static_cast<float>(whole);
  const float p =
      1.0f + f * (0.693147f + f * (0.240227f + f * (0.0555041f + f * (0.00961813f + f * (0.00133336f + f * 0.000154035f)))));
  // Scale by 2^whole through the exponent bits; whole >= -126 here, so the float is normal.
  return p * std::bit_cast<float>(static_cast<uint32_t>(whole + 127) << 23);
}

// Turns white noise pink (-3 dB/octave). As a filter of its own it can also colour noise
// that has to loop (see ProcessLoop).
class PinkFilter {
 public:
  float Process(float white);

 private:
  float b_[7] = {};
};

// xorshift noise with its own seed: white, pink (-3 dB/octave) and brown (-6 dB/octave).
class Noise {
 public:
  explicit Noise(uint32_t seed);
  float Uniform() {  // 0..1
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_ >> 8) * (1.0f / 16777216.0f);
  }
  float White() { return Uniform() * 2.0f - 1.0f; }  // -1..1
  float Pink() { return pink_.Process(White()); }    // about -1..1
  float Brown();                                      // about -1..1, leaky so it never drifts

 private:
  uint32_t state_;
  PinkFilter pink_;
  float brown_ = 0;
};

enum class Wave { Sine, Saw, Square, Triangle };

// A phase-accumulating oscillator; the frequency is given per sample, so sweeps and vibrato
// are free. Saw and square edges are smoothed with polyBLEP, which keeps aliasing of bright
// notes far below the tone; the triangle's harmonics fall fast enough without it.
class Oscillator {
 public:
  explicit Oscillator(Wave wave, float phase = 0.0f, float pulseWidth = 0.5f);
  float Next(float hz) {
    const float dt = std::fabs(hz) * (1.0f / static_cast<float>(kRate));
    const float t = static_cast<float>(phase_);
    float out = 0;
    switch (wave_) {
      case Wave::Sine: out = SinCycle(t); break;
      case Wave::Saw: out = 2.0f * t - 1.0f - PolyBlep(t, dt); break;
      case Wave::Square: {
        float fall = t - width_ + (t < width_ ? 1.0f : 0.0f);
        out = (t < width_ ? 1.0f : -1.0f) + PolyBlep(t, dt) - PolyBlep(fall, dt);
        break;
      }
      case Wave::Triangle: out = t < 0.5f ? 4.0f * t - 1.0f : 3.0f - 4.0f * t; break;
    }
    phase_ += dt;
    if (phase_ >= 1.0) phase_ -= 1.0;
    return out;
  }

 private:
  // Polynomial correction of a unit step at phase 0: subtracting it rounds the edge over one
  // sample on each side, removing most of the energy that would fold back as aliasing.
  static float PolyBlep(float t, float dt) {
    if (t < dt) {
      t /= dt;
      return t + t - t * t - 1.0f;
    }
    if (t > 1.0f - dt) {
      t = (t - 1.0f) / dt;
      return t * t + t + t + 1.0f;
    }
    return 0.0f;
  }

  Wave wave_;
  double phase_;  // 0..1; double so minute-long loops do not drift out of tune
  float width_;   // square: fraction of the cycle spent high
};

// Attack, decay and release in seconds, sustain as a level 0..1. The release starts from
// wherever the envelope stands when the gate closes, and reaches exactly 0, so notes never
// click at either end.
struct Adsr {
  float attack = 0.005f;
  float decay = 0.1f;
  float sustain = 0.7f;
  float release = 0.1f;

  float At(float t, float gate) const {  // t seconds from note on, gate seconds held
    if (t < 0) return 0;
    if (t < gate) return Held(t);
    float r = t - gate;
    if (r >= release) return 0;
    float u = 1.0f - r / release;
    return Held(gate) * u * u;
  }
  float Length(float gate) const { return gate + release; }

 private:
  float Held(float x) const {
    if (x < attack) return x / attack;
    x -= attack;
    if (x >= decay) return sustain;
    float u = 1.0f - x / decay;
    return sustain + (1.0f - sustain) * u * u;  // eases into the sustain level
  }
};

inline float Decay(float t, float seconds) { return FastExp(-t / seconds); }  // 1 at t = 0

// The same fall as Decay, stepped one sample at a time from t = 0 with a single multiply:
// for envelopes inside sample loops.
class Falloff {
 public:
  explicit Falloff(float seconds) : step_(FastExp(-1.0f / (seconds * static_cast<float>(kRate)))) {}
  float Next() {
    float v = value_;
    value_ *= step_;
    return v;
  }

 private:
  float value_ = 1.0f;
  float step_;
};

float ExpSweep(float from, float to, float t, float duration);  // geometric glide, held after

// A rational tanh: within 3% of the real curve, exactly ±1 from ±3 on, and a fraction of its
// cost, which matters for a shaper that runs on every sample of every bass note.
inline float SoftTanh(float x) {
  if (x >= 3.0f) return 1.0f;
  if (x <= -3.0f) return -1.0f;
  const float x2 = x * x;
  return x * (27.0f + x2) / (27.0f + 9.0f * x2);
}

// Warmth and grit: `drive` 1 is nearly clean, 3 and up is hard. Full scale stays full scale.
inline float Saturate(float x, float drive) { return SoftTanh(x * drive) / SoftTanh(drive); }

// One-pole smoother: gentle 6 dB/octave low- or high-pass.
class OnePole {
 public:
  explicit OnePole(float hz = 1000.0f) { SetCutoff(hz); }
  void SetCutoff(float hz);
  float LowPass(float x) { return y_ = x + a_ * (y_ - x); }
  float HighPass(float x) { return x - LowPass(x); }

 private:
  float a_ = 0, y_ = 0;
};

enum class FilterType { LowPass, HighPass, BandPass };

// Resonant 12 dB/octave filter (the audio cookbook's biquads); the band-pass peaks at 0 dB.
// Changing the cutoff keeps the state, so it can sweep while it runs.
class Biquad {
 public:
  Biquad() = default;
  Biquad(FilterType type, float hz, float q) { Set(type, hz, q); }
  void Set(FilterType type, float hz, float q);
  float Process(float x) {
    // Transposed direct form II: two state values, stable under cutoff sweeps.
    float y = b0_ * x + z1_;
    z1_ = b1_ * x - a1_ * y + z2_;
    z2_ = b2_ * x - a2_ * y;
    return y;
  }

 private:
  float b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
  float z1_ = 0, z2_ = 0;
};

// Feedback echo with a darkening low-pass in the loop.
class Delay {
 public:
  Delay(float seconds, float feedback, float tone = 4000.0f);
  float Process(float x);  // returns only the echoes

 private:
  std::vector<float> line_;
  size_t pos_ = 0;
  float feedback_;
  OnePole tone_;
};

// A small stereo room: damped parallel combs into series all-passes, right channel's lines a
// little longer than the left's for width.
class Reverb {
 public:
  Reverb(float size, float damping);  // size 0..1 sets the tail, damping 0..1 its darkness
  void Process(float in, float& left, float& right);  // returns only the wet signal

 private:
  struct Comb {
    std::vector<float> line;
    size_t pos = 0;
    float store = 0;
  };
  struct AllPass {
    std::vector<float> line;
    size_t pos = 0;
  };
  float Run(Comb (&combs)[4], AllPass (&passes)[3], float in);

  Comb left_[4], right_[4];
  AllPass leftPass_[3], rightPass_[3];
  float feedback_, damping_;
};

// Runs a stateful per-sample process over a loop in two passes: over its last `warmup`
// samples only to settle the state, then over the whole loop, writing the output. The first
// sample thus follows on from the last, and filtered noise or echoes repeat without a seam.
template <class Process>
void ProcessLoop(std::vector<float>& buffer, size_t warmup, Process&& process) {
  const size_t n = buffer.size();
  for (size_t i = n - std::min(warmup, n); i < n; ++i) process(buffer[i]);
  for (float& s : buffer) s = process(s);
}

// Buffer helpers. Offsets and lengths are in samples of the given buffer.
void AddInto(std::vector<float>& dst, const std::vector<float>& src, size_t offset, float gain);
float Peak(const std::vector<float>& samples);
void Normalize(std::vector<float>& samples, float peak);  // no change for silence
void SoftLimit(std::vector<float>& samples, float knee);  // linear below knee, never past 1
void FadeIn(std::vector<float>& samples, int channels, float seconds);
void FadeOut(std::vector<float>& samples, int channels, float seconds);
}  // namespace Synth
