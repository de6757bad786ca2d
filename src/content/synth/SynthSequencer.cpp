/*
 * Turns written patterns into timed notes and synthesises them into interleaved stereo samples.
 * DrumSteps, Melody and ChordPattern append notes, measured in beats, to a track; Render converts
 * beats to frames and splits the song into time slices. RenderSlice has RenderNote fill a mono
 * voice for each note and mixes it into the slice's own buses, which Render sums before adding
 * reverb, removing offset and setting the level. Tracks must be complete before Render is called,
 * because its threads read the song without locks.
 */
#include "content/synth/SynthSequencer.h"

#include <cassert>
#include <cctype>
#include <cmath>
#include <string>
#include <thread>

namespace Synth {
namespace {
constexpr int kControlStep = 16;  // samples between filter-envelope updates

float TimeAt(size_t i) { return static_cast<float>(i) / static_cast<float>(kRate); }

// Drums ring for a fixed time: they open over a third of a millisecond and close over the
// last 30 ms, so neither end clicks, even at a loop's seam.
float Taper(float t, float length) { return std::min({1.0f, t / 0.0003f, (length - t) / 0.03f}); }

// Splits at white space and '|', so "A4|C5" gives two tokens. The tokens are views into `text`,
// which must outlive them.
std::vector<std::string_view> Tokens(std::string_view text) {
  std::vector<std::string_view> out;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && (std::isspace(static_cast<unsigned char>(text[i])) || text[i] == '|')) ++i;
    size_t start = i;
    while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i])) && text[i] != '|') ++i;
    if (i > start) out.push_back(text.substr(start, i - start));
  }
  return out;
}

constexpr int kLetters[7] = {9, 11, 0, 2, 4, 5, 7};  // semitones of A B C D E F G above C

// Pitch class of a note letter with an optional '#' or 'b'; `used` gets the characters read.
int PitchClass(std::string_view name, size_t& used) {
  used = 0;
  if (name.empty() || name[0] < 'A' || name[0] > 'G') return -1;
  int pc = kLetters[name[0] - 'A'];
  used = 1;
  if (name.size() > 1 && (name[1] == '#' || name[1] == 'b')) {
    pc += name[1] == '#' ? 1 : -1;
    used = 2;
  }
  // Wraps the neighbours of C: "Cb" is 0 - 1 = -1 and becomes 11, "B#" is 11 + 1 = 12 and becomes
  // 0.
  return (pc + 12) % 12;
}

// "A4" -> 69, "Bb3" -> 58, "Cb4" -> 59; -1 for anything else.
int NoteMidi(std::string_view name) {
  if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') return -1;
  int semitones = kLetters[name[0] - 'A'];
  size_t i = 1;
  if (name[i] == '#' || name[i] == 'b') semitones += name[i++] == '#' ? 1 : -1;
  if (i + 1 != name.size() || !std::isdigit(static_cast<unsigned char>(name[i]))) return -1;
  // Not wrapped, unlike PitchClass, so an accidental can cross the octave: "Cb4" is 5 * 12 - 1 =
  // 59. The lowest valid name, "Cb0", gives 11, which leaves -1 free to mean failure.
  return (name[i] - '0' + 1) * 12 + semitones;
}

// Semitones above the chord's root for a pattern token, or nothing for an unknown token.
bool DegreeOffset(std::string_view token, const Chord& chord, int& offset) {
  int octave = 0;
  // Octave marks are peeled off the end and add up, so "1''" is two octaves higher; exactly one
  // character must remain.
  while (!token.empty() && (token.back() == '\'' || token.back() == ',')) {
    octave += token.back() == '\'' ? 12 : -12;
    token.remove_suffix(1);
  }
  if (token.size() != 1) return false;
  const std::vector<int>& iv = chord.intervals;
  // Digits pick a tone by its place in the chord, not its musical degree: '3' on sus2 gives 2 and
  // '7' on add9 gives 14. Only iv[0] has no fallback, so a chord needs at least one interval.
  switch (token[0]) {
    case '1': offset = iv[0]; break;
    case '3': offset = iv.size() > 1 ? iv[1] : 4; break;
    case '5': offset = iv.size() > 2 ? iv[2] : 7; break;
    case '7': offset = iv.size() > 3 ? iv[3] : 12; break;
    case '8': offset = 12; break;
    default: return false;
  }
  offset += octave;
  return true;
}

