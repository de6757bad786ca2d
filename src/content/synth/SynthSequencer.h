// The synthesiser's sequencer and instruments: songs are written as melodies, chord patterns
// and drum steps, and rendered to stereo PCM with a shared room reverb.
#pragma once

#include <string_view>
#include <vector>

#include "content/synth/Synth.h"

namespace Synth {
enum class Instrument { Bass, Lead, Brass, Pluck, Pad, Bell, Kick, Snare, Clap, ClosedHat, OpenHat, Tom, Crash };

// One note of an instrument, mono, written over `out`: `gate` seconds held, plus the
// instrument's own release or ring. Drums ignore the gate; only the tom is tuned.
void RenderNote(Instrument instrument, float hz, float gate, float velocity, Noise& noise, std::vector<float>& out);

struct Note {
  double beat = 0;      // start, in beats from the song's start
  double length = 1;    // beats held
  float midi = 60;      // pitch, 60 = C4
  float velocity = 0.8f;  // 0..1
  float pan = 0;        // added to the track's pan
};

struct Track {
  Instrument instrument = Instrument::Lead;
  float gain = 1.0f;
  float pan = 0.0f;     // -1 left .. 1 right
  float reverb = 0.2f;  // send into the song's room, 0..1
  std::vector<Note> notes;
};

// A chord as a root pitch class and its tones in semitones above the root.
struct Chord {
  int root = 0;  // 0 = C .. 11 = B
  std::vector<int> intervals{0, 4, 7};

  int RootMidi(int baseMidi) const;  // the root within the octave starting at baseMidi
};

// "C", "Am", "G7", "Dm7", "Bbmaj7", "Fsus2", "Esus4", "Bdim", "Cadd9"; an unknown name is a
// mistake in a song and asserts (C major in release).
Chord ParseChord(std::string_view name);
std::vector<Chord> ParseProgression(std::string_view names);  // names separated by spaces

struct Song {
  float bpm = 120;
  int beatsPerBar = 4;
  int bars = 8;
  bool loop = true;   // ringing notes and reverb wrap round to the start: a seamless loop
  float tail = 0.0f;  // seconds rendered past the last bar when not looping
  float roomSize = 0.5f;     // 0..1
  float roomDamping = 0.5f;  // 0..1, darker tail when higher
  float roomMix = 1.0f;      // wet level of the reverb return
  uint32_t seed = 1;         // with each note's place, seeds its noise and oscillator phases
  std::vector<Track> tracks;

  double Beats() const { return static_cast<double>(bars) * beatsPerBar; }
  Track& AddTrack(Instrument instrument, float gain, float pan, float reverb);
};

// Pattern writers. A step lasts `stepBeats`; spaces and '|' only help reading.
// Repeating writers start at `fromBeat` and repeat the pattern until `untilBeat`.

// Drum steps: 'X' accent, 'x' hit, 'o' ghost, '.' rest.
void DrumSteps(Track& track, std::string_view steps, double stepBeats, double fromBeat, double untilBeat,
               float midi = 60.0f);

// Melody, written once from `fromBeat`: a note name ("A4", "C#5", "Bb3") starts a note,
// "-" holds the last note a step longer, "." rests.
void Melody(Track& track, std::string_view tokens, double stepBeats, double fromBeat, float velocity = 0.8f);

// Chord pattern over a progression that changes chord every `chordBeats`: "1", "3", "5", "7"
// are the chord's tones in order (on a triad "7" is the octave), "8" the root an octave up,
// "C" the whole chord; a trailing "'" raises a token an octave and "," lowers it; "-" holds,
// "." rests. Roots sit in the octave starting at `baseMidi`, so chords move by small steps.
void ChordPattern(Track& track, const std::vector<Chord>& progression, double chordBeats, std::string_view tokens,
                  double stepBeats, double fromBeat, double untilBeat, int baseMidi, float velocity = 0.8f);

// Stereo PCM peaking 1 dB under full scale, soft-limited so dense passages do not clip. The
// notes are rendered on four threads, joined before it returns; the result is the same
// sample for sample on any machine.
SoundData Render(const Song& song);
// The frames Render makes of the song, found without rendering it.
size_t RenderedFrames(const Song& song);
}  // namespace Synth
