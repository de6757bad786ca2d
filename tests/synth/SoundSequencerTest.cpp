// Songs are written as text patterns; the writers must place the notes the text says, and
// the renderer must tune them, size the result and carry ringing notes over a loop's seam.
#include <gtest/gtest.h>

#include <cmath>

#include "content/synth/SynthSequencer.h"

using namespace Synth;

namespace {
double PowerAt(const std::vector<float>& x, double hz) {
  const double w = 2.0 * 3.14159265358979 * hz / kRate, c = 2.0 * std::cos(w);
  double s1 = 0, s2 = 0;
  for (float v : x) {
    double s0 = v + c * s1 - s2;
    s2 = s1;
    s1 = s0;
  }
  return s1 * s1 + s2 * s2 - c * s1 * s2;
}

// Power within 2% of a frequency: wide enough to take in a chorus of detuned voices and a
// little vibrato, narrow enough to tell a note from its neighbour a semitone away (6%).
double BandPower(const std::vector<float>& x, double hz) {
  double sum = 0;
  for (int k = -4; k <= 4; ++k) sum += PowerAt(x, hz * (1.0 + 0.005 * k));
  return sum;
}

std::vector<float> Left(const SoundData& s) {
  std::vector<float> out(s.Frames());
  for (size_t f = 0; f < out.size(); ++f) out[f] = s.samples[f * 2];
  return out;
}

TEST(SoundSequencerTest, MelodyPlacesNotesHoldsAndRests) {
  Track track;
  Melody(track, "A4 - . C#5 | Bb3 -", 0.5, 2.0, 0.6f);
  ASSERT_EQ(track.notes.size(), 3u);
  struct Expect {
    double beat, length;
    float midi;
  };
  const Expect expected[] = {{2.0, 1.0, 69}, {3.5, 0.5, 73}, {4.0, 1.0, 58}};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_DOUBLE_EQ(track.notes[i].beat, expected[i].beat) << i;
    EXPECT_DOUBLE_EQ(track.notes[i].length, expected[i].length) << i;
    EXPECT_EQ(track.notes[i].midi, expected[i].midi) << i;
    EXPECT_EQ(track.notes[i].velocity, 0.6f);
  }
}

TEST(SoundSequencerTest, ChordNamesGiveTheirTones) {
  struct Case {
    const char* name;
    int root;
    std::vector<int> intervals;
  };
  const Case cases[] = {
      {"C", 0, {0, 4, 7}},         {"Am", 9, {0, 3, 7}},      {"G7", 7, {0, 4, 7, 10}}, {"Bbmaj7", 10, {0, 4, 7, 11}},
      {"F#m7", 6, {0, 3, 7, 10}}, {"Esus4", 4, {0, 5, 7}},   {"Dsus2", 2, {0, 2, 7}},  {"Bdim", 11, {0, 3, 6}},
      {"Cadd9", 0, {0, 4, 7, 14}}, {"Ab", 8, {0, 4, 7}},
  };
  for (const Case& c : cases) {
    Chord chord = ParseChord(c.name);
    EXPECT_EQ(chord.root, c.root) << c.name;
    EXPECT_EQ(chord.intervals, c.intervals) << c.name;
  }
  EXPECT_EQ(ParseProgression("Am  F C|G").size(), 3u + 1u);
  for (int base : {36, 40, 47}) {
    int root = ParseChord("A").RootMidi(base);
    EXPECT_GE(root, base);
    EXPECT_LT(root, base + 12);
    EXPECT_EQ(root % 12, 9);
  }
}