void PanGains(float pan, float& left, float& right) {
  // The angle runs from 0 to a quarter turn, so the squared gains add up to 1; centre gives about
  // 0.707 each. Clamping matters because track and note pans are summed first, and 0.8 + 0.5 would
  // overshoot.
  float angle = (std::clamp(pan, -1.0f, 1.0f) + 1.0f) * kPi * 0.25f;  // constant power
  left = std::cos(angle);
  right = std::sin(angle);
}

// ---- Instruments

void Kick(float velocity, Noise& noise, std::vector<float>& out) {
  const float length = 0.4f;
  // RenderSlice reuses one buffer for all its notes, so `out` may arrive holding an earlier one;
  // each instrument resizes it and then assigns every sample rather than adding to it.
  out.resize(FramesFor(length));
  Oscillator body(Wave::Sine);
  OnePole clickTone(3000.0f);
  Falloff drop(0.035f), ring(0.22f), snap(0.004f);
  for (size_t i = 0; i < out.size(); ++i) {
    float t = TimeAt(i);
    float thump = body.Next(45.0f + 115.0f * drop.Next()) * ring.Next() * std::min(1.0f, t / 0.001f);
    float click = clickTone.LowPass(noise.White()) * snap.Next() * 0.6f;
    out[i] = Saturate(thump + click, 1.5f) * Taper(t, length) * velocity;
  }
}

void Snare(float velocity, Noise& noise, std::vector<float>& out) {
  const float length = 0.32f;
  out.resize(FramesFor(length));
  Oscillator head(Wave::Sine), ring(Wave::Sine);
  Biquad wires(FilterType::HighPass, 1400.0f, 0.7f);
  Falloff drop(0.02f), body(0.05f), buzz(0.085f);
  for (size_t i = 0; i < out.size(); ++i) {
    float t = TimeAt(i);
    float tone = (head.Next(180.0f + 40.0f * drop.Next()) + 0.4f * ring.Next(330.0f)) * body.Next();
    float rattle = wires.Process(noise.White()) * buzz.Next();
    out[i] = (0.55f * tone + 0.8f * rattle) * Taper(t, length) * velocity;
  }
}

void Clap(float velocity, Noise& noise, std::vector<float>& out) {
  const float length = 0.3f;
  out.resize(FramesFor(length));
  Biquad band(FilterType::BandPass, 1150.0f, 1.3f);
  for (size_t i = 0; i < out.size(); ++i) {
    float t = TimeAt(i);
    // A few hands a few milliseconds apart, then the room's short bloom.
    float env = 0;
    // A burst is silent until its start, which keeps negative times out of Decay; at 12 ms the
    // first two overlap.
    for (float at : {0.0f, 0.011f, 0.023f}) env += t >= at ? Decay(t - at, 0.004f) : 0.0f;
    env += t >= 0.03f ? 0.8f * Decay(t - 0.03f, 0.07f) : 0.0f;
    out[i] = band.Process(noise.White()) * 2.0f * env * Taper(t, length) * velocity;
  }
}

void Hat(float length, float ring, float velocity, Noise& noise, std::vector<float>& out) {
  out.resize(FramesFor(length));
  Biquad low(FilterType::HighPass, 7000.0f, 0.7f), sheen(FilterType::BandPass, 10500.0f, 1.0f);
  Falloff fall(ring);
  for (size_t i = 0; i < out.size(); ++i) {
    float t = TimeAt(i);
    float n = noise.White();
    out[i] = (0.6f * low.Process(n) + 0.5f * sheen.Process(n)) * fall.Next() * Taper(t, length) * velocity;
  }
}

