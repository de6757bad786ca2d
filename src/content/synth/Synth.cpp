/*
 * Generates and processes audio one sample at a time, with conversions from seconds, notes and
 * cents to the units the maths needs. Noise, filters, delay and reverb keep their memory in their
 * own objects and advance it one sample per call, so samples must arrive in order and separate
 * signals need separate instances. Delay and reverb run on ring buffers whose lengths are fixed at
 * construction. The buffer functions work on whole vectors and keep nothing between calls.
 */
#include "content/synth/Synth.h"

#include <cmath>

namespace Synth {
namespace {
// Freeverb's tunings at 44.1 kHz: mutually prime, so the echoes never line up into a buzz.
constexpr size_t kCombLengths[4] = {1116, 1277, 1422, 1557};
constexpr size_t kPassLengths[3] = {556, 441, 341};
constexpr size_t kStereoSpread = 23;
}  // namespace

// Rounds to the nearest frame, so 0.01 s gives 441; zero or negative times give 0 instead of
// wrapping in the unsigned result.
size_t FramesFor(float seconds) { return seconds > 0 ? static_cast<size_t>(std::lround(seconds * kRate)) : 0; }

float MidiToHz(float midi) { return 440.0f * std::exp2((midi - 69.0f) / 12.0f); }

float Cents(float cents) { return std::exp2(cents / 1200.0f); }

// ---- Noise

Noise::Noise(uint32_t seed) : state_(seed * 2654435761u + 0x9E3779B9u) {
  if (state_ == 0) state_ = 1;  // xorshift sticks at zero
}

float PinkFilter::Process(float w) {
  // Paul Kellet's sum of leaky integrators: within 0.05 dB of 1/f across the audible band.
  b_[0] = 0.99886f * b_[0] + w * 0.0555179f;
  b_[1] = 0.99332f * b_[1] + w * 0.0750759f;
  b_[2] = 0.96900f * b_[2] + w * 0.1538520f;
  b_[3] = 0.86650f * b_[3] + w * 0.3104856f;
  b_[4] = 0.55000f * b_[4] + w * 0.5329522f;
  b_[5] = -0.7616f * b_[5] - w * 0.0168980f;
  float out = b_[0] + b_[1] + b_[2] + b_[3] + b_[4] + b_[5] + b_[6] + w * 0.5362f;
  // Stored after the sum, so this share of the white sample is heard one call later.
  b_[6] = w * 0.115926f;
  return out * 0.2f;
}

float Noise::Brown() {
  // The division is the leak: with white noise within 1, the state cannot pass 1, since (1 + 0.02)
  // / 1.02 = 1.
  brown_ = (brown_ + 0.02f * White()) / 1.02f;
  return brown_ * 3.5f;
}

// ---- Oscillator

Oscillator::Oscillator(Wave wave, float phase, float pulseWidth)
    : wave_(wave), phase_(phase - std::floor(phase)), width_(pulseWidth) {}

// ---- Envelopes and shapes

float ExpSweep(float from, float to, float t, float duration) {
  // Testing the end first means a zero duration returns before the division. Both values must be
  // nonzero and of one sign; 400 to 100 is at 200 halfway.
  if (t >= duration) return to;
  if (t <= 0) return from;
  return from * std::pow(to / from, t / duration);
}

// ---- Filters

void OnePole::SetCutoff(float hz) { a_ = std::exp(-kTwoPi * hz / static_cast<float>(kRate)); }

void Biquad::Set(FilterType type, float hz, float q) {
  // Staying below half the sample rate keeps sin(w), and with it alpha, positive, which the filter
  // needs to be stable.
  hz = std::clamp(hz, 10.0f, 0.49f * static_cast<float>(kRate));
  q = std::max(q, 0.1f);
  const float w = kTwoPi * hz / static_cast<float>(kRate);
  const float cw = std::cos(w);
  const float alpha = std::sin(w) / (2.0f * q);
  const float a0 = 1.0f + alpha;
  float b0 = 0, b1 = 0, b2 = 0;
  switch (type) {
    case FilterType::LowPass:
      b0 = b2 = (1.0f - cw) * 0.5f;
      b1 = 1.0f - cw;
      break;
    case FilterType::HighPass:
      b0 = b2 = (1.0f + cw) * 0.5f;
      b1 = -(1.0f + cw);
      break;
    case FilterType::BandPass:
      b0 = alpha;
      b2 = -alpha;
      break;
  }
  b0_ = b0 / a0;
  b1_ = b1 / a0;
  b2_ = b2 / a0;
  a1_ = -2.0f * cw / a0;
  a2_ = (1.0f - alpha) / a0;
}

// ---- Effects

Delay::Delay(float seconds, float feedback, float tone)
    : line_(std::max<size_t>(1, FramesFor(seconds)), 0.0f), feedback_(feedback), tone_(tone) {}

float Delay::Process(float x) {
  float out = line_[pos_];
  // The input enters the line unfiltered, so the first echo is as bright as the source and later
  // ones lose treble and level on each trip.
  line_[pos_] = x + tone_.LowPass(out) * feedback_;
  if (++pos_ == line_.size()) pos_ = 0;
  return out;
}

Reverb::Reverb(float size, float damping)
    : feedback_(0.7f + 0.28f * std::clamp(size, 0.0f, 1.0f)), damping_(std::clamp(damping, 0.0f, 1.0f) * 0.4f) {
  for (int i = 0; i < 4; ++i) {
    left_[i].line.assign(kCombLengths[i], 0.0f);
    right_[i].line.assign(kCombLengths[i] + kStereoSpread, 0.0f);
  }
  for (int i = 0; i < 3; ++i) {
    leftPass_[i].line.assign(kPassLengths[i], 0.0f);
    rightPass_[i].line.assign(kPassLengths[i] + kStereoSpread, 0.0f);
  }
}

float Reverb::Run(Comb (&combs)[4], AllPass (&passes)[3], float in) {
  float sum = 0;
  for (Comb& c : combs) {
    float out = c.line[c.pos];
    // This low-pass has unit gain at DC, so the loop gain stays at feedback_, at most 0.98, and
    // the tail dies away.
    c.store = out * (1.0f - damping_) + c.store * damping_;
    c.line[c.pos] = in + c.store * feedback_;
    if (++c.pos == c.line.size()) c.pos = 0;
    sum += out;
  }
  for (AllPass& p : passes) {
    float delayed = p.line[p.pos];
    // The line must take this stage's input before sum is replaced by its output.
    p.line[p.pos] = sum + delayed * 0.5f;
    if (++p.pos == p.line.size()) p.pos = 0;
    sum = delayed - sum;
  }
  return sum;
}

void Reverb::Process(float in, float& left, float& right) {
  // The combs sum four echoes each ringing up to 1 / (1 - feedback); scale the input so
  // the wet level stays near the dry one.
  const float input = in * 0.25f * (1.0f - feedback_) * 4.0f;
  left = Run(left_, leftPass_, input);
  right = Run(right_, rightPass_, input);
}

// ---- Buffers

void AddInto(std::vector<float>& dst, const std::vector<float>& src, size_t offset, float gain) {
  // Without this return the subtraction below would wrap. The destination never grows: 30 samples
  // added at offset 90 of 100 mix in only 10.
  if (offset >= dst.size()) return;
  const size_t n = std::min(src.size(), dst.size() - offset);
  for (size_t i = 0; i < n; ++i) dst[offset + i] += src[i] * gain;
}

float Peak(const std::vector<float>& samples) {
  float peak = 0;
  for (float s : samples) peak = std::max(peak, std::fabs(s));
  return peak;
}

void Normalize(std::vector<float>& samples, float peak) {
  float current = Peak(samples);
  if (current <= 0) return;
  const float gain = peak / current;
  for (float& s : samples) s *= gain;
}

void SoftLimit(std::vector<float>& samples, float knee) {
  // The curve leaves the knee with slope 1, so there is no corner; with knee 0.8, a sample of 1.0
  // becomes about 0.95.
  const float room = 1.0f - knee;
  for (float& s : samples) {
    float a = std::fabs(s);
    if (a <= knee) continue;
    // tanh approaches but never reaches 1, so the limited signal stays inside full scale.
    float limited = knee + room * std::tanh((a - knee) / room);
    s = s < 0 ? -limited : limited;
  }
}

void FadeIn(std::vector<float>& samples, int channels, float seconds) {
  const size_t frames = samples.size() / static_cast<size_t>(channels);
  // A fade longer than the buffer shrinks to fit. With n of 4 the gains are 0, 0.25, 0.5 and 0.75,
  // and with n of 0 the loop never divides.
  const size_t n = std::min(frames, FramesFor(seconds));
  for (size_t f = 0; f < n; ++f) {
    float g = static_cast<float>(f) / static_cast<float>(n);
    for (int c = 0; c < channels; ++c) samples[f * channels + c] *= g;
  }
}

void FadeOut(std::vector<float>& samples, int channels, float seconds) {
  const size_t frames = samples.size() / static_cast<size_t>(channels);
  const size_t n = std::min(frames, FramesFor(seconds));
  for (size_t k = 0; k < n; ++k) {
    size_t f = frames - 1 - k;  // the last frame gets gain 0
    float g = static_cast<float>(k) / static_cast<float>(n);
    for (int c = 0; c < channels; ++c) samples[f * channels + c] *= g;
  }
}
}  // namespace Synth
