// The song files: the shipped ones render the music the game has always played, and a
// malformed file is refused with the line and the reason rather than played wrong.
#include <gtest/gtest.h>

#include <string>

#include "content/synth/SongFile.h"
#include "content/synth/SoundBank.h"

namespace {
using Synth::ParseSong;

// Samples of each loop, taken when the songs moved from code into files (the renders were
// then compared whole, sample for sample): a changed file, command or note changes them.
TEST(SongFileTest, ShippedSongsRenderTheMusicAsBefore) {
  // Sizes and positions count floats with the two channels interleaved, so an even index is
  // channel 0 and an odd one channel 1. The positions are one second in at 44100 Hz (88200 / 2
  // frames), a third of the way, and two thirds plus one: for battle_1, 2419200 / 3 = 806400 and 2
  // * 806400 + 1 = 1612801. The extra one makes the last check fall on channel 1.
  struct Pin {
    const char* name;
    size_t samples;
    size_t at[3];
    float value[3];
  };
  const Pin pins[] = {
      {"music/battle_1", 2419200, {88200, 806400, 1612801}, {0.145377f, 0.036318f, -0.071716f}},
      {"music/battle_2", 2257920, {88200, 752640, 1505281}, {-0.124283f, -0.095427f, -0.071152f}},
      {"music/battle_3", 3386880, {88200, 1128960, 2257921}, {-0.107112f, 0.170625f, -0.036940f}},
      {"music/menu", 3024000, {88200, 1008000, 2016001}, {0.043990f, 0.122853f, 0.142421f}},
      {"music/race", 2646000, {88200, 882000, 1764001}, {0.322546f, -0.054984f, -0.011740f}},
  };
  for (const Pin& pin : pins) {
    SCOPED_TRACE(pin.name);
    const SoundData s = SoundBank::Build(pin.name, CONTRAIL_MUSIC_DIR);
    // Must stop the test on a mismatch, since the loop below indexes by these positions and a
    // shorter render would be read past its end.
    ASSERT_EQ(s.samples.size(), pin.samples);
    EXPECT_EQ(s.channels, 2);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(s.samples[pin.at[i]], pin.value[i], 2e-5f) << "sample " << pin.at[i];
  }
}

TEST(SongFileTest, ReadsEveryCommand) {
  Synth::Song song;
  std::string why;
  ASSERT_TRUE(ParseSong("# a comment line\n"
                        "bpm 96\nbars 2\nbeats-per-bar 3\nseed 7\nroom 0.3 0.4 0.5\n"
                        "progression Am G\n"
                        "track Lead 0.5 -0.25 0.1   # after a space: a comment\n"
                        "melody 1 0 0.6 : F#5 - .\n"
                        ": G#4\n"
                        "track Kick 0.4 0 0\n"
                        "drums 1 0 6 : x.X\n"
                        "track Bass 0.3 0 0\n"
                        "chords 3 3 0 6 36 0.7 : 1\n"
                        "note 1.5 0.25 50 0.8 -0.1\n",
                        song, why))
      << why;
  EXPECT_EQ(song.bpm, 96.0f);
  EXPECT_EQ(song.bars, 2);
  EXPECT_EQ(song.beatsPerBar, 3);
  EXPECT_EQ(song.seed, 7u);
  EXPECT_EQ(song.roomDamping, 0.4f);
  ASSERT_EQ(song.tracks.size(), 3u);
  const Synth::Track& lead = song.tracks[0];
  EXPECT_EQ(lead.instrument, Synth::Instrument::Lead);
  EXPECT_EQ(lead.pan, -0.25f);
  ASSERT_EQ(lead.notes.size(), 2u) << "a sharp is a note, not a comment; ':' continues the melody";
  // With A4 as 69, F#5 is nine semitones higher: 78.
  EXPECT_EQ(lead.notes[0].midi, 78.0f);
  // The dash holds the note for a second one-beat step.
  EXPECT_EQ(lead.notes[0].length, 2.0);
  // Steps 0 and 1 are the held F#5 and step 2 is the rest, so the continuation line starts at beat
  // 3.
  EXPECT_EQ(lead.notes[1].beat, 3.0);
  EXPECT_EQ(lead.notes[1].midi, 68.0f);
  // The three one-beat steps fill 6 beats twice, and both x and X count as hits.
  EXPECT_EQ(song.tracks[1].notes.size(), 4u) << "two hits a pattern, repeated twice";
  ASSERT_EQ(song.tracks[2].notes.size(), 3u) << "two chord roots and the written note";
  // Notes keep the order of the file: this one starts at beat 1.5 yet comes last, after both chord
  // roots.
  EXPECT_EQ(song.tracks[2].notes[2].pan, -0.1f);
}

TEST(SongFileTest, AMalformedSongIsRefusedWithItsLineAndReason) {
  struct Case {
    const char* text;
    // Compared whole, so changing the wording of a parser message means changing it here. "no
    // track" carries no line number because it is a fault of the file as a whole.
    const char* why;
  };
  const Case cases[] = {
      {"bpm fast\ntrack Lead 1 0 0\n", "line 1: 'fast' is not a number"},
      {"track Kik 1 0 0\n", "line 1: unknown instrument 'Kik'"},
      {"melody 1 0 0.8 : A4\n", "line 1: 'melody' before any track"},
      {"track Lead 1 0 0\nchords 4 1 0 4 48 0.8 : 1\n", "line 2: chords before any progression"},
      {"track Lead 1 0 0\nmelody 1 0 : A4\n", "line 2: melody takes 3 numbers"},
      {"track Lead 1 0 0\nnote 0 1 60 0.8 0 : A4\n", "line 2: note takes no pattern"},
      {"track Lead 1 0 0\nbars 2.5\n", "line 2: '2.5' is not a whole number from 1"},
      {"bpm 90\n: A4\n", "line 2: a ':' line continues no pattern"},
      {"track Lead 1 0 0\nswing 0.6\n", "line 2: unknown command 'swing'"},
      {"bpm 90\n", "no track"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // A fresh song for each case, so nothing a refused file left behind reaches the next.
    Synth::Song song;
    std::string why;
    EXPECT_FALSE(ParseSong(c.text, song, why));
    EXPECT_EQ(why, c.why);
  }
  Synth::Song song;
  std::string why;
  EXPECT_FALSE(Synth::LoadSong("/nonexistent/song.song", song, why));
  // A file that cannot be opened has no line to blame, so the path leads the message instead.
  EXPECT_EQ(why, "/nonexistent/song.song: cannot be read");
}
}  // namespace