void Crash(float velocity, Noise& noise, std::vector<float>& out) {
  const float length = 2.0f;
  out.resize(FramesFor(length));
  Biquad air(FilterType::HighPass, 4200.0f, 0.6f), bell(FilterType::BandPass, 6200.0f, 4.0f);
  Falloff fall(0.55f);
  for (size_t i = 0; i < out.size(); ++i) {
    float t = TimeAt(i);
    float n = noise.White();
    out[i] = (0.6f * air.Process(n) + 0.6f * bell.Process(n)) * fall.Next() * std::min(1.0f, t / 0.002f) *
             Taper(t, length) * velocity;
  }
}

void Tom(float hz, float velocity, Noise& noise, std::vector<float>& out) {
  const float length = 0.45f;
  out.resize(FramesFor(length));
  Oscillator skin(Wave::Sine);
  OnePole stick(2500.0f);
  Falloff drop(0.04f), ring(0.16f), snap(0.01f);
  for (size_t i = 0; i < out.size(); ++i) {
    float t = TimeAt(i);
    float tone = skin.Next(hz * (1.0f + 0.6f * drop.Next())) * ring.Next();
    float hit = stick.LowPass(noise.White()) * snap.Next() * 0.5f;
    out[i] = Saturate(tone + hit, 1.3f) * Taper(t, length) * velocity;
  }
}

void Bass(float hz, float gate, float velocity, std::vector<float>& out) {
  const Adsr env{0.004f, 0.18f, 0.7f, 0.06f};
  out.resize(FramesFor(env.Length(gate)));
  Oscillator saw(Wave::Saw), sub(Wave::Sine);
  Biquad lp;
  for (size_t i = 0; i < out.size(); ++i) {
    float t = TimeAt(i);
    // Velocity opens the filter as well as scaling the output, so harder notes are also brighter.
    // Once the decay has died away, a 55 Hz note rests at 120 + 137.5 = 257.5 Hz.
    if (i % kControlStep == 0) lp.Set(FilterType::LowPass, 120.0f + hz * 2.5f + 2200.0f * velocity * Decay(t, 0.08f), 1.0f);
    float x = 0.55f * saw.Next(hz) + 0.7f * sub.Next(hz);
    out[i] = Saturate(lp.Process(x) * 1.2f, 1.6f) * env.At(t, gate) * velocity;
  }
}

void Lead(float hz, float gate, float velocity, Noise& noise, std::vector<float>& out) {
  const Adsr env{0.012f, 0.25f, 0.7f, 0.15f};
  out.resize(FramesFor(env.Length(gate)));
  // The starting phases come from the note's seeded noise in this order; reordering the draws
  // would change how a song sounds.
  Oscillator a(Wave::Saw, noise.Uniform()), b(Wave::Saw, noise.Uniform()), low(Wave::Square, noise.Uniform());
  Biquad lp;
  const float up = Cents(7.0f), down = Cents(-7.0f);
  for (size_t i = 0; i < out.size(); ++i) {
    float t = TimeAt(i);
    // Vibrato only on held notes, fading in after the attack like a player's.
    float depth = 0.004f * std::clamp((t - 0.2f) / 0.3f, 0.0f, 1.0f);
    float f = hz * (1.0f + depth * SinCycle(5.5f * t));
    if (i % kControlStep == 0)
      lp.Set(FilterType::LowPass, std::min(hz * 4.0f + 1200.0f + 3500.0f * velocity * Decay(t, 0.3f), 14000.0f), 0.8f);
    float x = 0.5f * a.Next(f * up) + 0.5f * b.Next(f * down) + 0.25f * low.Next(f * 0.5f);
    out[i] = lp.Process(x) * env.At(t, gate) * velocity * 0.6f;
  }
}

