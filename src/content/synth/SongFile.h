// Songs as text files (assets/music/*.song), read into the sequencer's Song: the music is
// described as data and rendered by the same sequencer as before.
//
// One command a line; '#' at a line's start or after a space starts a comment. A line that starts with ':' continues the pattern
// of the line above it.
//   bpm 140 | bars 16 | beats-per-bar 4 | seed 301
//   room SIZE DAMPING MIX
//   progression Am F C G
//   track INSTRUMENT GAIN PAN REVERB          (Kick, Snare, Lead, Pad, ...)
//   drums STEP FROM UNTIL : PATTERN           (DrumSteps)
//   chords CHORD_BEATS STEP FROM UNTIL BASE_MIDI VELOCITY : TOKENS   (ChordPattern)
//   melody STEP FROM VELOCITY : TOKENS        (Melody)
//   note BEAT LENGTH MIDI VELOCITY PAN
// Pattern commands and notes write into the last track, chords over the last progression.
#pragma once

#include <string>
#include <string_view>

#include "content/synth/SynthSequencer.h"

namespace Synth {
// False with a one-line reason ("line 12: unknown instrument 'Kik'") for a malformed text.
bool ParseSong(std::string_view text, Song& song, std::string& why);
// The file at `path`, read and parsed; false with the reason, naming the file.
bool LoadSong(const std::string& path, Song& song, std::string& why);
}  // namespace Synth
