/*
 * Turns a JSON layout into a tree of groups, the parameters that drive their volumes and the named
 * blends, then answers lookups and level changes on the result. Parse works in dependency order:
 * groups first, then the parameters that point at them, then the blends that name parameters; the
 * first error abandons the whole mixer. Afterwards SetFloat writes a level to a parameter and its
 * group, and EffectiveGain multiplies gains from a group up to the root when asked. Blends are
 * only stored and looked up here, not applied.
 */
#include "platform/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

using nlohmann::json;

namespace {
// Names read from the file appear in messages: a control character in one is written as an
// escape, so that every message stays on one line.
std::string OneLine(const std::string& text) {
  std::string out;
  // Unsigned, so that bytes of 0x80 and above, as in UTF-8 names, compare as large values and pass
  // through unchanged.
  for (const unsigned char ch : text) {
    if (ch >= 0x20 && ch != 0x7f) {
      out += static_cast<char>(ch);
    } else if (ch == '\n') {
      out += "\\n";
    } else if (ch == '\t') {
      out += "\\t";
    } else {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\x%02x", ch);
      out += escape;
    }
  }
  return out;
}

bool IsFiniteNumber(const json& j) { return j.is_number() && std::isfinite(j.get<double>()); }

// Splits "a/b/c" into names; false when a name is empty.
bool SplitPath(std::string_view path, std::vector<std::string_view>& out) {
  // The parts are views into path, which must outlive them. "FX/" and "a//b" both fail on an empty
  // part, and out may then hold the parts found before it.
  out.clear();
  size_t start = 0;
  while (true) {
    size_t slash = path.find('/', start);
    std::string_view part = path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    if (part.empty()) return false;
    out.push_back(part);
    if (slash == std::string_view::npos) return true;
    start = slash + 1;
  }
}
}  // namespace

float DecibelsToGain(float decibels) {
  if (!(decibels > kSilentDecibels)) return 0.0f;  // NaN falls here too: silence is the safe side
  // 0 dB gives 1, 20 dB gives 10 and -20 dB gives 0.1. At -80 dB this would still give 0.0001,
  // which is why the test above cuts to an exact zero.
  return std::pow(10.0f, decibels / 20.0f);
}

float AudioMixerGroup::EffectiveGain() const {
  float g = 1.0f;
  // Multiplying gains adds decibels: a group at -20 dB under a parent at -20 dB gives 0.1 * 0.1 =
  // 0.01, or -40 dB. One silent ancestor silences everything below it. Nothing is cached, so a
  // changed volume shows in the next call.
  for (const AudioMixerGroup* group = this; group; group = group->parent_) g *= group->gain();
  return g;
}

AudioMixer::~AudioMixer() = default;

std::unique_ptr<AudioMixer> AudioMixer::Load(const std::string& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = path + ": cannot open the mixer layout";
    return nullptr;
  }
  std::stringstream text;
  text << in.rdbuf();
  return Parse(text.str(), path, error);
}

