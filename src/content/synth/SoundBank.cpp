#include "content/synth/SoundBank.h"

#include <cmath>
#include <cstdio>
#include <iterator>
#include <string>

#include "content/synth/SongFile.h"
#include "content/synth/SynthSequencer.h"

using namespace Synth;

namespace {
float TimeAt(size_t i) { return static_cast<float>(i) / static_cast<float>(kRate); }

float Ramp(float t, float seconds) { return std::clamp(t / seconds, 0.0f, 1.0f); }

SoundData Mono(float seconds, bool loop = false) {
  SoundData s;
  s.samples.assign(FramesFor(seconds), 0.0f);
  s.loop = loop;
  return s;
}

// One-shots end on silence and at their chosen level.
void Finish(SoundData& s, float peak, float fadeSeconds) {
  Normalize(s.samples, peak);
  FadeIn(s.samples, s.channels, 0.001f);
  FadeOut(s.samples, s.channels, fadeSeconds);
}

std::vector<float> White(size_t frames, uint32_t seed) {
  Noise noise(seed);
  std::vector<float> out(frames);
  for (float& s : out) s = noise.White();
  return out;
}

// A sine at `hz` for sample `i`, `phase` in cycles. The phase is counted in double, so a
// tone with whole cycles in a loop comes back exactly to where it started.
float SineAt(double hz, size_t i, double phase = 0.0) {
  double cycles = hz * static_cast<double>(i) / kRate + phase;
  return SinCycle(static_cast<float>(cycles - std::floor(cycles)));
}

// ---- Menu buttons and HUD

SoundData UiHighlight(float seconds) {
  SoundData s = Mono(seconds);
  Oscillator a(Wave::Sine), b(Wave::Sine);
  for (size_t i = 0; i < s.samples.size(); ++i) {
    float t = TimeAt(i);
    s.samples[i] = (a.Next(1800.0f) + 0.25f * b.Next(3600.0f)) * Ramp(t, 0.0015f) * Decay(t, 0.012f);
  }
  Finish(s, 0.35f, 0.01f);
  return s;
}

SoundData UiClick(float seconds) {
  SoundData s = Mono(seconds);
  Noise noise(11);
  Biquad snap(FilterType::BandPass, 3500.0f, 1.5f);
  Oscillator tone(Wave::Sine);
  for (size_t i = 0; i < s.samples.size(); ++i) {
    float t = TimeAt(i);
    float click = snap.Process(noise.White()) * Decay(t, 0.004f) * 3.0f;
    float body = tone.Next(ExpSweep(1100.0f, 700.0f, t, 0.03f)) * Decay(t, 0.018f) * Ramp(t, 0.0008f);
    s.samples[i] = click + body;
  }
  Finish(s, 0.6f, 0.01f);
  return s;
}

SoundData UiDisabled(float seconds) {
  SoundData s = Mono(seconds);
  const Adsr env{0.006f, 0.05f, 0.5f, 0.1f};
  Oscillator tri(Wave::Triangle), sub(Wave::Sine);
  OnePole dull(700.0f);
  for (size_t i = 0; i < s.samples.size(); ++i) {
    float t = TimeAt(i);
    float x = 0.8f * tri.Next(ExpSweep(220.0f, 185.0f, t, 0.15f)) + 0.4f * sub.Next(110.0f);
    s.samples[i] = dull.LowPass(x) * env.At(t, 0.09f);
  }
  Finish(s, 0.45f, 0.01f);
  return s;
}

SoundData UiError(float seconds) {
  SoundData s = Mono(seconds);
  const Adsr pulse{0.004f, 0.02f, 0.85f, 0.03f};
  Oscillator a(Wave::Square), b(Wave::Square);
  Biquad tone(FilterType::LowPass, 1800.0f, 0.8f);
  for (size_t i = 0; i < s.samples.size(); ++i) {
    float t = TimeAt(i);
    // Two slightly detuned squares beat against each other: a buzz that reads as "no".
    float env = pulse.At(t, 0.1f) + pulse.At(t - 0.15f, 0.1f);
    s.samples[i] = Saturate(tone.Process(0.5f * (a.Next(120.0f) + b.Next(127.0f)) * env), 1.4f);
  }
  Finish(s, 0.55f, 0.01f);
  return s;
}

SoundData HudBeep(float seconds) {
  SoundData s = Mono(seconds);
  const Adsr env{0.004f, 0.05f, 0.6f, 0.08f};
  Oscillator a(Wave::Sine), b(Wave::Sine), c(Wave::Triangle);
  for (size_t i = 0; i < s.samples.size(); ++i) {
    float t = TimeAt(i);
    s.samples[i] = (a.Next(880.0f) + 0.15f * b.Next(1760.0f) + 0.05f * c.Next(880.0f)) * env.At(t, 0.14f);
  }
  Finish(s, 0.7f, 0.01f);
  return s;
}

SoundData HudGo(float seconds) {
  // An octave above the count beeps, brighter and longer: the release of the planes.
  SoundData s = Mono(seconds);
  const Adsr env{0.004f, 0.12f, 0.7f, 0.25f};
  Oscillator a(Wave::Sine), b(Wave::Sine), buzz(Wave::Saw);
  Biquad soften(FilterType::LowPass, 5000.0f, 0.7f);
  for (size_t i = 0; i < s.samples.size(); ++i) {
    float t = TimeAt(i);
    float f = ExpSweep(1660.0f, 1760.0f, t, 0.03f);
    float x = 0.6f * a.Next(f) + 0.3f * b.Next(f * 2.0f) + 0.25f * soften.Process(buzz.Next(f * 0.5f));
    s.samples[i] = x * env.At(t, 0.45f);
  }
  Finish(s, 0.8f, 0.02f);
  return s;
}

// ---- Weapons

SoundData WeaponGun(float seconds) {
  // Short and front-loaded, so rapid repeats stay distinct instead of smearing.
  SoundData s = Mono(seconds);
  Noise noise(21);
  Biquad crack(FilterType::BandPass, 1800.0f, 0.9f);
  Oscillator thump(Wave::Sine);
  for (size_t i = 0; i < s.samples.size(); ++i) {
    float t = TimeAt(i);
    float n = noise.White();
    float body = crack.Process(n) * Decay(t, 0.014f) * 2.5f;
    float boom = thump.Next(ExpSweep(220.0f, 70.0f, t, 0.05f)) * Decay(t, 0.035f);
    float snap = n * Decay(t, 0.002f) * 0.5f;
    s.samples[i] = Saturate(body + boom + snap, 2.2f);
  }
  Finish(s, 0.8f, 0.02f);
  return s;
}

SoundData WeaponMissileLaunch(float seconds) {
  SoundData s = Mono(seconds);
  Noise noise(31);
  Biquad roar, hiss(FilterType::HighPass, 4000.0f, 0.7f);
  Oscillator thump(Wave::Sine), motor(Wave::Saw);
  OnePole motorTone(1200.0f);
  for (size_t i = 0; i < s.samples.size(); ++i) {
    float t = TimeAt(i);
    if (i % 16 == 0) roar.Set(FilterType::BandPass, ExpSweep(500.0f, 3200.0f, t, 1.1f), 0.9f);
    float ignite = thump.Next(ExpSweep(130.0f, 45.0f, t, 0.15f)) * Decay(t, 0.09f);
    float burn = roar.Process(noise.Pink()) * 3.0f * Ramp(t, 0.03f) * (0.35f + 0.65f * Decay(t, 0.25f));
    float air = hiss.Process(noise.White()) * 0.3f * Ramp(t, 0.05f) * Decay(t, 0.5f);
    float whine = motorTone.LowPass(motor.Next(ExpSweep(180.0f, 420.0f, t, 1.2f))) * 0.08f * Ramp(t, 0.1f);
    s.samples[i] = Saturate(ignite + burn + air + whine, 1.5f) * Decay(t, 0.6f);
  }
  Finish(s, 0.85f, 0.15f);
  return s;
}

SoundData WeaponMissileWhoosh(float seconds) {
  // Coloured in a loop pass so the noise's filters carry over the seam; the flutter's rates
  // are whole cycles per loop.
  SoundData s = Mono(seconds, true);
  const size_t n = s.samples.size();
  std::vector<float> body = White(n, 41), air = White(n, 42), rumble = White(n, 43);
  PinkFilter pink;
  Biquad band(FilterType::BandPass, 1600.0f, 0.8f), high(FilterType::HighPass, 5000.0f, 0.7f),
      low(FilterType::LowPass, 250.0f, 0.7f);
  const size_t warmup = FramesFor(0.5f);
  ProcessLoop(body, warmup, [&](float x) { return band.Process(pink.Process(x)); });
  ProcessLoop(air, warmup, [&](float x) { return high.Process(x); });
  ProcessLoop(rumble, warmup, [&](float x) { return low.Process(x); });
  for (size_t i = 0; i < n; ++i) {
    float flutter = 1.0f + 0.15f * SineAt(4.0, i) + 0.05f * SineAt(10.0, i, 0.3);
    s.samples[i] = (2.0f * body[i] + 0.35f * air[i] + 1.5f * rumble[i]) * flutter;
  }
  Normalize(s.samples, 0.7f);
  return s;
}

SoundData WeaponClusterRelease(float seconds) {
  SoundData s = Mono(seconds);
  Noise noise(51);
  OnePole thud(800.0f);
  Biquad crackle(FilterType::BandPass, 1200.0f, 1.0f);
  Oscillator clunk(Wave::Sine);
  struct Pop {
    float at, level;
  };
  static constexpr Pop kPops[] = {{0.14f, 0.5f}, {0.23f, 0.45f}, {0.31f, 0.4f}, {0.44f, 0.3f}};
  Oscillator popTones[4] = {Oscillator(Wave::Sine), Oscillator(Wave::Sine), Oscillator(Wave::Sine), Oscillator(Wave::Sine)};
  for (size_t i = 0; i < s.samples.size(); ++i) {
    float t = TimeAt(i);
    float n = noise.White();
    // The rack lets go: a low clunk and the ring of a metal latch.
    float release = clunk.Next(85.0f) * Decay(t, 0.05f) + thud.LowPass(n) * Decay(t, 0.03f) * 1.5f;
    float latch = 0;
    if (t >= 0.008f) {
      latch = (SineAt(1230.0, i) + 0.7f * SineAt(1870.0, i) + 0.5f * SineAt(2650.0, i) + 0.3f * SineAt(3720.0, i)) *
              Decay(t - 0.008f, 0.07f) * 0.25f;
    }
    // Then the bomblets spread out, each with a small pop that drops in pitch.
    float popNoise = 0, popTone = 0;
    for (size_t k = 0; k < 4; ++k) {
      float p = t - kPops[k].at;
      if (p < 0) continue;
      popNoise += kPops[k].level * Decay(p, 0.018f);
      popTone += kPops[k].level * popTones[k].Next(ExpSweep(420.0f, 160.0f, p, 0.05f)) * Decay(p, 0.04f);
    }
    s.samples[i] = release + latch + crackle.Process(n) * popNoise * 3.0f + 0.6f * popTone;
  }
  Finish(s, 0.8f, 0.05f);
  return s;
}

SoundData WeaponReload(float seconds) {
  SoundData s = Mono(seconds);
  Noise noise(61);
  const Adsr whirEnv{0.04f, 0.0f, 1.0f, 0.08f};
  Oscillator motor(Wave::Saw), latchTone(Wave::Sine), latchLow(Wave::Sine);
  Biquad gearbox(FilterType::LowPass, 1400.0f, 1.2f), teeth(FilterType::BandPass, 3000.0f, 1.5f),
      latch(FilterType::BandPass, 2500.0f, 1.2f);
  constexpr float kTick = 1.0f / 24.0f;  // gear teeth passing the pawl
  for (size_t i = 0; i < s.samples.size(); ++i) {
    float t = TimeAt(i);
    float n = noise.White();
    float whirLevel = whirEnv.At(t, 0.5f);
    float whir = gearbox.Process(motor.Next(ExpSweep(160.0f, 330.0f, t, 0.5f))) * (0.75f + 0.25f * SineAt(28.0, i));
    float ratchet = teeth.Process(n) * Decay(std::fmod(t, kTick), 0.0025f) * 1.5f;
    float l = t - 0.62f;
    float clack = l < 0 ? 0.0f
                        : latch.Process(n) * Decay(l, 0.008f) * 3.0f + latchTone.Next(900.0f) * Decay(l, 0.02f) * 0.6f +
                              latchLow.Next(160.0f) * Decay(l, 0.03f) * 0.8f;
    s.samples[i] = (whir * 0.6f + ratchet) * whirLevel + clack;
  }
  Finish(s, 0.7f, 0.03f);
  return s;
}

SoundData WeaponReloaded(float seconds) {
  SoundData s = Mono(seconds);
  Noise noise(71);
  Biquad clack(FilterType::BandPass, 2200.0f, 1.2f);
  Oscillator knock(Wave::Sine);
  const Adsr first{0.003f, 0.0f, 1.0f, 0.06f}, second{0.003f, 0.0f, 1.0f, 0.2f};
  for (size_t i = 0; i < s.samples.size(); ++i) {
    float t = TimeAt(i);
    float mech = clack.Process(noise.White()) * Decay(t, 0.01f) * 2.0f + knock.Next(600.0f) * Decay(t, 0.015f) * 0.5f;
    // A rising two-note chime: ready again.
    float d1 = (SineAt(1318.5, i) + 0.3f * SineAt(2637.0, i)) * first.At(t - 0.05f, 0.07f);
    float t2 = t - 0.14f;
    float d2 = (SineAt(1760.0, i) + 0.3f * SineAt(3520.0, i)) * second.At(t2, 0.08f) * (t2 > 0 ? Decay(t2, 0.25f) : 0);
    s.samples[i] = mech + 0.5f * (d1 + d2);
  }
  Finish(s, 0.7f, 0.02f);
  return s;
}

SoundData WeaponLockTone(float seconds) {
  // One beep; the launcher repeats it while a lock builds and holds.
  SoundData s = Mono(seconds);
  const Adsr env{0.004f, 0.0f, 1.0f, 0.03f};
  for (size_t i = 0; i < s.samples.size(); ++i) {
    float t = TimeAt(i);
    float x = SineAt(1320.0, i) + 0.2f * SineAt(3960.0, i) + 0.06f * SineAt(6600.0, i);
    s.samples[i] = x * env.At(t, 0.11f);
  }
  Finish(s, 0.55f, 0.01f);
  return s;
}

SoundData WeaponLocked(float seconds) {
  // A steady high two-tone once the lock is full: unlike the building beeps, it holds.
  SoundData s = Mono(seconds);
  const Adsr env{0.005f, 0.0f, 1.0f, 0.06f};
  for (size_t i = 0; i < s.samples.size(); ++i) {
    float t = TimeAt(i);
    double f = t < 0.22f ? 1760.0 : 1980.0;
    float x = SineAt(f, i) + 0.25f * SineAt(f * 2, i);
    s.samples[i] = x * env.At(t, 0.44f);
  }
  Finish(s, 0.55f, 0.01f);
  return s;
}

SoundData HudWarning(float seconds) {
  // A low, rough double beep, apart from every friendly tone: something is on the plane.
  SoundData s = Mono(seconds);
  const Adsr env{0.003f, 0.02f, 0.8f, 0.02f};
  Oscillator buzz(Wave::Square);
  for (size_t i = 0; i < s.samples.size(); ++i) {
    float t = TimeAt(i);
    float gate = t < 0.07f || (t > 0.1f && t < 0.17f) ? 1.0f : 0.0f;
    s.samples[i] = (0.6f * buzz.Next(520.0f) + 0.4f * SineAt(520.0, i)) * gate * env.At(t, 0.18f);
  }
  Finish(s, 0.6f, 0.01f);
  return s;
}

// ---- Impacts and pickups

SoundData FxHit(float seconds) {
  SoundData s = Mono(seconds);
  Noise noise(81);
  Biquad crack(FilterType::HighPass, 2000.0f, 0.7f);
  Oscillator thunk(Wave::Sine);
  for (size_t i = 0; i < s.samples.size(); ++i) {
    float t = TimeAt(i);
    // Inharmonic partials: struck sheet metal rather than a tuned bell.
    float ping = (SineAt(2150.0, i) * Decay(t, 0.06f) + 0.7f * SineAt(3370.0, i) * Decay(t, 0.045f) +
                  0.5f * SineAt(4710.0, i) * Decay(t, 0.03f)) *
                 0.5f;
    float snap = crack.Process(noise.White()) * Decay(t, 0.006f) * 1.5f;
    float body = thunk.Next(ExpSweep(300.0f, 160.0f, t, 0.04f)) * Decay(t, 0.03f);
    s.samples[i] = ping + snap + body;
  }
  Finish(s, 0.75f, 0.03f);
  return s;
}

// Near: a sharp crack, a deep boom and debris. Far: the air has taken the highs and the
// attack, the rumble lasts, and the ground sends an echo back.
SoundData Explosion(float seconds, bool near) {
  SoundData s = Mono(seconds);
  Noise noise(near ? 91 : 92);
  Biquad crackFilter(FilterType::HighPass, 800.0f, 0.7f), body, rumbleFilter(FilterType::LowPass, 140.0f, 0.7f),
      debris(FilterType::BandPass, 2500.0f, 0.8f), air(FilterType::LowPass, 700.0f, 0.6f);
  Oscillator boom(Wave::Sine);
  Reverb room(near ? 0.6f : 0.8f, 0.5f);
  Delay echo(0.42f, 0.35f, 600.0f);
  const float attack = near ? 0.004f : 0.03f;
  const float bodyRing = near ? 0.45f : 0.7f, rumbleRing = near ? 1.0f : 1.5f;
  float crackle = 0;
  const float crackleFall = std::exp(-1.0f / (kRate * 0.003f));
  for (size_t i = 0; i < s.samples.size(); ++i) {
    float t = TimeAt(i);
    if (i % 16 == 0) body.Set(FilterType::LowPass, ExpSweep(near ? 3000.0f : 1200.0f, 250.0f, t, 0.8f), 0.7f);
    float n = noise.White();
    float crack = near ? crackFilter.Process(n) * Decay(t, 0.02f) * 1.2f : 0.0f;
    float low = Saturate(boom.Next(near ? ExpSweep(100.0f, 32.0f, t, 0.5f) : ExpSweep(80.0f, 28.0f, t, 0.6f)) *
                             Decay(t, near ? 0.4f : 0.6f) * Ramp(t, attack),
                         2.5f);
    float blast = body.Process(n) * Ramp(t, attack) * Decay(t, bodyRing) * 1.3f;
    float rumble = rumbleFilter.Process(noise.Brown()) * Decay(t, rumbleRing) * Ramp(t, 0.05f) * 1.5f;
    // Debris: sparse ticks whose rate dies away with the blast.
    if (t > 0.15f && noise.Uniform() < 40.0f * Decay(t, 0.6f) / kRate) crackle += (0.3f + 0.7f * noise.Uniform()) * Decay(t, 0.7f);
    crackle *= crackleFall;
    float bits = debris.Process(n) * crackle * (near ? 0.8f : 0.3f);
    float x = Saturate(crack + low + blast + rumble + bits, 1.5f);
    if (!near) {
      x = air.Process(x);
      x += 0.35f * echo.Process(x);
    }
    float wetLeft = 0, wetRight = 0;
    room.Process(x, wetLeft, wetRight);
    s.samples[i] = x + (near ? 0.25f : 0.4f) * wetLeft;
  }
  Finish(s, near ? 0.95f : 0.8f, near ? 0.3f : 0.4f);
  return s;
}

SoundData FxExplosionNear(float seconds) { return Explosion(seconds, true); }
SoundData FxExplosionFar(float seconds) { return Explosion(seconds, false); }

SoundData FxPickup(float seconds) {
  SoundData s = Mono(seconds);
  Noise noise(101);
  std::vector<float> note;
  static constexpr float kArpeggio[] = {84, 88, 91, 96};  // C6 E6 G6 C7
  for (size_t k = 0; k < 4; ++k) {
    RenderNote(Instrument::Bell, MidiToHz(kArpeggio[k]), 0.08f, 0.8f, noise, note);
    AddInto(s.samples, note, FramesFor(0.06f * static_cast<float>(k)), 1.0f);
  }
  Delay echo(0.09f, 0.3f, 6000.0f);
  for (float& x : s.samples) x += 0.3f * echo.Process(x);
  Finish(s, 0.7f, 0.05f);
  return s;
}

// ---- Engines

// Both loops last two seconds and every periodic part makes whole cycles in that time, so
// they repeat without a seam at any playback pitch.
constexpr float kEngineLoop = 2.0f;

SoundData EnginePropeller(float seconds) {
  SoundData s = Mono(seconds, true);
  const size_t n = s.samples.size();
  // Firing strokes at 45 Hz with their harmonics, the blades passing at twice that. 45 Hz
  // is exactly 980 samples, so one period is made and repeated; the loop holds 90 of them.
  constexpr size_t kPeriod = 980;
  static_assert(kRate == 45 * kPeriod, "the firing period must be a whole number of samples");
  std::vector<float> period(kPeriod, 0.0f);
  for (int k = 1; k <= 32; ++k) {
    float level = (k == 2 ? 2.0f : k == 4 ? 1.3f : 1.0f) / std::pow(static_cast<float>(k), 0.8f);
    double phase = 0.37 * k;  // spread phases so the sum is a buzz, not a spike train
    for (size_t i = 0; i < kPeriod; ++i) period[i] += level * SineAt(45.0 * k, i, phase);
  }
  // No two strokes are quite alike: each gets its own strength, eased from one to the next
  // and wrapping round the loop.
  Noise jitter(112);
  std::vector<float> stroke(n / kPeriod);
  for (float& g : stroke) g = 0.8f + 0.4f * jitter.Uniform();
  std::vector<float> wash = White(n, 111);
  PinkFilter pink;
  Biquad band(FilterType::BandPass, 600.0f, 0.7f);
  const size_t warmup = FramesFor(0.5f);
  ProcessLoop(wash, warmup, [&](float x) { return band.Process(pink.Process(x)); });
  for (size_t i = 0; i < n; ++i) {
    const size_t k = i / kPeriod;
    const float u = static_cast<float>(i % kPeriod) / static_cast<float>(kPeriod);
    const float strength = stroke[k] + (stroke[(k + 1) % stroke.size()] - stroke[k]) * u;
    float chop = 1.0f + 0.6f * SineAt(90.0, i);  // air chopped by the blades
    float wobble = 1.0f + 0.04f * SineAt(0.5, i) + 0.03f * SineAt(1.5, i, 0.2);
    s.samples[i] = Saturate((0.25f * strength * period[i % kPeriod] + 0.5f * wash[i] * chop) * wobble, 1.3f);
  }
  Biquad muffle(FilterType::LowPass, 2500.0f, 0.7f);
  ProcessLoop(s.samples, warmup, [&](float x) { return muffle.Process(x); });
  Normalize(s.samples, 0.7f);
  return s;
}

SoundData EngineJet(float seconds) {
  SoundData s = Mono(seconds, true);
  const size_t n = s.samples.size();
  std::vector<float> roar = White(n, 121), rumble = White(n, 122), hiss = White(n, 123);
  PinkFilter pink;
  Biquad roarFilter(FilterType::LowPass, 900.0f, 0.6f), rumbleFilter(FilterType::LowPass, 120.0f, 0.7f),
      hissFilter(FilterType::BandPass, 3000.0f, 0.8f);
  const size_t warmup = FramesFor(0.5f);
  ProcessLoop(roar, warmup, [&](float x) { return roarFilter.Process(pink.Process(x)); });
  ProcessLoop(rumble, warmup, [&](float x) { return rumbleFilter.Process(x); });
  ProcessLoop(hiss, warmup, [&](float x) { return hissFilter.Process(x); });
  for (size_t i = 0; i < n; ++i) {
    // The turbine's whine rides on the roar with a slow swell.
    float whine = (0.08f * SineAt(3200.0, i) + 0.04f * SineAt(4850.0, i) + 0.03f * SineAt(6400.0, i)) *
                  (1.0f + 0.2f * SineAt(1.5, i));
    s.samples[i] = Saturate(0.6f * roar[i] + 5.0f * rumble[i] + 0.25f * hiss[i] + whine, 1.2f);
  }
  OnePole dc(20.0f);  // the pink roar's filters magnify the noise's small offset
  ProcessLoop(s.samples, warmup, [&](float x) { return dc.HighPass(x); });
  Normalize(s.samples, 0.75f);
  return s;
}

// ---- Intro

SoundData IntroSwell(float seconds) {
  // A wide D chord that rises into tune as its filter opens, with air rushing up under it.
  const float peakAt = 2.2f;
  SoundData s;
  s.channels = 2;
  const size_t frames = FramesFor(seconds);
  s.samples.assign(frames * 2, 0.0f);
  static constexpr float kChord[] = {50, 57, 62, 66, 69, 76};  // D3 A3 D4 F#4 A4 E5
  Noise noise(131);
  std::vector<Oscillator> voices;  // three detuned saws per chord note
  for (size_t v = 0; v < std::size(kChord) * 3; ++v) voices.emplace_back(Wave::Saw, noise.Uniform());
  static constexpr float kDetune[3] = {-8.0f, 0.0f, 8.0f};
  Biquad toneLeft, toneRight, airLeft, airRight;
  Reverb room(0.7f, 0.4f);
  for (size_t i = 0; i < frames; ++i) {
    float t = TimeAt(i);
    if (i % 16 == 0) {
      float cutoff = ExpSweep(250.0f, 6000.0f, t, peakAt);
      toneLeft.Set(FilterType::LowPass, cutoff, 0.9f);
      toneRight.Set(FilterType::LowPass, cutoff * 1.05f, 0.9f);
      float rush = ExpSweep(300.0f, 5000.0f, t, peakAt);
      airLeft.Set(FilterType::BandPass, rush, 1.2f);
      airRight.Set(FilterType::BandPass, rush * 1.1f, 1.2f);
    }
    float rise = t < peakAt ? (t / peakAt) * (t / peakAt) : std::pow(std::max(0.0f, 1.0f - (t - peakAt) / (seconds - peakAt)), 2.0f);
    float glide = ExpSweep(0.94f, 1.0f, t, 1.8f);
    float left = 0, right = 0;
    for (size_t v = 0; v < voices.size(); ++v) {
      size_t note = v / 3;
      float x = voices[v].Next(MidiToHz(kChord[note]) * glide * Cents(kDetune[v % 3]));
      (note % 2 == 0 ? left : right) += x;
      (note % 2 == 0 ? right : left) += 0.4f * x;
    }
    float n = noise.Pink();
    float airLevel = 0.6f * rise * Ramp(t, peakAt);
    left = toneLeft.Process(left) * 0.15f + airLeft.Process(n) * airLevel * 1.5f;
    right = toneRight.Process(right) * 0.15f + airRight.Process(n) * airLevel * 1.5f;
    float sub = SineAt(73.42, i) * 0.25f * rise;
    left = (left + sub) * rise;
    right = (right + sub) * rise;
    float wetLeft = 0, wetRight = 0;
    room.Process(0.5f * (left + right), wetLeft, wetRight);
    s.samples[2 * i] = left + 0.5f * wetLeft;
    s.samples[2 * i + 1] = right + 0.5f * wetRight;
  }
  Normalize(s.samples, 0.85f);
  FadeOut(s.samples, 2, 0.05f);
  return s;
}

// ---- Jingles

Song MusicVictory() {
  // A rising fanfare in C that lands on a held chord with a cymbal and a sparkle.
  Song song;
  song.bpm = 132;
  song.bars = 2;
  song.loop = false;
  song.tail = 0.6f;
  song.roomSize = 0.65f;
  song.seed = 201;
  Track& lead = song.AddTrack(Instrument::Brass, 0.8f, 0.1f, 0.35f);
  Melody(lead, "G4 C5 E5 G5 - E5 G5 C6 - - - - - - - -", 0.5, 0, 0.9f);
  Track& harmony = song.AddTrack(Instrument::Brass, 0.55f, -0.3f, 0.35f);
  Melody(harmony, "E4 G4 C5 E5 - C5 E5 G5 - - - - - - - -", 0.5, 0, 0.75f);
  Track& pad = song.AddTrack(Instrument::Pad, 0.5f, 0.0f, 0.5f);
  ChordPattern(pad, ParseProgression("C"), 8, "C", 7.5, 0, 7.5, 48, 0.8f);
  Track& bass = song.AddTrack(Instrument::Bass, 0.35f, 0.0f, 0.1f);
  Melody(bass, "C3 - - - - - - C2 - - - - - - - -", 0.5, 0, 0.9f);
  Track& timpani = song.AddTrack(Instrument::Tom, 0.5f, 0.0f, 0.3f);
  timpani.notes = {{0, 1, 43, 0.9f, 0}, {3, 0.5, 43, 0.6f, 0}, {3.25, 0.5, 43, 0.7f, 0}, {3.5, 1, 36, 1.0f, 0}};
  Track& crash = song.AddTrack(Instrument::Crash, 0.45f, 0.2f, 0.4f);
  crash.notes = {{3.5, 1, 60, 1.0f, 0}};
  Track& sparkle = song.AddTrack(Instrument::Bell, 0.35f, -0.2f, 0.5f);
  Melody(sparkle, "C6 E6 G6 C7 - - - - - - - -", 0.25, 3.5, 0.7f);
  return song;
}

Song MusicDefeat() {
  // A falling line in A minor through the dominant, settling low and quiet.
  Song song;
  song.bpm = 96;
  song.beatsPerBar = 3;
  song.bars = 2;
  song.loop = false;
  song.tail = 0.8f;
  song.roomSize = 0.7f;
  song.roomDamping = 0.6f;
  song.seed = 211;
  Track& lead = song.AddTrack(Instrument::Brass, 0.7f, 0.1f, 0.45f);
  Melody(lead, "E5 - D5 - B4 - - - A4 - - -", 0.5, 0, 0.65f);
  Track& pad = song.AddTrack(Instrument::Pad, 0.6f, 0.0f, 0.5f);
  ChordPattern(pad, ParseProgression("Am Dm E E Am Am"), 1, "C C C - C -", 1, 0, 6, 52, 0.7f);
  Track& bass = song.AddTrack(Instrument::Bass, 0.42f, 0.0f, 0.1f);
  ChordPattern(bass, ParseProgression("Am Dm E E Am Am"), 1, "1 1 1 - 1 -", 1, 0, 6, 40, 0.7f);
  Track& drum = song.AddTrack(Instrument::Tom, 0.6f, 0.0f, 0.4f);
  drum.notes = {{4, 1, 38, 0.7f, 0}};
  return song;
}

// ---- Music loops: described in the music folder of the assets, one song file each

// A loop that cannot be read is silent (no frames, as a missing sound) and says why.
bool LoadMusic(const std::string& path, Song& song) {
  std::string why;
  if (LoadSong(path, song, why)) return true;
  std::fprintf(stderr, "music: %s\n", why.c_str());
  return false;
}

// ---- Skills

// The afterburner's roar: a loop of deep pink rumble, a torn-paper crackle and a low throb
// whose rates make whole cycles in the loop.
SoundData SkillAfterburner(float seconds) {
  SoundData s = Mono(seconds, true);
  const size_t n = s.samples.size();
  std::vector<float> roar = White(n, 201), crackle = White(n, 202);
  PinkFilter pink;
  Biquad roarFilter(FilterType::LowPass, 600.0f, 0.7f), crackleFilter(FilterType::BandPass, 2500.0f, 1.2f);
  const size_t warmup = FramesFor(0.5f);
  ProcessLoop(roar, warmup, [&](float x) { return roarFilter.Process(pink.Process(x)); });
  ProcessLoop(crackle, warmup, [&](float x) { return crackleFilter.Process(x); });
  for (size_t i = 0; i < n; ++i) {
    float throb = 1.0f + 0.25f * SineAt(6.0, i) + 0.1f * SineAt(14.0, i, 0.2);
    float spit = crackle[i] * (0.5f + 0.5f * SineAt(22.0, i));
    s.samples[i] = Saturate((1.4f * roar[i] + 0.5f * spit) * throb, 1.5f);
  }
  OnePole dc(20.0f);
  ProcessLoop(s.samples, warmup, [&](float x) { return dc.HighPass(x); });
  Normalize(s.samples, 0.8f);
  return s;
}

// The ram charging: a growl climbing under a rush of air.
SoundData SkillRam(float seconds) {
  SoundData s = Mono(seconds);
  Oscillator growl(Wave::Saw), sub(Wave::Sine);
  Noise noise(203);
  Biquad air(FilterType::BandPass, 900.0f, 0.7f), tame(FilterType::LowPass, 1800.0f, 0.7f);
  for (size_t i = 0; i < s.samples.size(); ++i) {
    float t = TimeAt(i);
    float hz = ExpSweep(70.0f, 210.0f, t, 0.7f);
    float body = tame.Process(growl.Next(hz)) * 0.6f + sub.Next(hz * 0.5f) * 0.5f;
    float rush = air.Process(noise.White()) * Ramp(t, 0.5f);
    s.samples[i] = (body + 1.5f * rush) * Ramp(t, 0.03f);
  }
  Finish(s, 0.8f, 0.2f);
  return s;
}

// The ram striking: a heavy, dull clang of thick plate and a crunch.
SoundData SkillRamImpact(float seconds) {
  SoundData s = Mono(seconds);
  Noise noise(204);
  Biquad crunch(FilterType::BandPass, 1200.0f, 0.9f);
  Oscillator thud(Wave::Sine);
  for (size_t i = 0; i < s.samples.size(); ++i) {
    float t = TimeAt(i);
    float clang = (SineAt(410.0, i) * Decay(t, 0.18f) + 0.6f * SineAt(655.0, i) * Decay(t, 0.12f) +
                   0.4f * SineAt(1130.0, i) * Decay(t, 0.08f)) *
                  0.6f;
    float grit = crunch.Process(noise.White()) * Decay(t, 0.05f) * 2.0f;
    float body = thud.Next(ExpSweep(140.0f, 60.0f, t, 0.1f)) * Decay(t, 0.12f);
    s.samples[i] = clang + grit + body;
  }
  Finish(s, 0.85f, 0.1f);
  return s;
}

// Going hidden: a glassy chord that slides down and wavers away.
SoundData SkillStealth(float seconds) {
  SoundData s = Mono(seconds);
  Oscillator a(Wave::Sine), b(Wave::Sine), c(Wave::Triangle);
  for (size_t i = 0; i < s.samples.size(); ++i) {
    float t = TimeAt(i);
    float slide = ExpSweep(1.0f, 0.7f, t, 1.0f);
    float tremolo = 0.6f + 0.4f * SineAt(9.0, i);
    float chord = a.Next(1320.0f * slide) + 0.8f * b.Next(1980.0f * slide) + 0.3f * c.Next(2640.0f * slide);
    s.samples[i] = chord * tremolo * Ramp(t, 0.05f) * Decay(t, 0.45f);
  }
  Finish(s, 0.6f, 0.2f);
  return s;
}

// The jump's flash: an electric zap sweeping up.
SoundData SkillJump(float seconds) {
  SoundData s = Mono(seconds);
  Oscillator zap(Wave::Square), tone(Wave::Sine);
  Noise noise(205);
  Biquad soft(FilterType::LowPass, 3500.0f, 0.7f), fizz(FilterType::HighPass, 4000.0f, 0.7f);
  for (size_t i = 0; i < s.samples.size(); ++i) {
    float t = TimeAt(i);
    float hz = ExpSweep(250.0f, 2200.0f, t, 0.25f);
    float body = soft.Process(zap.Next(hz)) * 0.4f + tone.Next(hz * 0.5f) * 0.5f;
    s.samples[i] = (body + 0.5f * fizz.Process(noise.White()) * Decay(t, 0.1f)) * Decay(t, 0.16f);
  }
  Finish(s, 0.75f, 0.1f);
  return s;
}

// Armour plates bolting on: three clanks, each a little higher.
SoundData SkillArmor(float seconds) {
  SoundData s = Mono(seconds);
  Noise noise(206);
  Biquad snap(FilterType::HighPass, 1800.0f, 0.7f);
  for (int k = 0; k < 3; ++k) {
    const size_t start = FramesFor(0.16f * static_cast<float>(k));
    const double pitch = 1.0 + 0.12 * k;
    for (size_t i = start; i < s.samples.size(); ++i) {
      float t = TimeAt(i - start);
      float ring = (SineAt(780.0 * pitch, i) * Decay(t, 0.09f) + 0.6f * SineAt(1290.0 * pitch, i) * Decay(t, 0.06f));
      s.samples[i] += (ring + snap.Process(noise.White()) * Decay(t, 0.008f)) * 0.5f;
    }
  }
  Finish(s, 0.8f, 0.1f);
  return s;
}

// The cold snap over the enemy side: a sweep of icy air down through a high chime.
SoundData SkillFreeze(float seconds) {
  SoundData s = Mono(seconds);
  Noise noise(207);
  Biquad ice(FilterType::BandPass, 6000.0f, 1.5f), wind(FilterType::BandPass, 900.0f, 0.8f);
  Oscillator chime(Wave::Sine), chime2(Wave::Sine);
  for (size_t i = 0; i < s.samples.size(); ++i) {
    float t = TimeAt(i);
    float hz = ExpSweep(2800.0f, 900.0f, t, 1.2f);
    if (i % 64 == 0) ice.Set(FilterType::BandPass, ExpSweep(7000.0f, 1500.0f, t, 1.2f), 1.5f);
    float air = ice.Process(noise.White()) * 1.2f + wind.Process(noise.White()) * 0.6f;
    float bell = (chime.Next(hz) + 0.5f * chime2.Next(hz * 1.5f)) * 0.3f;
    s.samples[i] = (air + bell) * Ramp(t, 0.08f) * Decay(t, 0.6f);
  }
  Finish(s, 0.7f, 0.3f);
  return s;
}

// ---- The table

// A sound is made by a builder to a length of `seconds`, or rendered from a song written in
// code (`score`) or read from a file of the music folder (`song`). The length is known
// without making the sound, so a clip can be described long before (or without) its samples.
struct Entry {
  SoundBank::SoundInfo info;
  float seconds;
  SoundData (*build)(float seconds);
  Song (*score)() = nullptr;
  const char* song = nullptr;
};

const Entry kSounds[] = {
    {{"ui/highlight", 0.03f, 0.1f, 1, false}, 0.06f, UiHighlight},
    {{"ui/click", 0.04f, 0.12f, 1, false}, 0.08f, UiClick},
    {{"ui/disabled", 0.1f, 0.3f, 1, false}, 0.2f, UiDisabled},
    {{"ui/error", 0.2f, 0.45f, 1, false}, 0.32f, UiError},
    {{"hud/beep", 0.15f, 0.4f, 1, false}, 0.25f, HudBeep},
    {{"hud/go", 0.4f, 1.0f, 1, false}, 0.75f, HudGo},
    {{"weapon/gun", 0.08f, 0.2f, 1, false}, 0.13f, WeaponGun},
    {{"weapon/missile_launch", 0.8f, 1.6f, 1, false}, 1.3f, WeaponMissileLaunch},
    {{"weapon/missile_whoosh", 1.0f, 3.0f, 1, true}, 1.5f, WeaponMissileWhoosh},
    {{"weapon/cluster_release", 0.4f, 0.9f, 1, false}, 0.7f, WeaponClusterRelease},
    {{"weapon/reload", 0.5f, 1.2f, 1, false}, 0.85f, WeaponReload},
    {{"weapon/reloaded", 0.2f, 0.6f, 1, false}, 0.45f, WeaponReloaded},
    {{"weapon/lock_tone", 0.1f, 0.3f, 1, false}, 0.16f, WeaponLockTone},
    {{"weapon/locked", 0.3f, 0.8f, 1, false}, 0.5f, WeaponLocked},
    {{"hud/warning", 0.1f, 0.4f, 1, false}, 0.2f, HudWarning},
    {{"fx/hit", 0.15f, 0.4f, 1, false}, 0.28f, FxHit},
    {{"fx/explosion_near", 1.5f, 3.0f, 1, false}, 2.6f, FxExplosionNear},
    {{"fx/explosion_far", 2.5f, 4.5f, 1, false}, 3.6f, FxExplosionFar},
    {{"fx/pickup", 0.3f, 0.8f, 1, false}, 0.6f, FxPickup},
    {{"skill/afterburner", 1.0f, 2.0f, 1, true}, 1.5f, SkillAfterburner},
    {{"skill/ram", 0.6f, 1.2f, 1, false}, 0.9f, SkillRam},
    {{"skill/ram_impact", 0.4f, 1.0f, 1, false}, 0.7f, SkillRamImpact},
    {{"skill/stealth", 0.8f, 1.5f, 1, false}, 1.2f, SkillStealth},
    {{"skill/jump", 0.3f, 0.8f, 1, false}, 0.5f, SkillJump},
    {{"skill/armor", 0.5f, 1.0f, 1, false}, 0.8f, SkillArmor},
    {{"skill/freeze", 1.0f, 2.0f, 1, false}, 1.5f, SkillFreeze},
    {{"engine/prop", 1.0f, 3.0f, 1, true}, kEngineLoop, EnginePropeller},
    {{"engine/jet", 1.0f, 3.0f, 1, true}, kEngineLoop, EngineJet},
    {{"intro/swell", 2.0f, 3.0f, 2, false}, 2.6f, IntroSwell},
    {{"music/victory", 3.0f, 5.0f, 2, false}, 0, nullptr, MusicVictory},
    {{"music/defeat", 3.0f, 5.0f, 2, false}, 0, nullptr, MusicDefeat},
    {{"music/battle_1", 20.0f, 40.0f, 2, true}, 0, nullptr, nullptr, "battle_1.song"},
    {{"music/battle_2", 20.0f, 40.0f, 2, true}, 0, nullptr, nullptr, "battle_2.song"},
    {{"music/battle_3", 20.0f, 40.0f, 2, true}, 0, nullptr, nullptr, "battle_3.song"},
    {{"music/menu", 20.0f, 45.0f, 2, true}, 0, nullptr, nullptr, "menu.song"},
    {{"music/race", 20.0f, 40.0f, 2, true}, 0, nullptr, nullptr, "race.song"},
};

const Entry* FindEntry(std::string_view name) {
  for (const Entry& e : kSounds)
    if (e.info.name == name) return &e;
  return nullptr;
}
}  // namespace