// At full velocity the cutoff of a 440 Hz note climbs from 528 Hz at the start to 2728 Hz at 70
// ms, then stays there; softer notes get the same sweep scaled down.
void Brass(float hz, float gate, float velocity, Noise& noise, std::vector<float>& out) {
  const Adsr env{0.035f, 0.3f, 0.75f, 0.2f};
  out.resize(FramesFor(env.Length(gate)));
  Oscillator a(Wave::Saw, noise.Uniform()), b(Wave::Saw, noise.Uniform());
  Biquad lp;
  const float up = Cents(5.0f), down = Cents(-5.0f);
  for (size_t i = 0; i < out.size(); ++i) {
    float t = TimeAt(i);
    float depth = 0.003f * std::clamp((t - 0.3f) / 0.4f, 0.0f, 1.0f);
    float f = hz * (1.0f + depth * SinCycle(5.0f * t));
    // The bite of a horn: the tone brightens as the breath builds.
    if (i % kControlStep == 0)
      lp.Set(FilterType::LowPass, hz * (1.2f + 5.0f * std::min(1.0f, t / 0.07f)) * (0.7f + 0.3f * velocity), 0.7f);
    float x = 0.5f * a.Next(f * up) + 0.5f * b.Next(f * down);
    out[i] = lp.Process(x) * env.At(t, gate) * velocity * 0.7f;
  }
}

void Pluck(float hz, float gate, float velocity, Noise& noise, std::vector<float>& out) {
  // No decay and full sustain leave this envelope only the attack and release; the fade of a held
  // note comes from `ring`. Bell splits the work the same way.
  const Adsr env{0.002f, 0.0f, 1.0f, 0.08f};
  out.resize(FramesFor(env.Length(gate)));
  Oscillator saw(Wave::Saw, noise.Uniform()), pulse(Wave::Square, noise.Uniform(), 0.3f);
  Biquad lp;
  Falloff ring(0.25f);
  for (size_t i = 0; i < out.size(); ++i) {
    float t = TimeAt(i);
    if (i % kControlStep == 0) lp.Set(FilterType::LowPass, hz * 1.5f + 5000.0f * velocity * Decay(t, 0.06f), 1.2f);
    float x = 0.6f * saw.Next(hz) + 0.4f * pulse.Next(hz);
    out[i] = lp.Process(x) * ring.Next() * env.At(t, gate) * velocity * 0.7f;
  }
}

void Pad(float hz, float gate, float velocity, Noise& noise, std::vector<float>& out) {
  // Two saws a few cents apart: their slow beating is what makes a pad breathe.
  const Adsr env{0.35f, 0.8f, 0.75f, 0.7f};
  out.resize(FramesFor(env.Length(gate)));
  Oscillator a(Wave::Saw, noise.Uniform()), b(Wave::Saw, noise.Uniform());
  Biquad lp(FilterType::LowPass, std::min(700.0f + hz * 1.2f, 3000.0f), 0.7f);
  const float up = Cents(8.0f), down = Cents(-8.0f);
  for (size_t i = 0; i < out.size(); ++i) {
    float t = TimeAt(i);
    float x = (a.Next(hz * down) + b.Next(hz * up)) * 0.45f;
    out[i] = lp.Process(x) * env.At(t, gate) * velocity * 0.55f;
  }
}

void Bell(float hz, float gate, float velocity, std::vector<float>& out) {
  // Two-operator FM, ratio 1: a soft electric-piano tone whose brightness dies with the note.
  const Adsr env{0.002f, 0.0f, 1.0f, 0.3f};
  out.resize(FramesFor(env.Length(gate)));
  Oscillator mod(Wave::Sine), tine(Wave::Sine);
  Falloff brightness(0.35f), strike(0.08f), ring(1.2f);
  // The carrier's phase is kept here rather than in an Oscillator, because the modulator must be
  // added to it before the sine is taken.
  float phase = 0;
  const float step = hz / static_cast<float>(kRate);
  for (size_t i = 0; i < out.size(); ++i) {
    float t = TimeAt(i);
    float index = 1.4f * brightness.Next() + 0.25f;  // radians of phase swing
    // SinCycle counts in whole turns, hence the division by two pi: a swing of 1.65 radians is
    // about 0.26 of a turn.
    float x = SinCycle(phase + index * mod.Next(hz) * (1.0f / kTwoPi));
    phase += step;
    if (phase >= 1.0f) phase -= 1.0f;
    float click = 0.12f * tine.Next(hz * 4.0f) * strike.Next();
    out[i] = (x + click) * ring.Next() * env.At(t, gate) * velocity * 0.6f;
  }
}