std::unique_ptr<AudioMixer> AudioMixer::Parse(std::string_view text, const std::string& source, std::string& error) {
  json doc;
  try {
    doc = json::parse(text);
  } catch (const json::exception& e) {  // a number too large for a double throws out_of_range, not parse_error
    error = source + ": not valid JSON (" + e.what() + ")";
    return nullptr;
  }
  // Sets the message and gives a null that converts to the return type. A half-built mixer is
  // freed by its unique_ptr on the way out, so callers get a complete mixer or none.
  auto fail = [&](const std::string& key, const std::string& what) {
    error = source + ": " + key + ": " + OneLine(what);
    return nullptr;
  };
  if (!doc.is_object()) return fail("(top level)", "expected an object");

  // The constructor is private, which rules out make_unique here.
  std::unique_ptr<AudioMixer> mixer(new AudioMixer());
  if (doc.contains("name")) {
    if (!doc["name"].is_string()) return fail("name", "expected a string");
    mixer->name = doc["name"].get<std::string>();
  }

  if (!doc.contains("root")) return fail("root", "missing (the root group)");
  // Depth first, children pushed in reverse so that they come out in order.
  struct Pending {
    const json* j;
    AudioMixerGroup* parent;
    std::string key;
  };
  // The entries point into doc, which must not change during the walk. For a root holding A and B,
  // with C inside A, the order out is root, A, C, B; groups_ keeps that order, so its front is the
  // root.
  std::vector<Pending> stack{{&doc["root"], nullptr, "root"}};
  while (!stack.empty()) {
    Pending p = std::move(stack.back());
    stack.pop_back();
    const json& g = *p.j;
    if (!g.is_object()) return fail(p.key, "expected a group object");
    if (!g.contains("name") || !g["name"].is_string() || g["name"].get<std::string>().empty())
      return fail(p.key + ".name", "expected a non-empty group name");
    std::string groupName = g["name"].get<std::string>();
    if (groupName.find('/') != std::string::npos) return fail(p.key + ".name", "a group name cannot hold '/'");
    // Names must be unique in the whole tree, not just among siblings, because parameters and
    // defaultGroup refer to a group by its bare name.
    if (mixer->FindGroup(groupName)) return fail(p.key + ".name", "a second group named '" + groupName + "'");
    auto group = std::make_unique<AudioMixerGroup>();
    group->name_ = groupName;
    group->path_ = p.parent ? p.parent->path_ + "/" + groupName : groupName;
    group->mixer_ = mixer.get();
    group->parent_ = p.parent;
    // Parent and child links are plain pointers. groups_ owns the groups through unique_ptr, so
    // they stay at the same address when the vector grows.
    if (p.parent) p.parent->children_.push_back(group.get());
    AudioMixerGroup* raw = group.get();
    mixer->groups_.push_back(std::move(group));
    if (g.contains("children")) {
      const json& children = g["children"];
      if (!children.is_array()) return fail(p.key + ".children", "expected an array of groups");
      // Counts down without an unsigned index passing zero: three children are pushed as 2, 1, 0,
      // and an empty array pushes nothing.
      for (size_t i = children.size(); i-- > 0;)
        stack.push_back({&children[i], raw, p.key + ".children[" + std::to_string(i) + "]"});
    }
  }

  if (doc.contains("defaultGroup")) {
    const json& d = doc["defaultGroup"];
    if (!d.is_string()) return fail("defaultGroup", "expected a group name");
    mixer->defaultGroup_ = mixer->FindGroup(d.get<std::string>());
    if (!mixer->defaultGroup_) return fail("defaultGroup", "no group named '" + d.get<std::string>() + "'");
  }

  if (doc.contains("outputDecibels")) {
    const json& o = doc["outputDecibels"];
    if (!IsFiniteNumber(o)) return fail("outputDecibels", "expected a number");
    // A level out of range is clamped here without an error, unlike a parameter's value, which is
    // refused above +20.
    mixer->SetOutputDecibels(o.get<float>());
  }

  if (doc.contains("parameters")) {
    const json& params = doc["parameters"];
    if (!params.is_array()) return fail("parameters", "expected an array");
    for (size_t i = 0; i < params.size(); ++i) {
      const std::string key = "parameters[" + std::to_string(i) + "]";
      const json& p = params[i];
      if (!p.is_object()) return fail(key, "expected an object");
      if (!p.contains("name") || !p["name"].is_string() || p["name"].get<std::string>().empty())
        return fail(key + ".name", "expected a non-empty parameter name");
      std::string paramName = p["name"].get<std::string>();
      if (mixer->FindParameter(paramName)) return fail(key + ".name", "a second parameter named '" + paramName + "'");
      if (!p.contains("group") || !p["group"].is_string()) return fail(key + ".group", "expected a group name");
      AudioMixerGroup* group = mixer->FindGroup(p["group"].get<std::string>());
      if (!group) return fail(key + ".group", "no group named '" + p["group"].get<std::string>() + "'");
      // Setting a parameter overwrites its group's volume, so two parameters on one group would
      // undo each other.
      for (const auto& other : mixer->parameters_)
        if (other.group == group)
          return fail(key + ".group", "group '" + group->name() + "' is already driven by '" + other.name + "'");
      float value = 0;
      if (p.contains("value")) {
        // Compared as a double, before narrowing to float could round a value slightly above 20
        // down to it. Values that are too low are raised instead: -200 loads as -80.
        if (!IsFiniteNumber(p["value"]) || p["value"].get<double>() > kMaxDecibels)
          return fail(key + ".value", "expected a level in dB, at most +20");
        value = std::max(p["value"].get<float>(), kSilentDecibels);
      }
      group->volume_ = value;
      mixer->parameters_.push_back({std::move(paramName), group, value, value});
    }
  }

  if (doc.contains("blends")) {
    const json& blends = doc["blends"];
    if (!blends.is_array()) return fail("blends", "expected an array");
    for (size_t i = 0; i < blends.size(); ++i) {
      const std::string key = "blends[" + std::to_string(i) + "]";
      const json& b = blends[i];
      if (!b.is_object()) return fail(key, "expected an object");
      if (!b.contains("name") || !b["name"].is_string() || b["name"].get<std::string>().empty())
        return fail(key + ".name", "expected a non-empty blend name");
      AudioMixerBlend blend;
      blend.name = b["name"].get<std::string>();
      if (mixer->FindBlend(blend.name)) return fail(key + ".name", "a second blend named '" + blend.name + "'");
      if (!b.contains("offsets") || !b["offsets"].is_array()) return fail(key + ".offsets", "expected an array");
      for (size_t k = 0; k < b["offsets"].size(); ++k) {
        const std::string okey = key + ".offsets[" + std::to_string(k) + "]";
        const json& o = b["offsets"][k];
        if (!o.is_object() || !o.contains("parameter") || !o["parameter"].is_string())
          return fail(okey + ".parameter", "expected a parameter name");
        std::string paramName = o["parameter"].get<std::string>();
        if (!mixer->FindParameter(paramName)) return fail(okey + ".parameter", "no parameter named '" + paramName + "'");
        if (!o.contains("decibels") || !IsFiniteNumber(o["decibels"]))
          return fail(okey + ".decibels", "expected an offset in dB");
        blend.offsets.push_back({std::move(paramName), o["decibels"].get<float>()});
      }
      mixer->blends_.push_back(std::move(blend));
    }
  }
  return mixer;
}