namespace SoundBank {
std::vector<std::string_view> Names() {
  std::vector<std::string_view> names;
  for (const Entry& e : kSounds) names.push_back(e.info.name);
  return names;
}

const SoundInfo* Find(std::string_view name) {
  const Entry* e = FindEntry(name);
  return e ? &e->info : nullptr;
}

SoundData Build(std::string_view name, const std::string& musicFolder) {
  const Entry* e = FindEntry(name);
  if (!e) return SoundData{};
  if (e->build) return e->build(e->seconds);
  Song song;
  if (e->score) song = e->score();
  else if (!LoadMusic(musicFolder + "/" + e->song, song)) return SoundData{};
  return Render(song);
}

SoundShape Shape(std::string_view name, const std::string& musicFolder) {
  const Entry* e = FindEntry(name);
  if (!e) return SoundShape{};
  if (e->build) return SoundShape{FramesFor(e->seconds), e->info.channels, kRate};
  Song song;
  if (e->score) song = e->score();
  else if (!LoadMusic(musicFolder + "/" + e->song, song)) return SoundShape{};
  return SoundShape{RenderedFrames(song), 2, kRate};
}

std::string_view SongFile(std::string_view name) {
  const Entry* e = FindEntry(name);
  return e && e->song ? std::string_view(e->song) : std::string_view();
}
}  // namespace SoundBank