// The three buses a song mixes into: left, right and the send to its room.
struct Buses {
  // The three stay equal in length: RenderSlice sizes them together and tests only `left`. Sample
  // 0 is the slice's first frame, not the song's.
  std::vector<float> left, right, send;
};

// Fixed rather than taken from the core count: the slice edges decide the order in which float
// samples are added, and that order affects rounding.
constexpr size_t kSlices = 4;

// Every note draws its noise and start phases from its own seed, so rendering a note never
// depends on which notes were rendered before it, or on which thread.
uint32_t NoteSeed(uint32_t songSeed, size_t track, size_t note) {
  // Seeds depend on a note's index in its track: appending notes leaves the others unchanged,
  // while inserting one gives every later note in that track a new seed.
  uint32_t h = songSeed * 0x9E3779B1u + static_cast<uint32_t>(track);
  return h * 0x85EBCA77u + static_cast<uint32_t>(note);
}

// Renders the notes that start in frames [from, to) into `bus`, whose first sample is frame
// `from`; the bus grows to hold the last note's ring.
void RenderSlice(const Song& song, size_t frames, size_t from, size_t to, Buses& bus) {
  const double secondsPerBeat = 60.0 / song.bpm;
  std::vector<float> voice;
  for (size_t t = 0; t < song.tracks.size(); ++t) {
    const Track& track = song.tracks[t];
    for (size_t n = 0; n < track.notes.size(); ++n) {
      const Note& note = track.notes[n];
      // Each start is rounded from its own beat, so rounding errors do not build up. Clamping
      // comes before the cast, as a negative beat cannot become an unsigned frame.
      size_t start = static_cast<size_t>(std::llround(std::max(0.0, note.beat) * secondsPerBeat * kRate));
      // In a 32-beat loop a note written at beat 33 sounds at beat 1. Without looping, a note at
      // or beyond `frames` falls into no slice and is left out.
      if (song.loop) start %= frames;
      // Every slice walks all the notes and keeps those starting in its half-open range, so a note
      // on an edge is rendered once, by the later slice.
      if (start < from || start >= to) continue;
      Noise noise(NoteSeed(song.seed, t, n));
      RenderNote(track.instrument, MidiToHz(note.midi), static_cast<float>(note.length * secondsPerBeat), note.velocity,
                 noise, voice);
      float gl = 0, gr = 0;
      PanGains(track.pan + note.pan, gl, gr);
      gl *= track.gain;
      gr *= track.gain;
      // The send follows the track's gain but not its pan, since the room is fed in mono.
      const float gs = track.gain * track.reverb;
      const size_t offset = start - from;
      if (bus.left.size() < offset + voice.size()) {
        bus.left.resize(offset + voice.size(), 0.0f);
        bus.right.resize(offset + voice.size(), 0.0f);
        bus.send.resize(offset + voice.size(), 0.0f);
      }
      for (size_t i = 0; i < voice.size(); ++i) {
        bus.left[offset + i] += voice[i] * gl;
        bus.right[offset + i] += voice[i] * gr;
        bus.send[offset + i] += voice[i] * gs;
      }
    }
  }
}
}  // namespace

