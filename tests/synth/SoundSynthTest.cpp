// The synthesiser's building blocks: in tune, band-limited, filters that pass and stop what
// they should, envelopes without clicks, repeatable noise, and effects that die away.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "content/synth/Synth.h"

using namespace Synth;

namespace {
// Power of one frequency in a signal (Goertzel), normalised by length.
double PowerAt(const std::vector<float>& x, double hz) {
  const double w = 2.0 * 3.14159265358979 * hz / kRate, c = 2.0 * std::cos(w);
  // s1 and s2 hold the last two filter states; after the last sample they alone give the power at
  // hz, so no full spectrum is needed.
  double s1 = 0, s2 = 0;
  for (float v : x) {
    double s0 = v + c * s1 - s2;
    s2 = s1;
    s1 = s0;
  }
  // Dividing by the length squared makes a sine of amplitude A read about A * A / 4 however long
  // the signal is; x must not be empty.
  return (s1 * s1 + s2 * s2 - c * s1 * s2) / (static_cast<double>(x.size()) * x.size());
}

// from must lie below x.size(): an equal value divides zero by zero. Callers pass a later start to
// leave out a filter's settling or to measure only a tail.
float RmsFrom(const std::vector<float>& x, size_t from) {
  double sum = 0;
  for (size_t i = from; i < x.size(); ++i) sum += static_cast<double>(x[i]) * x[i];
  return static_cast<float>(std::sqrt(sum / static_cast<double>(x.size() - from)));
}

// One oscillator makes the whole tone, so its phase runs on from sample to sample.
std::vector<float> Tone(Wave wave, float hz, float seconds) {
  Oscillator osc(wave);
  std::vector<float> x(FramesFor(seconds));
  for (float& s : x) s = osc.Next(hz);
  return x;
}

TEST(SoundSynthTest, OscillatorsPlayInTuneWithinFullScale) {
  for (Wave wave : {Wave::Sine, Wave::Saw, Wave::Square, Wave::Triangle}) {
    SCOPED_TRACE(static_cast<int>(wave));
    std::vector<float> x = Tone(wave, 440.0f, 1.0f);
    int rising = 0;
    float peak = 0;
    for (size_t i = 1; i < x.size(); ++i) {
      // One upward zero crossing per cycle gives 440 in one second. The first or last may fall
      // outside the buffer, hence the tolerance of 1.
      if (x[i - 1] < 0 && x[i] >= 0) ++rising;
      peak = std::max(peak, std::fabs(x[i]));
    }
    EXPECT_NEAR(rising, 440, 1);
    EXPECT_GT(peak, 0.9f);
    EXPECT_LT(peak, 1.2f);  // the smoothed edges may overshoot a little, never wildly
  }
}

TEST(SoundSynthTest, BrightWavesFoldBackLittleAliasing) {
  // A 3 kHz saw's 9th and 11th harmonics lie above the Nyquist limit and fold back to 17.1 and
  // 11.1 kHz; an unsmoothed saw puts them about 20 dB under the tone, ours much lower.
  for (Wave wave : {Wave::Saw, Wave::Square}) {
    SCOPED_TRACE(static_cast<int>(wave));
    std::vector<float> x = Tone(wave, 3000.0f, 1.0f);
    const double tone = PowerAt(x, 3000.0);
    // Folding is about 44100 Hz: 44100 - 9 * 3000 = 17100 and 44100 - 11 * 3000 = 11100. Both
    // harmonics are odd, so the same pair serves the square, which has no even ones.
    for (double alias : {11100.0, 17100.0}) EXPECT_LT(10.0 * std::log10(PowerAt(x, alias) / tone), -28.0) << alias;
  }
}

TEST(SoundSynthTest, FiltersPassAndStopTheirBands) {
  struct Case {
    FilterType type;
    float cutoff, probe, minGain, maxGain;
  };
  // The probes sit well inside or far outside each band. A decade out, a second-order low or high
  // pass leaves about 0.01, while a band pass with Q 0.707 falls only to about 0.14, hence its
  // looser 0.15.
  const Case cases[] = {
      {FilterType::LowPass, 500.0f, 100.0f, 0.9f, 1.1f},    {FilterType::LowPass, 500.0f, 5000.0f, 0.0f, 0.02f},
      {FilterType::HighPass, 2000.0f, 10000.0f, 0.9f, 1.1f}, {FilterType::HighPass, 2000.0f, 200.0f, 0.0f, 0.02f},
      {FilterType::BandPass, 1000.0f, 1000.0f, 0.9f, 1.1f}, {FilterType::BandPass, 1000.0f, 100.0f, 0.0f, 0.15f},
      {FilterType::BandPass, 1000.0f, 10000.0f, 0.0f, 0.15f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.type) << " at " << c.cutoff << " probed at " << c.probe);
    Biquad filter(c.type, c.cutoff, 0.707f);
    std::vector<float> in = Tone(Wave::Sine, c.probe, 0.5f), out(in.size());
    for (size_t i = 0; i < in.size(); ++i) out[i] = filter.Process(in[i]);
    // Measuring only the second half skips the filter's start-up transient; input and output use
    // the same window, so the tone's own level cancels out.
    const size_t settled = in.size() / 2;
    float gain = RmsFrom(out, settled) / RmsFrom(in, settled);
    EXPECT_GE(gain, c.minGain);
    EXPECT_LE(gain, c.maxGain);
  }
  OnePole smooth(500.0f);
  std::vector<float> high = Tone(Wave::Sine, 8000.0f, 0.2f);
  for (float& s : high) s = smooth.LowPass(s);
  // A first-order slope passes roughly 500 / 8000 = 0.06 of the tone. The square root of 0.5 is
  // the RMS of a full-scale sine, so the limit is a gain of 0.1.
  EXPECT_LT(RmsFrom(high, high.size() / 2), 0.1f * std::sqrt(0.5f));
}

