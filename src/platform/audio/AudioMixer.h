// The mixer every game sound runs through: a tree of groups whose volumes, in decibels, are
// set by exposed float parameters, plus named blends (sets of decibel offsets) for the audio
// manager to apply. A sound's gain is the product of its group's gain and every ancestor's.
//
// The layout is data (assets/mixer.json):
//   "name"        the mixer's name
//   "root"        the root group: {"name": ..., "children": [groups ...]}; names unique, no '/'
//   "parameters"  [{"name", "group", "value"}]: each exposed parameter drives the volume of
//                 one group; "value" is its level in dB when the mixer loads (default 0)
//   "blends"      optional [{"name", "offsets": [{"parameter", "decibels"}]}]: decibels added
//                 to (or, when the blend is removed, taken from) each named parameter
//   "defaultGroup" optional: the group that sounds given no group play through (default the
//                 root), so that a sound nobody routed still obeys a volume switch
//   "outputDecibels" optional: the level of the whole mix at the device (default 0), the
//                 headroom stage that sets how loud the game is against other programs
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

constexpr float kSilentDecibels = -80.0f;  // this level or below is exactly silent
constexpr float kMaxDecibels = 20.0f;      // parameters are clamped to -80..+20 dB
constexpr float kMaxOutputDecibels = 40.0f;

// 10^(dB/20), and exactly 0 at -80 dB or below.
float DecibelsToGain(float decibels);

class AudioMixer;

class AudioMixerGroup {
 public:
  const std::string& name() const { return name_; }
  const std::string& path() const { return path_; }  // from the root: "Master/FX"
  AudioMixer* audioMixer() const { return mixer_; }
  AudioMixerGroup* parent() const { return parent_; }
  const std::vector<AudioMixerGroup*>& children() const { return children_; }
  float volume() const { return volume_; }  // dB
  float gain() const { return DecibelsToGain(volume_); }
  // This group's gain times every ancestor's: what a sound played through it is scaled by.
  float EffectiveGain() const;

 private:
  friend class AudioMixer;
  std::string name_;
  std::string path_;
  AudioMixer* mixer_ = nullptr;
  AudioMixerGroup* parent_ = nullptr;
  std::vector<AudioMixerGroup*> children_;
  float volume_ = 0;
};

struct AudioMixerParameter {
  std::string name;
  AudioMixerGroup* group = nullptr;  // whose volume it sets
  float value = 0;                   // dB now
  float loadValue = 0;               // dB when the mixer loaded
};

struct AudioMixerBlend {
  struct Offset {
    std::string parameter;
    float decibels = 0;
  };
  std::string name;
  std::vector<Offset> offsets;
};

class AudioMixer {
 public:
  // Reads a layout file; nothing when it is missing or malformed, and `error` names the file,
  // the key and what was expected.
  static std::unique_ptr<AudioMixer> Load(const std::string& path, std::string& error);
  // The same from JSON text; `source` names it in messages.
  static std::unique_ptr<AudioMixer> Parse(std::string_view json, const std::string& source, std::string& error);
  ~AudioMixer();
  AudioMixer(const AudioMixer&) = delete;
  AudioMixer& operator=(const AudioMixer&) = delete;

  std::string name;

  AudioMixerGroup* root() const { return groups_.front().get(); }
  // Where a sound without a group of its own plays: "defaultGroup", else the root.
  AudioMixerGroup* defaultGroup() const { return defaultGroup_ ? defaultGroup_ : root(); }
  // The whole mix's gain at the device, from "outputDecibels".
  float outputGain() const { return DecibelsToGain(outputDecibels_); }
  float outputDecibels() const { return outputDecibels_; }
  // Clamped to -80..+40 dB: more than a parameter may add, as it also makes up for the
  // quiet listener volume the game plays at.
  void SetOutputDecibels(float decibels);
  // Every group, depth first with children in order (the root first).
  const std::vector<std::unique_ptr<AudioMixerGroup>>& groups() const { return groups_; }
  // Groups whose path contains `subPath` as whole names ("FX", "Master/FX"): the named
  // group and everything below it, depth first, so the first match is the shallowest. An
  // empty sub-path matches every group; a partial name ("ast") matches none.
  std::vector<AudioMixerGroup*> FindMatchingGroups(std::string_view subPath) const;

  // Sets an exposed parameter, clamped to -80..+20 dB. False (and nothing changes) for an
  // unknown name or a value that is not a number.
  bool SetFloat(std::string_view parameter, float decibels);
  // False for an unknown name (and `decibels` is left alone).
  bool GetFloat(std::string_view parameter, float& decibels) const;
  const std::vector<AudioMixerParameter>& parameters() const { return parameters_; }

  const AudioMixerBlend* FindBlend(std::string_view blendName) const;  // none when unknown
  const std::vector<AudioMixerBlend>& blends() const { return blends_; }

 private:
  AudioMixer() = default;
  AudioMixerParameter* FindParameter(std::string_view parameter);
  AudioMixerGroup* FindGroup(std::string_view groupName) const;

  std::vector<std::unique_ptr<AudioMixerGroup>> groups_;
  std::vector<AudioMixerParameter> parameters_;
  std::vector<AudioMixerBlend> blends_;
  AudioMixerGroup* defaultGroup_ = nullptr;
  float outputDecibels_ = 0;
};
