/*
 * Turns the text of a song into a Song in two passes. ParseSong first cuts the text into Commands,
 * joining ':' lines to the pattern above them, and then a Reader runs the commands in order. Order
 * matters because the Reader remembers the latest track and progression, which later commands
 * write into or draw on. The first error stops the work, with its reason in `why`. LoadSong adds
 * the file reading and puts the path before the reason.
 */
#include "content/synth/SongFile.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <utility>
#include <vector>

namespace Synth {
namespace {
// Names match exactly, case included. The size must follow the list: a larger one would leave
// entries with an empty name.
constexpr std::array<std::pair<std::string_view, Instrument>, 13> kInstruments{{
    {"Bass", Instrument::Bass},
    {"Lead", Instrument::Lead},
    {"Brass", Instrument::Brass},
    {"Pluck", Instrument::Pluck},
    {"Pad", Instrument::Pad},
    {"Bell", Instrument::Bell},
    {"Kick", Instrument::Kick},
    {"Snare", Instrument::Snare},
    {"Clap", Instrument::Clap},
    {"ClosedHat", Instrument::ClosedHat},
    {"OpenHat", Instrument::OpenHat},
    {"Tom", Instrument::Tom},
    {"Crash", Instrument::Crash},
}};

// Dropping '\r' lets files with Windows line endings parse like others.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// A word in quotes, alone or after a lead; built by appending, which keeps GCC 12's
// -Wrestrict false alarm on literal + string quiet.
std::string Message(std::string_view lead, std::string_view word) {
  std::string out(lead);
  out += '\'';
  out += word;
  out += '\'';
  return out;
}
std::string Quoted(std::string_view word) { return Message({}, word); }

// A '#' at the start or after a space begins a comment; inside a word it is a sharp ("F#5").
std::string_view WithoutComment(std::string_view line) {
  for (size_t i = 0; i < line.size(); ++i)
    if (line[i] == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t')) return line.substr(0, i);
  return line;
}

// The words are views into `s`, not copies; runs of blanks yield no empty words.
std::vector<std::string_view> Words(std::string_view s) {
  std::vector<std::string_view> out;
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    size_t start = i;
    while (i < s.size() && s[i] != ' ' && s[i] != '\t') ++i;
    if (i > start) out.push_back(s.substr(start, i - start));
  }
  return out;
}

// The whole word must be the number, so "12x" fails, and so does a leading '+', which from_chars
// does not take.
template <class T>
bool Number(std::string_view word, T& out) {
  const char* end = word.data() + word.size();
  auto [ptr, ec] = std::from_chars(word.data(), end, out);
  return ec == std::errc() && ptr == end;
}

// One command with its numbers and, after ':', its pattern (continuation lines included).
struct Command {
  // Counted from 1; errors in a pattern's continuation lines are not told apart from it.
  int line = 0;
  // Views into the text given to ParseSong, so a Command must not outlive that text.
  std::vector<std::string_view> words;
  std::string pattern;
  // Kept apart from `pattern` because a line may end in ':' and leave the whole pattern to the
  // lines below.
  bool hasPattern = false;
};

class Reader {
 public:
  Reader(Song& song, std::string& why) : song_(song), why_(why) {}

  // Needs at least one word in `c`. Numbers must come first in each chain, since it fills the
  // arrays the setters read.
  bool Run(const Command& c) {
    const std::string_view name = c.words[0];
    if (name == "bpm") return Numbers(c, 1, false) && Set(song_.bpm, 0);
    if (name == "bars") return Numbers(c, 1, false) && SetInt(song_.bars, 0);
    if (name == "beats-per-bar") return Numbers(c, 1, false) && SetInt(song_.beatsPerBar, 0);
    if (name == "seed") return Numbers(c, 1, false) && SetSeed();
    if (name == "room")
      return Numbers(c, 3, false) && Set(song_.roomSize, 0) && Set(song_.roomDamping, 1) && Set(song_.roomMix, 2);
    if (name == "progression") return Progression(c);
    if (name == "track") return AddTrack(c);
    // Everything below writes into the current track. An unknown command ahead of the first track
    // is therefore reported here too.
    if (!track_) return Fail(c, Quoted(name) + " before any track");
    if (name == "drums") {
      if (!Numbers(c, 3, true)) return false;
      DrumSteps(*track_, c.pattern, n_[0], n_[1], n_[2]);
      return true;
    }
    if (name == "chords") {
      if (!Numbers(c, 6, true)) return false;
      if (progression_.empty()) return Fail(c, "chords before any progression");
      ChordPattern(*track_, progression_, n_[0], c.pattern, n_[1], n_[2], n_[3], static_cast<int>(n_[4]),
                   static_cast<float>(n_[5]));
      return true;
    }
    if (name == "melody") {
      if (!Numbers(c, 3, true)) return false;
      Melody(*track_, c.pattern, n_[0], n_[1], static_cast<float>(n_[2]));
      return true;
    }
    if (name == "note") {
      if (!Numbers(c, 5, false)) return false;
      Note note;
      note.beat = n_[0];
      note.length = n_[1];
      note.midi = f_[2];
      note.velocity = f_[3];
      note.pan = f_[4];
      track_->notes.push_back(note);
      return true;
    }
    return Fail(c, Message("unknown command ", name));
  }

  bool Fail(const Command& c, const std::string& what) {
    why_ = "line " + std::to_string(c.line) + ": " + what;
    return false;
  }