TEST(SoundSynthTest, EnvelopeRisesHoldsAndFallsToSilence) {
  // With a 0.5 s gate the level peaks at 0.01 s, has settled on 0.6 by 0.11 s, and reaches zero at
  // 0.7 s, 0.2 s after the gate closes.
  const Adsr env{0.01f, 0.1f, 0.6f, 0.2f};
  const float gate = 0.5f;
  EXPECT_FLOAT_EQ(env.At(0.0f, gate), 0.0f);
  EXPECT_NEAR(env.At(0.01f, gate), 1.0f, 1e-4f);
  EXPECT_FLOAT_EQ(env.At(0.3f, gate), 0.6f);
  EXPECT_NEAR(env.At(gate + 0.2f, gate), 0.0f, 1e-6f);
  EXPECT_FLOAT_EQ(env.At(-0.1f, gate), 0.0f);
  float previous = 0;
  for (size_t i = 0; i < FramesFor(env.Length(gate)); ++i) {
    float v = env.At(static_cast<float>(i) / kRate, gate);
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
    // A straight 0.01 s attack climbs about 1/441 = 0.0023 a sample, so 0.01 leaves room for
    // curved segments yet catches a step that would click. previous starts at 0, so the first
    // sample is checked too.
    ASSERT_LT(std::fabs(v - previous), 0.01f) << "jump at sample " << i;
    previous = v;
  }
  // A note let go during its attack releases from where it got to, not from full level.
  EXPECT_LT(env.At(0.006f, 0.005f), 0.5f);
}

TEST(SoundSynthTest, FastShapesMatchTheLibrary) {
  // SinCycle takes its phase in cycles, not radians, and must also wrap negative phases and those
  // beyond one cycle.
  for (float c = -3.0f; c < 3.0f; c += 0.0137f) ASSERT_NEAR(SinCycle(c), std::sin(kTwoPi * c), 1e-5f) << c;
  // The ratio tests relative error: near x = -30 the true value is about 1e-13, and an absolute
  // tolerance would pass even a plain zero.
  for (float x = -30.0f; x <= 0.0f; x += 0.0173f) ASSERT_NEAR(FastExp(x) / std::exp(x), 1.0f, 5e-5f) << x;
  // The true value, about 1e-87, is below the smallest float, so exactly zero is the right answer.
  EXPECT_EQ(FastExp(-200.0f), 0.0f);
  for (float x = -1.0f; x <= 1.0f; x += 0.01f) {
    float y = Saturate(x, 2.0f);
    ASSERT_LE(std::fabs(y), 1.0f + 1e-6f);
    ASSERT_NEAR(y, -Saturate(-x, 2.0f), 1e-6f);
  }
  EXPECT_NEAR(Saturate(1.0f, 2.0f), 1.0f, 1e-6f);
}

TEST(SoundSynthTest, SoftLimitKeepsQuietSamplesAndNeverReachesFullScale) {
  std::vector<float> x{0.0f, 0.3f, -0.69f, 0.8f, -1.5f, 4.0f, 100.0f};
  // 0.7 is the knee: samples under it must come through unchanged, while 0.8 must land between 0.7
  // and 0.8.
  SoftLimit(x, 0.7f);
  EXPECT_FLOAT_EQ(x[1], 0.3f);
  EXPECT_FLOAT_EQ(x[2], -0.69f);
  EXPECT_GT(x[3], 0.7f);
  EXPECT_LT(x[3], 0.8f);
  for (float s : x) EXPECT_LE(std::fabs(s), 1.0f);
  EXPECT_LT(x[4], -0.7f);
  // The curve is nearly flat this far above the knee, so the slack lets 4.0 and 100.0 come out
  // equal to within rounding.
  EXPECT_LT(x[5], x[6] + 1e-6f);  // still in order
}

