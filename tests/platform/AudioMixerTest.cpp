/*
 * Tests the audio mixer, a tree of named groups whose levels are set in decibels and heard as
 * gains. A level goes in through a named parameter, lands on the group that the parameter drives,
 * and is multiplied with the gains of the groups above it. Some tests load the game's own
 * mixer.json, while others parse small layouts written inline to reach deeper trees and faulty
 * input. A layout that can't be used gives a null mixer and a one-line message. Each mixer is
 * built inside the test that uses it, so changed levels don't carry over.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioMixer.h"

namespace {
// A failed load is reported here but doesn't stop the test, and null is returned, so callers
// assert on the result before using it.
std::unique_ptr<AudioMixer> ShippedMixer() {
  std::string why;
  auto mixer = AudioMixer::Load(CONTRAIL_ASSET_DIR "/mixer.json", why);
  EXPECT_TRUE(mixer) << why;
  return mixer;
}

// Reduces groups to their names in the order found, so a comparison checks the order as well as
// the members.
std::vector<std::string> Names(const std::vector<AudioMixerGroup*>& groups) {
  std::vector<std::string> out;
  for (const auto* g : groups) out.push_back(g->name());
  return out;
}
}  // namespace

// The gain is 10 to the power dB / 20, so -20 dB gives 0.1 and about -6.02 dB gives one half. The
// tolerance scales with the expected gain, which keeps the check strict for the tiny value at
// -79.9 dB, just above the cut to silence.
TEST(AudioMixer, DecibelsBecomeGains) {
  struct Case {
    float db;
    float gain;
  };
  for (const Case& c : {Case{0, 1}, Case{-6.0206f, 0.5f}, Case{-20, 0.1f}, Case{6.0206f, 2}, Case{-79.9f, 1.0116e-4f}})
    EXPECT_NEAR(DecibelsToGain(c.db), c.gain, c.gain * 1e-4f) << c.db << " dB";
  // Silence is exact, not merely small, at -80 dB and below.
  EXPECT_EQ(DecibelsToGain(-80.0f), 0.0f);
  EXPECT_EQ(DecibelsToGain(-200.0f), 0.0f);
  // NaN fails every ordered comparison, so a simple "at or below -80" test would miss it; it still
  // has to come out as silence.
  EXPECT_EQ(DecibelsToGain(NAN), 0.0f);
}

TEST(AudioMixer, NestedGroupGainsMultiply) {
  struct Case {
    float master, fx, fxGain;
  };
  // Multiplying gains is the same as adding decibels: -6 and -6 make -12 dB, a gain of 0.2512, and
  // 10 with -20 makes -10 dB, a gain of 0.3162. A group at -80 silences the result from either
  // level.
  const Case cases[] = {
      {0, 0, 1}, {-6.0206f, 0, 0.5f}, {0, -6.0206f, 0.5f}, {-6.0206f, -6.0206f, 0.25f},
      {-6, -6, 0.2512f}, {-80, 0, 0}, {0, -80, 0}, {10, -20, 0.3162f},
  };
  auto mixer = ShippedMixer();
  ASSERT_TRUE(mixer);
  // at() throws when no group matches, so a missing group fails the test instead of reading past
  // the end.
  AudioMixerGroup* fx = mixer->FindMatchingGroups("FX").at(0);
  AudioMixerGroup* music = mixer->FindMatchingGroups("Music").at(0);
  // With Music itself at 0 dB, its effective gain is Master's alone, which the sibling check below
  // relies on.
  ASSERT_TRUE(mixer->SetFloat("MusicVolume", 0));
  for (const Case& c : cases) {
    ASSERT_TRUE(mixer->SetFloat("MasterVolume", c.master));
    ASSERT_TRUE(mixer->SetFloat("FXVolume", c.fx));
    EXPECT_NEAR(fx->EffectiveGain(), c.fxGain, 1e-4f) << "Master " << c.master << " dB, FX " << c.fx << " dB";
    // A sibling hears the root but not its sibling's level.
    EXPECT_NEAR(music->EffectiveGain(), DecibelsToGain(c.master), 1e-5f);
  }
}

// Each of the three levels halves the signal, so the deepest group ends at 0.5 * 0.5 * 0.5 =
// 0.125.
TEST(AudioMixer, ThreeLevelsDeepMultiplyAllTheWayUp) {
  std::string why;
  auto mixer = AudioMixer::Parse(R"({"root": {"name": "Master", "children": [{"name": "FX", "children": [{"name": "Guns"}]}]},
      "parameters": [{"name": "M", "group": "Master", "value": -6.0206}, {"name": "F", "group": "FX", "value": -6.0206},
                     {"name": "G", "group": "Guns", "value": -6.0206}]})",
                                 "deep.json", why);
  ASSERT_TRUE(mixer) << why;
  EXPECT_NEAR(mixer->FindMatchingGroups("Guns").at(0)->EffectiveGain(), 0.125f, 1e-5f);
  EXPECT_EQ(mixer->FindMatchingGroups("Guns").at(0)->path(), "Master/FX/Guns");
}

TEST(AudioMixer, UnknownParametersAreRefused) {
  auto mixer = ShippedMixer();
  ASSERT_TRUE(mixer);
  // 123 lies outside the mixer's range of -80 to 20, so it can't be confused with a level that was
  // really read.
  float value = 123;
  // Names have to match exactly: wrong case, a trailing space, an empty name and the name of a
  // group instead of a parameter are all refused.
  for (const char* name : {"Nope", "mastervolume", "MasterVolume ", "", "Master"}) {
    EXPECT_FALSE(mixer->SetFloat(name, -10)) << name;
    EXPECT_FALSE(mixer->GetFloat(name, value)) << name;
    EXPECT_EQ(value, 123) << "a refused read leaves the output alone";
  }
  // NaN is refused even for a known parameter, unlike minus infinity, which the next test shows
  // being clamped.
  EXPECT_FALSE(mixer->SetFloat("MasterVolume", NAN));
  ASSERT_TRUE(mixer->GetFloat("MasterVolume", value));
  EXPECT_EQ(value, 0) << "refused writes change nothing";
  EXPECT_EQ(mixer->root()->volume(), 0);
}

TEST(AudioMixer, LevelsAreClampedToTheMixerRange) {
  auto mixer = ShippedMixer();
  ASSERT_TRUE(mixer);
  struct Case {
    float set, read;
  };
  // Levels outside -80 to 20 are accepted and moved to the nearer end, so 40 reads back as 20 and
  // -200 as -80, while -3.5 is kept as it is.
  for (const Case& c : {Case{-3.5f, -3.5f}, Case{40, 20}, Case{-200, -80}, Case{-INFINITY, -80}}) {
    ASSERT_TRUE(mixer->SetFloat("FXVolume", c.set));
    float v = 0;
    ASSERT_TRUE(mixer->GetFloat("FXVolume", v));
    EXPECT_EQ(v, c.read) << c.set;
    // The group holds the clamped level too, not the one that was asked for.
    EXPECT_EQ(mixer->FindMatchingGroups("FX").at(0)->volume(), c.read);
  }
}

TEST(AudioMixer, FindMatchingGroupsMatchesWholeNamesAlongThePath) {
  auto mixer = ShippedMixer();
  ASSERT_TRUE(mixer);
  struct Case {
    const char* subPath;
    std::vector<std::string> groups;
  };
  // The root comes first, then its children. "Master" finds them all because it is part of every
  // path.
  const std::vector<std::string> all{"Master", "Music", "FX", "Ambient", "Hangar"};
  // The empty results cover part of a name, names in the wrong order, an unknown name and a path
  // with an empty step in it.
  const Case cases[] = {
      {"FX", {"FX"}},         {"Master", all},     {"", all},      {"Master/Hangar", {"Hangar"}},
      {"ast", {}},            {"FX/Master", {}},   {"Nope", {}},   {"Master//FX", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Names(mixer->FindMatchingGroups(c.subPath)), c.groups) << "'" << c.subPath << "'";
}

TEST(AudioMixer, ShippedLayoutHasTheGameGroupsParametersAndHangarBlend) {
  auto mixer = ShippedMixer();
  ASSERT_TRUE(mixer);
  EXPECT_EQ(mixer->root()->name(), "Master");
  struct Binding {
    const char* parameter;
    const char* group;
  };
  for (const Binding& b : {Binding{"MasterVolume", "Master"}, Binding{"MusicVolume", "Master/Music"},
                           Binding{"FXVolume", "Master/FX"}, Binding{"AmbientVolume", "Master/Ambient"},
                           Binding{"HangarVolume", "Master/Hangar"}}) {
    float before = 0;
    ASSERT_TRUE(mixer->GetFloat(b.parameter, before)) << b.parameter;
    const auto& params = mixer->parameters();
    auto p = std::find_if(params.begin(), params.end(), [&](const AudioMixerParameter& q) { return q.name == b.parameter; });
    ASSERT_NE(p, params.end());
    EXPECT_EQ(p->loadValue, before) << "the level it loaded with is kept for switching back on";
    // "Master" matches every group, so taking the first one relies on the root being listed first.
    AudioMixerGroup* group = mixer->FindMatchingGroups(b.group).at(0);
    ASSERT_TRUE(mixer->SetFloat(b.parameter, -80));
    EXPECT_EQ(group->EffectiveGain(), 0) << b.parameter << " drives " << b.group;
    // The level has to be put back before the next binding: with Master left at -80 dB every later
    // group would be silent, and its check would pass whatever its own parameter did.
    mixer->SetFloat(b.parameter, before);
  }
  const AudioMixerBlend* hangar = mixer->FindBlend("Hangar");
  ASSERT_TRUE(hangar);
  EXPECT_FALSE(hangar->offsets.empty());
  float unused = 0;
  // An offset is only of use if its parameter exists, so each one is looked up by name.
  for (const auto& o : hangar->offsets) EXPECT_TRUE(mixer->GetFloat(o.parameter, unused)) << o.parameter;
  EXPECT_EQ(mixer->FindBlend("hangar"), nullptr);
}

// Without a "defaultGroup" key the root is used; with one, the named group is found even though it
// is nested.
TEST(AudioMixer, TheDefaultGroupIsTheNamedOneOrElseTheRoot) {
  std::string why;
  auto plain = AudioMixer::Parse(R"({"root": {"name": "M", "children": [{"name": "FX"}]}})", "plain", why);
  ASSERT_TRUE(plain) << why;
  EXPECT_EQ(plain->defaultGroup(), plain->root());
  auto routed = AudioMixer::Parse(R"({"root": {"name": "M", "children": [{"name": "FX"}]}, "defaultGroup": "FX"})",
                                  "routed", why);
  ASSERT_TRUE(routed) << why;
  EXPECT_EQ(routed->defaultGroup()->path(), "M/FX");
}

TEST(AudioMixer, BadLayoutsNameTheFileAndKey) {
  struct Case {
    const char* json;
    const char* expected;
  };
  // Each layout has one fault, paired with a piece of text that the message has to contain. A
  // level of 30 is refused when a layout is read, although SetFloat would clamp it to 20.
  const Case cases[] = {
      {"not json", "not valid JSON"},
      {"[]", "(top level)"},
      {"{}", "root: missing"},
      {R"({"root": {"children": []}})", "root.name"},
      {R"({"root": {"name": "M", "children": [{"name": "a/b"}]}})", "root.children[0].name"},
      {R"({"root": {"name": "M", "children": [{"name": "FX"}, {"name": "FX"}]}})", "a second group named 'FX'"},
      {R"({"root": {"name": "M", "children": 3}})", "root.children"},
      {R"({"root": {"name": "M"}, "parameters": [{"name": "V", "group": "Nope"}]})", "parameters[0].group: no group named 'Nope'"},
      {R"({"root": {"name": "M"}, "parameters": [{"name": "V", "group": "M", "value": "loud"}]})", "parameters[0].value"},
      {R"({"root": {"name": "M"}, "parameters": [{"name": "V", "group": "M", "value": 30}]})", "parameters[0].value"},
      {R"({"root": {"name": "M"}, "parameters": [{"name": "V", "group": "M"}, {"name": "W", "group": "M"}]})",
       "parameters[1].group: group 'M' is already driven by 'V'"},
      {R"({"root": {"name": "M"}, "parameters": [{"name": "V", "group": "M"}, {"name": "V", "group": "M"}]})",
       "parameters[1].name"},
      {R"({"root": {"name": "M"}, "parameters": [{"name": "V", "group": "M"}],
           "blends": [{"name": "B", "offsets": [{"parameter": "X", "decibels": 1}]}]})",
       "blends[0].offsets[0].parameter: no parameter named 'X'"},
      {R"({"root": {"name": "M"}, "parameters": [{"name": "V", "group": "M"}],
           "blends": [{"name": "B", "offsets": [{"parameter": "V"}]}]})",
       "blends[0].offsets[0].decibels"},
      {R"({"root": {"name": "M"}, "defaultGroup": "FX"})", "defaultGroup: no group named 'FX'"},
      // A name read from the file with a line break in it stays on the message's one line.
      {"{\"root\": {\"name\": \"M\"}, \"parameters\": [{\"name\": \"V\", \"group\": \"Am\\nbi\\u0001\"}]}",
       "no group named 'Am\\nbi\\x01'"},
      {R"({"root": {"name": "M"}, "defaultGroup": 1})", "defaultGroup: expected a group name"},
      {R"({"root": {"name": "M"}, "outputDecibels": "loud"})", "outputDecibels: expected a number"},
      // Numbers beyond a double's range once ended the game with an uncaught exception.
      {R"({"root": {"name": "M"}, "outputDecibels": 1e400})", "not valid JSON ("},
      {R"({"root": {"name": "M"}, "parameters": [{"name": "V", "group": "M", "value": -1e400}]})", "number overflow"},
      {"{\n  \"valunamu\": 1e11111ro'o1111", "number overflow parsing '1e11111'"},
  };
  for (const Case& c : cases) {
    // A fresh string for each case keeps an earlier message from satisfying a later check.
    std::string why;
    EXPECT_EQ(AudioMixer::Parse(c.json, "test.json", why), nullptr) << c.json;
    // The message starts with the name passed to Parse, so the reader knows which file to open.
    EXPECT_EQ(why.rfind("test.json: ", 0), 0u) << why;
    EXPECT_EQ(why.find('\n'), std::string::npos) << "one line: " << why;
    EXPECT_NE(why.find(c.expected), std::string::npos) << "'" << why << "' should mention '" << c.expected << "'";
  }
  std::string why;
  // A file that can't be opened is handled like a bad layout: null, with the path in the message.
  EXPECT_EQ(AudioMixer::Load("/no/such/mixer.json", why), nullptr);
  EXPECT_NE(why.find("/no/such/mixer.json"), std::string::npos) << why;
}