TEST(SoundSequencerTest, ChordPatternFollowsTheProgression) {
  Track track;
  // Two beats of C then two of G, roots from C3 (48): G sits at 55, not below the C.
  ChordPattern(track, ParseProgression("C G"), 2, "1 3 5 8'", 1, 0, 4, 48);
  ASSERT_EQ(track.notes.size(), 4u);
  EXPECT_EQ(track.notes[0].midi, 48);  // C root
  EXPECT_EQ(track.notes[1].midi, 52);  // C's third
  EXPECT_EQ(track.notes[2].midi, 62);  // G's fifth
  EXPECT_EQ(track.notes[3].midi, 79);  // G an octave up, raised another

  Track stabs;
  ChordPattern(stabs, ParseProgression("Am7"), 4, "C - . 5,", 1, 0, 4, 57);
  ASSERT_EQ(stabs.notes.size(), 5u);  // four chord tones, then one low fifth
  for (size_t i = 0; i < 4; ++i) EXPECT_DOUBLE_EQ(stabs.notes[i].length, 2.0) << i;
  EXPECT_EQ(stabs.notes[4].midi, 57 + 7 - 12);
  EXPECT_DOUBLE_EQ(stabs.notes[4].beat, 3.0);
  EXPECT_LT(stabs.notes[0].pan, stabs.notes[3].pan);  // spread across the field
}

TEST(SoundSequencerTest, DrumStepsRepeatWithTheirAccents) {
  Track track;
  DrumSteps(track, "X.x.|o...", 0.25, 1.0, 5.0);
  ASSERT_EQ(track.notes.size(), 6u);  // 16 steps: the 8-step pattern twice
  EXPECT_DOUBLE_EQ(track.notes[0].beat, 1.0);
  EXPECT_DOUBLE_EQ(track.notes[1].beat, 1.5);
  EXPECT_DOUBLE_EQ(track.notes[2].beat, 2.0);
  EXPECT_DOUBLE_EQ(track.notes[3].beat, 3.0);
  EXPECT_GT(track.notes[0].velocity, track.notes[1].velocity);
  EXPECT_GT(track.notes[1].velocity, track.notes[2].velocity);
}

TEST(SoundSequencerTest, RenderedNotesAreInTune) {
  for (Instrument instrument : {Instrument::Lead, Instrument::Bell, Instrument::Pad, Instrument::Bass, Instrument::Brass}) {
    SCOPED_TRACE(static_cast<int>(instrument));
    Song song;
    song.bpm = 120;
    song.bars = 1;
    song.loop = false;
    song.roomMix = 0;
    song.AddTrack(instrument, 1.0f, 0.0f, 0.0f).notes = {{0, 3, 57, 0.8f, 0}};  // A3, 220 Hz
    std::vector<float> x = Left(Render(song));
    double tone = BandPower(x, 220.0);
    EXPECT_GT(tone, 10.0 * BandPower(x, 220.0 * std::pow(2.0, 1.0 / 12)));
    EXPECT_GT(tone, 10.0 * BandPower(x, 220.0 / std::pow(2.0, 1.0 / 12)));
  }
}

TEST(SoundSequencerTest, LoopsKeepTheirLengthAndWrapRingingNotes) {
  Song song;
  song.bpm = 120;
  song.bars = 2;  // 8 beats, 4 s
  song.AddTrack(Instrument::Pad, 1.0f, 0.0f, 0.3f).notes = {{7, 1, 60, 0.8f, 0}};
  SoundData loop = Render(song);
  EXPECT_EQ(loop.channels, 2);
  EXPECT_TRUE(loop.loop);
  EXPECT_EQ(loop.Frames(), FramesFor(4.0f));
  // The pad's release, begun in the last beat, sounds at the start of the loop.
  std::vector<float> x = Left(loop);
  float head = 0;
  for (size_t i = 0; i < FramesFor(0.2f); ++i) head = std::max(head, std::fabs(x[i]));
  EXPECT_GT(head, 0.05f);
  EXPECT_LE(Peak(loop.samples), 0.9f);

  song.loop = false;
  song.tail = 1.0f;
  SoundData once = Render(song);
  EXPECT_FALSE(once.loop);
  EXPECT_EQ(once.Frames(), FramesFor(4.0f) + FramesFor(1.0f));
  EXPECT_EQ(once.samples.back(), 0.0f);
  EXPECT_LT(std::fabs(once.samples[0]), 1e-6f);  // nothing wraps when it does not loop

  song.loop = true;
  song.bars = 0;
  EXPECT_EQ(Render(song).Frames(), 0u);
}
}  // namespace