TEST(SoundSynthTest, NoiseRepeatsPerSeedAndHasItsColour) {
  Noise a(7), b(7), c(8);
  bool differs = false;
  double sum = 0;
  for (int i = 0; i < 10000; ++i) {
    float x = a.White();
    ASSERT_EQ(x, b.White());
    // All three generators advance once per pass. The comparison with b only means something while
    // a and b stay in step.
    differs |= x != c.White();
    ASSERT_GE(x, -1.0f);
    ASSERT_LE(x, 1.0f);
    sum += x;
  }
  EXPECT_TRUE(differs);
  // The mean of 10000 uniform draws strays by about 0.006, so 0.03 leaves some five times that.
  EXPECT_NEAR(sum / 10000, 0.0, 0.03);

  // Pink and brown noise lean to the low end; white does not.
  auto lowOverHigh = [](auto next) {
    // Fresh filters on each call keep one noise's history out of the next measurement.
    OnePole low(300.0f), high(6000.0f);
    double lowEnergy = 0, highEnergy = 0;
    for (int i = 0; i < kRate; ++i) {
      float x = next();
      float l = low.LowPass(x), h = high.HighPass(x);
      lowEnergy += l * l;
      highEnergy += h * h;
    }
    return lowEnergy / highEnergy;
  };
  Noise white(1), pink(1), brown(1);
  double w = lowOverHigh([&] { return white.White(); });
  double p = lowOverHigh([&] { return pink.Pink(); });
  double r = lowOverHigh([&] { return brown.Brown(); });
  // The limits are relative to white noise because the two bands differ in width, so even a flat
  // spectrum does not give a ratio of 1.
  EXPECT_GT(p, 4.0 * w);
  EXPECT_GT(r, 4.0 * p);
}

TEST(SoundSynthTest, LoopPassGivesTheSteadyStateOfARepeatingInput) {
  // Filtering one period with ProcessLoop must give what a filter settles to when the period
  // repeats for ever: exactly what makes a filtered loop seamless.
  Noise noise(3);
  std::vector<float> period(4000);
  for (float& s : period) s = noise.White();
  Biquad endless(FilterType::LowPass, 300.0f, 2.0f);
  std::vector<float> steady;
  // endless keeps its state between passes and only the last pass is kept. One period lasts 0.09 s
  // against a ring of about 2 ms, so the start-up has long died out by then.
  for (int pass = 0; pass < 4; ++pass) {
    steady.clear();
    for (float s : period) steady.push_back(endless.Process(s));
  }
  Biquad once(FilterType::LowPass, 300.0f, 2.0f);
  std::vector<float> looped = period;
  // once starts with no history and is captured by reference, so its state carries from sample to
  // sample.
  ProcessLoop(looped, looped.size(), [&](float x) { return once.Process(x); });
  for (size_t i = 0; i < looped.size(); ++i) ASSERT_NEAR(looped[i], steady[i], 1e-4f) << i;
}

TEST(SoundSynthTest, EchoesAndRoomDieAway) {
  Delay echo(0.1f, 0.5f);
  std::vector<float> out(FramesFor(1.0f));
  for (size_t i = 0; i < out.size(); ++i) out[i] = echo.Process(i == 0 ? 1.0f : 0.0f);
  const size_t first = FramesFor(0.1f);
  // The output holds only the delayed signal: silence until 0.1 s, then the impulse at full level.
  // Feedback of 0.5 weakens the repeats after it, not this first one.
  EXPECT_NEAR(out[first], 1.0f, 1e-6f);
  for (size_t i = 0; i < first; ++i) ASSERT_EQ(out[i], 0.0f);
  EXPECT_LT(std::fabs(out[2 * first]), 0.5f);  // each repeat quieter

  Reverb room(0.7f, 0.5f);
  std::vector<float> left(FramesFor(4.0f)), right(left.size());
  for (size_t i = 0; i < left.size(); ++i) room.Process(i == 0 ? 1.0f : 0.0f, left[i], right[i]);
  float early = RmsFrom(std::vector<float>(left.begin(), left.begin() + FramesFor(0.5f)), 0);
  EXPECT_GT(early, 0.0f);
  // The last half second must lie at least 40 dB below the first.
  EXPECT_LT(RmsFrom(left, FramesFor(3.5f)), 0.01f * early);
  EXPECT_NE(left, right);  // the two sides differ, which is what makes it wide
  for (float s : left) ASSERT_TRUE(std::isfinite(s));
}

TEST(SoundSynthTest, FadesAndNormalizeShapeTheEnds) {
  std::vector<float> x(1000, 0.5f);
  // Fade lengths are in seconds, so 100 / kRate means about 100 samples; sample 500 is outside
  // both fades and must stay exactly 0.5.
  FadeIn(x, 1, 100.0f / kRate);
  FadeOut(x, 1, 100.0f / kRate);
  EXPECT_EQ(x.front(), 0.0f);
  EXPECT_EQ(x.back(), 0.0f);
  EXPECT_EQ(x[500], 0.5f);
  Normalize(x, 0.9f);
  EXPECT_FLOAT_EQ(Peak(x), 0.9f);
  std::vector<float> silence(10, 0.0f);
  // Silence has a peak of 0, so scaling by 0.9 / peak would turn the samples into NaN.
  Normalize(silence, 0.9f);
  EXPECT_EQ(Peak(silence), 0.0f);
}
}  // namespace