 private:
  // Reads the command's `count` numbers, each both as a double (beats) and as a float parsed
  // on its own, so that a value written in a file is the float a literal would be.
  bool Numbers(const Command& c, size_t count, bool pattern) {
    if (c.words.size() != count + 1) {
      return Fail(c, std::string(c.words[0]) + " takes " + std::to_string(count) + " number" + (count == 1 ? "" : "s"));
    }
    if (pattern != c.hasPattern)
      return Fail(c, std::string(c.words[0]) + (pattern ? " needs ': PATTERN'" : " takes no pattern"));
    for (size_t i = 0; i < count; ++i) {
      // Both parses must succeed: 1e300 fits a double but not a float, and is refused.
      if (!Number(c.words[i + 1], n_[i]) || !Number(c.words[i + 1], f_[i]))
        return Fail(c, Quoted(c.words[i + 1]) + " is not a number");
    }
    // Lets SetInt and SetSeed name the line and word at fault; it is good only while this command
    // runs.
    line_ = &c;
    return true;
  }
  bool Set(float& field, size_t i) {
    field = f_[i];
    return true;
  }
  bool SetInt(int& field, size_t i) {
    // The range is tested before the cast, as casting a double beyond int's range is undefined.
    // 4.5 is refused because it casts to 4.
    if (n_[i] < 1 || n_[i] > 4096 || n_[i] != static_cast<int>(n_[i]))
      return Fail(*line_, Quoted(line_->words[i + 1]) + " is not a whole number from 1");
    field = static_cast<int>(n_[i]);
    return true;
  }
  bool SetSeed() {
    // Uses the double, which holds every 32-bit whole number; a float would turn 16777217 into
    // 16777216.
    if (n_[0] < 0 || n_[0] > 4294967295.0 || n_[0] != static_cast<double>(static_cast<uint32_t>(n_[0])))
      return Fail(*line_, "the seed is a whole number from 0");
    song_.seed = static_cast<uint32_t>(n_[0]);
    return true;
  }
  bool Progression(const Command& c) {
    if (c.words.size() < 2 || c.hasPattern) return Fail(c, "progression takes chord names");
    std::string names;
    // Joins the names again with spaces, so "Am F" is passed on as "Am F ".
    for (size_t i = 1; i < c.words.size(); ++i) (names += c.words[i]) += ' ';
    progression_ = ParseProgression(names);
    return true;
  }
  bool AddTrack(const Command& c) {
    if (c.words.size() != 5 || c.hasPattern) return Fail(c, "track takes an instrument, gain, pan and reverb");
    // Points into kInstruments, so it stays valid after the loop; the loop must bind by reference
    // for that.
    const Instrument* instrument = nullptr;
    for (const auto& [name, value] : kInstruments)
      if (name == c.words[1]) instrument = &value;
    if (!instrument) return Fail(c, Message("unknown instrument ", c.words[1]));
    float gain = 0, pan = 0, reverb = 0;
    if (!Number(c.words[2], gain) || !Number(c.words[3], pan) || !Number(c.words[4], reverb))
      return Fail(c, "track's gain, pan and reverb are numbers");
    track_ = &song_.AddTrack(*instrument, gain, pan, reverb);
    return true;
  }

  Song& song_;
  std::string& why_;
  // Null until the first track command, then replaced by each new one.
  Track* track_ = nullptr;
  std::vector<Chord> progression_;
  // Six is the most numbers a command takes (chords); a longer command needs larger arrays. Slot i
  // holds word i + 1.
  std::array<double, 6> n_{};
  std::array<float, 6> f_{};
  const Command* line_ = nullptr;
};
}  // namespace

// Resets `song` first, so settings absent from the text keep their defaults. After a failure
// `song` may be partly filled.
bool ParseSong(std::string_view text, Song& song, std::string& why) {
  song = Song{};
  std::vector<Command> commands;
  int lineNumber = 0;
  size_t at = 0;
  while (at <= text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(at, end - at);
    at = end + 1;
    ++lineNumber;
    // Comments go before the search for ':', so a colon inside one starts no pattern. Blank and
    // comment lines may stand between a pattern and its continuation.
    line = WithoutComment(line);
    line = Trim(line);
    if (line.empty()) continue;
    if (line.front() == ':') {
      if (commands.empty() || !commands.back().hasPattern) {
        why = "line " + std::to_string(lineNumber) + ": a ':' line continues no pattern";
        return false;
      }
      (commands.back().pattern += ' ') += Trim(line.substr(1));
      continue;
    }
    Command c;
    c.line = lineNumber;
    // Only the first ':' splits the line; later ones stay in the pattern.
    if (size_t colon = line.find(':'); colon != std::string_view::npos) {
      c.hasPattern = true;
      c.pattern = std::string(Trim(line.substr(colon + 1)));
      line = Trim(line.substr(0, colon));
    }
    c.words = Words(line);
    if (c.words.empty()) {
      why = "line " + std::to_string(lineNumber) + ": a pattern without a command";
      return false;
    }
    commands.push_back(std::move(c));
  }
  // Runs only once all lines are split, when every pattern is complete. A stray ':' line is thus
  // reported ahead of a bad number higher up.
  Reader reader(song, why);
  for (const Command& c : commands)
    if (!reader.Run(c)) return false;
  if (song.tracks.empty()) {
    why = "no track";
    return false;
  }
  return true;
}

bool LoadSong(const std::string& path, Song& song, std::string& why) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    why = path + ": cannot be read";
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  // The temporary string lives until ParseSong returns, which covers the views its commands hold.
  if (!ParseSong(text.str(), song, why)) {
    why = path + ": " + why;
    return false;
  }
  return true;
}
}  // namespace Synth