void RenderNote(Instrument instrument, float hz, float gate, float velocity, Noise& noise, std::vector<float>& out) {
  // Zero and negative lengths become 10 ms, so every envelope gets a real held part.
  gate = std::max(gate, 0.01f);
  switch (instrument) {
    case Instrument::Bass: Bass(hz, gate, velocity, out); break;
    case Instrument::Lead: Lead(hz, gate, velocity, noise, out); break;
    case Instrument::Brass: Brass(hz, gate, velocity, noise, out); break;
    case Instrument::Pluck: Pluck(hz, gate, velocity, noise, out); break;
    case Instrument::Pad: Pad(hz, gate, velocity, noise, out); break;
    case Instrument::Bell: Bell(hz, gate, velocity, out); break;
    case Instrument::Kick: Kick(velocity, noise, out); break;
    case Instrument::Snare: Snare(velocity, noise, out); break;
    case Instrument::Clap: Clap(velocity, noise, out); break;
    case Instrument::ClosedHat: Hat(0.09f, 0.018f, velocity, noise, out); break;
    case Instrument::OpenHat: Hat(0.4f, 0.12f, velocity, noise, out); break;
    case Instrument::Tom: Tom(hz, velocity, noise, out); break;
    case Instrument::Crash: Crash(velocity, noise, out); break;
  }
}

// ---- Chords and patterns

int Chord::RootMidi(int baseMidi) const { return baseMidi + ((root - baseMidi) % 12 + 12) % 12; }

// PitchClass takes the root and the whole remainder must equal a suffix, so the table's order does
// not matter: "Bbmaj7" leaves "maj7" after two characters, and "C" leaves nothing, the major
// chord.
Chord ParseChord(std::string_view name) {
  struct Quality {
    std::string_view suffix;
    std::vector<int> intervals;
  };
  static const Quality kQualities[] = {
      {"", {0, 4, 7}},         {"m", {0, 3, 7}},        {"7", {0, 4, 7, 10}},   {"m7", {0, 3, 7, 10}},
      {"maj7", {0, 4, 7, 11}}, {"sus2", {0, 2, 7}},     {"sus4", {0, 5, 7}},    {"dim", {0, 3, 6}},
      {"add9", {0, 4, 7, 14}},
  };
  size_t used = 0;
  int root = PitchClass(name, used);
  if (root >= 0) {
    for (const Quality& q : kQualities)
      if (name.substr(used) == q.suffix) return {root, q.intervals};
  }
  assert(!"unknown chord name in a song: use a root A-G, '#' or 'b', then m, 7, m7, maj7, sus2, sus4, dim or add9");
  return {};
}

std::vector<Chord> ParseProgression(std::string_view names) {
  std::vector<Chord> out;
  for (std::string_view token : Tokens(names)) out.push_back(ParseChord(token));
  return out;
}

// The reference points into `tracks`, and the next call may move that vector's elements, so finish
// writing to one track before adding another.
Track& Song::AddTrack(Instrument instrument, float gain, float pan, float reverb) {
  tracks.push_back(Track{instrument, gain, pan, reverb, {}});
  return tracks.back();
}

void DrumSteps(Track& track, std::string_view steps, double stepBeats, double fromBeat, double untilBeat, float midi) {
  std::string hits;
  for (char c : steps)
    if (c != ' ' && c != '|') hits.push_back(c);
  assert(stepBeats > 0 && "a drum step needs a length in beats");
  // Still needed when asserts are compiled out: a step of zero would keep the loop below from
  // ending, and an empty pattern would take a remainder by zero.
  if (hits.empty() || stepBeats <= 0) return;
  for (size_t k = 0;; ++k) {
    // Multiplying rather than accumulating stops rounding errors from piling up; the margin below
    // treats a beat a hair short of `untilBeat` as the end. From 0 until 4 in steps of 0.25 gives
    // 16 steps, so an 8-step pattern plays twice.
    double beat = fromBeat + static_cast<double>(k) * stepBeats;
    if (beat >= untilBeat - 1e-9) break;
    char c = hits[k % hits.size()];
    float velocity = c == 'X' ? 1.0f : c == 'x' ? 0.75f : c == 'o' ? 0.4f : 0.0f;
    assert((velocity > 0 || c == '.') && "drum steps are 'X', 'x', 'o' or '.'");
    if (velocity > 0) track.notes.push_back(Note{beat, stepBeats, midi, velocity, 0});
  }
}