std::vector<AudioMixerGroup*> AudioMixer::FindMatchingGroups(std::string_view subPath) const {
  std::vector<AudioMixerGroup*> out;
  std::vector<std::string_view> want;
  if (subPath.empty()) {
    for (const auto& g : groups_) out.push_back(g.get());
    return out;
  }
  if (!SplitPath(subPath, want)) return out;
  std::vector<std::string_view> have;
  for (const auto& g : groups_) {
    // The result can be ignored: stored paths are built from non-empty names without slashes, so
    // they always split.
    SplitPath(g->path_, have);
    // Slides the wanted names along the path. "FX/Guns" against "Master/FX/Guns" fails at 0 and
    // matches at 1. Adding on the left, rather than subtracting on the right, keeps the unsigned
    // sizes from wrapping when more names are wanted than the path has.
    for (size_t start = 0; start + want.size() <= have.size(); ++start) {
      if (std::equal(want.begin(), want.end(), have.begin() + static_cast<std::ptrdiff_t>(start))) {
        out.push_back(g.get());
        break;
      }
    }
  }
  return out;
}

bool AudioMixer::SetFloat(std::string_view parameter, float decibels) {
  AudioMixerParameter* p = FindParameter(parameter);
  // NaN needs its own test because clamp would let it through; infinities are clamped to the
  // nearest limit.
  if (!p || std::isnan(decibels)) return false;
  p->value = std::clamp(decibels, kSilentDecibels, kMaxDecibels);
  // The level is kept twice and both must agree: GetFloat reads the parameter, while gains are
  // computed from the group. Setting 35 stores 20 in both.
  p->group->volume_ = p->value;
  return true;
}

bool AudioMixer::GetFloat(std::string_view parameter, float& decibels) const {
  for (const auto& p : parameters_) {
    if (p.name == parameter) {
      decibels = p.value;
      return true;
    }
  }
  return false;
}

const AudioMixerBlend* AudioMixer::FindBlend(std::string_view blendName) const {
  for (const auto& b : blends_)
    if (b.name == blendName) return &b;
  return nullptr;
}

// The pointer leads into parameters_ and would dangle if the vector grew; entries are added only
// while parsing.
AudioMixerParameter* AudioMixer::FindParameter(std::string_view parameter) {
  for (auto& p : parameters_)
    if (p.name == parameter) return &p;
  return nullptr;
}

AudioMixerGroup* AudioMixer::FindGroup(std::string_view groupName) const {
  for (const auto& g : groups_)
    if (g->name_ == groupName) return g.get();
  return nullptr;
}

void AudioMixer::SetOutputDecibels(float decibels) { outputDecibels_ = std::clamp(decibels, kSilentDecibels, kMaxOutputDecibels); }