void Melody(Track& track, std::string_view tokens, double stepBeats, double fromBeat, float velocity) {
  double beat = fromBeat;
  // Guards the back() call: a "-" at the start or after a rest only lets time pass. With half-beat
  // steps "A4 - . C5" gives A4 at beat 0 lasting 1 beat and C5 at beat 1.5.
  bool holding = false;
  for (std::string_view token : Tokens(tokens)) {
    if (token == "-") {
      if (holding) track.notes.back().length += stepBeats;
    } else if (token == ".") {
      holding = false;
    } else {
      int midi = NoteMidi(token);
      assert(midi >= 0 && "melody tokens are note names like A4, C#5, Bb3, or '-' and '.'");
      holding = midi >= 0;
      if (holding) track.notes.push_back(Note{beat, stepBeats, static_cast<float>(midi), velocity, 0});
    }
    beat += stepBeats;
  }
}

void ChordPattern(Track& track, const std::vector<Chord>& progression, double chordBeats, std::string_view tokens,
                  double stepBeats, double fromBeat, double untilBeat, int baseMidi, float velocity) {
  const std::vector<std::string_view> pattern = Tokens(tokens);
  assert(stepBeats > 0 && chordBeats > 0 && "pattern steps and chords need lengths in beats");
  if (pattern.empty() || progression.empty() || stepBeats <= 0 || chordBeats <= 0) return;
  size_t held = 0;  // notes the last token started, which "-" lengthens
  for (size_t k = 0;; ++k) {
    double beat = fromBeat + static_cast<double>(k) * stepBeats;
    if (beat >= untilBeat - 1e-9) break;
    // Chords are counted from the song's start, not from `fromBeat`: with four chords of 4 beats,
    // a pattern starting at beat 8 begins on the third. The small term keeps a beat rounded just
    // below a change from picking the old chord.
    const Chord& chord = progression[static_cast<size_t>(std::floor(beat / chordBeats + 1e-9)) % progression.size()];
    // Lifts `baseMidi` by 0 to 11 semitones: with base 45 and root C, -45 % 12 is -9 in C++,
    // adding 12 gives 3, and the result is 48.
    const int root = chord.RootMidi(baseMidi);
    std::string_view token = pattern[k % pattern.size()];
    if (token == "-") {
      // Works because the held notes are the last ones added to the track. They keep their pitch
      // even if the chord has changed since, and a leading "-" extends notes from the pattern's
      // previous pass.
      for (size_t n = track.notes.size() - held; n < track.notes.size(); ++n) track.notes[n].length += stepBeats;
    } else if (token == ".") {
      held = 0;
    } else if (token == "C") {
      const size_t count = chord.intervals.size();
      for (size_t n = 0; n < count; ++n) {
        // A triad gets -0.5, 0 and 0.5, later added to the track's pan. The test avoids dividing
        // zero by zero for a single tone.
        float spread = count > 1 ? -0.5f + static_cast<float>(n) / static_cast<float>(count - 1) : 0.0f;
        track.notes.push_back(Note{beat, stepBeats, static_cast<float>(root + chord.intervals[n]), velocity, spread});
      }
      held = count;
    } else {
      int offset = 0;
      bool known = DegreeOffset(token, chord, offset);
      assert(known && "chord pattern tokens are 1 3 5 7 8 or C, optionally with ' or ',', or '-' and '.'");
      held = known ? 1 : 0;
      if (known) track.notes.push_back(Note{beat, stepBeats, static_cast<float>(root + offset), velocity, 0});
    }
  }
}

// ---- Rendering

size_t RenderedFrames(const Song& song) {
  const double secondsPerBeat = 60.0 / song.bpm;
  const size_t loopFrames = FramesFor(static_cast<float>(song.Beats() * secondsPerBeat));
  return song.loop ? loopFrames : loopFrames + FramesFor(song.tail);
}

SoundData Render(const Song& song) {
  const size_t frames = RenderedFrames(song);
  // Leaves before RenderSlice could take a remainder by zero.
  if (frames == 0) return SoundData{};

  // Each slice of the song's time is rendered on its own thread; the slices are then summed
  // in order, so the result does not depend on timing or on the machine's core count.
  std::vector<Buses> slices(kSlices);
  std::vector<std::thread> workers;
  // Starts at 1 because the calling thread renders slice 0. Multiplying before dividing makes
  // neighbouring edges meet and the last equal `frames`: 10 frames split at 0, 2, 5, 7 and 10.
  // Each thread writes only its own bus, and `slices` already has its final size, so the
  // references hold.
  for (size_t k = 1; k < kSlices; ++k)
    workers.emplace_back(RenderSlice, std::cref(song), frames, k * frames / kSlices, (k + 1) * frames / kSlices,
                         std::ref(slices[k]));
  RenderSlice(song, frames, 0, frames / kSlices, slices[0]);
  for (std::thread& w : workers) w.join();

  std::vector<float> left(frames, 0.0f), right(frames, 0.0f), send(frames, 0.0f);
  for (size_t k = 0; k < kSlices; ++k) {
    const Buses& bus = slices[k];
    size_t at = k * frames / kSlices;
    // A looping song carries what rings past its end over to its start, where it will sound
    // when the loop comes round; a one-shot simply ends.
    for (size_t done = 0; done < bus.left.size();) {
      if (at >= frames) {
        if (!song.loop) break;
        at = 0;
      }
      // Runs to the end of the song or of the bus, whichever comes first. In a loop of 100 frames,
      // 30 samples from frame 90 go in as 10 and then 20.
      const size_t run = std::min(bus.left.size() - done, frames - at);
      for (size_t i = 0; i < run; ++i) {
        left[at + i] += bus.left[done + i];
        right[at + i] += bus.right[done + i];
        send[at + i] += bus.send[done + i];
      }
      done += run;
      at += run;
    }
  }

  Reverb room(song.roomSize, song.roomDamping);
  float wetLeft = 0, wetRight = 0;
  if (song.loop) {
    // Let the room take in the end of the loop first, so its tail carries over the seam.
    const size_t warmup = std::min(frames, FramesFor(3.0f));
    // The wet output is thrown away here; only the state left inside `room` counts.
    for (size_t i = frames - warmup; i < frames; ++i) room.Process(send[i], wetLeft, wetRight);
  }
  for (size_t i = 0; i < frames; ++i) {
    room.Process(send[i], wetLeft, wetRight);
    left[i] += wetLeft * song.roomMix;
    right[i] += wetRight * song.roomMix;
  }

  // Kicks leave a little offset behind them; a 15 Hz high-pass takes it out so it costs no
  // headroom. On a loop it runs as a loop too, or the seam would show.
  const size_t settle = song.loop ? FramesFor(1.0f) : 0;
  for (std::vector<float>* channel : {&left, &right}) {
    // One filter per channel, as it remembers earlier samples and would otherwise carry the left
    // channel's state into the right.
    OnePole dc(15.0f);
    ProcessLoop(*channel, settle, [&](float x) { return dc.HighPass(x); });
  }

  SoundData out;
  out.channels = 2;
  out.loop = song.loop;
  out.samples.resize(frames * 2);
  for (size_t i = 0; i < frames; ++i) {
    out.samples[2 * i] = left[i];
    out.samples[2 * i + 1] = right[i];
  }
  // The order matters: the first pass brings every song to the same peak, so the limiter acts
  // alike on quiet and loud mixes; limiting may change the peak, so the last pass sets it to 0.89,
  // about -1 dB.
  Normalize(out.samples, 1.0f);
  SoftLimit(out.samples, 0.7f);
  Normalize(out.samples, 0.89f);
  // A one-shot can be cut while something still rings, so its end is faded; fading a loop would
  // put a dip at the seam.
  if (!song.loop) FadeOut(out.samples, 2, 0.05f);
  return out;
}
}  // namespace Synth
