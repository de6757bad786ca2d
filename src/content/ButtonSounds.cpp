#include "content/ButtonSounds.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "audio/ButtonSoundConfig.h"
#include "platform/AssetRegistry.h"
#include "platform/AudioClip.h"
#include "platform/AudioMixer.h"
#include "platform/AudioSystem.h"

namespace {
constexpr int kRate = 44100;
constexpr float kTau = 6.28318530718f;

// `seconds` of mono sound, each sample from its time in seconds.
template <class Wave>
std::shared_ptr<AudioClip> Make(const char* name, float seconds, Wave wave) {
  const int frames = static_cast<int>(seconds * kRate);
  std::vector<float> samples(static_cast<size_t>(frames));
  for (int i = 0; i < frames; ++i) samples[static_cast<size_t>(i)] = wave(static_cast<float>(i) / kRate);
  return AudioClip::Create(name, std::move(samples), 1, kRate);
}

// A soft tick: a short high blip that dies in a few milliseconds.
std::shared_ptr<AudioClip> Tick() {
  return Make("ui/highlight", 0.03f, [](float t) { return 0.22f * std::sin(kTau * 2600 * t) * std::exp(-t / 0.006f); });
}

// A click: a sharp knock of two partials with a touch of grit at the attack.
std::shared_ptr<AudioClip> Click() {
  uint32_t noise = 0x9e3779b9u;
  return Make("ui/click", 0.05f, [noise](float t) mutable {
    noise = noise * 1664525u + 1013904223u;
    const float grit = (static_cast<float>(noise >> 8) / 8388608.0f - 1.0f) * std::exp(-t / 0.002f);
    const float body = std::sin(kTau * 1400 * t) + 0.5f * std::sin(kTau * 2900 * t);
    return 0.35f * (body * std::exp(-t / 0.012f) + 0.6f * grit);
  });
}

// A dull tone: low and rounded, with a soft start so it does not click.
std::shared_ptr<AudioClip> Dull() {
  return Make("ui/disabled", 0.18f, [](float t) {
    const float attack = std::min(1.0f, t / 0.01f);
    return 0.3f * attack * std::exp(-t / 0.06f) * (std::sin(kTau * 220 * t) + 0.3f * std::sin(kTau * 440 * t));
  });
}

// A buzz: two short pulses of a raspy low square.
std::shared_ptr<AudioClip> Buzz() {
  return Make("ui/error", 0.26f, [](float t) {
    const bool on = t < 0.1f || (t > 0.14f && t < 0.24f);
    if (!on) return 0.0f;
    float wave = 0;
    for (int k = 1; k <= 9; k += 2) wave += std::sin(kTau * 110.0f * static_cast<float>(k) * t) / static_cast<float>(k);
    return 0.22f * wave;
  });
}
}  // namespace

void RegisterButtonSounds() {
  AssetRegistry<AudioClip>::RegisterFactory("ui/highlight", Tick);
  AssetRegistry<AudioClip>::RegisterFactory("ui/click", Click);
  AssetRegistry<AudioClip>::RegisterFactory("ui/disabled", Dull);
  AssetRegistry<AudioClip>::RegisterFactory("ui/error", Buzz);
}

std::shared_ptr<ButtonSoundConfig> MakeButtonSoundConfig() {
  auto config = std::make_shared<ButtonSoundConfig>();
  config->highlightedSound = {AssetRegistry<AudioClip>::Find("ui/highlight"), {0.97f, 1.03f}};
  config->pressedSound = {AssetRegistry<AudioClip>::Find("ui/click"), {0.95f, 1.05f}};
  config->disabledSound = {AssetRegistry<AudioClip>::Find("ui/disabled"), {1, 1}};
  config->errorSound = {AssetRegistry<AudioClip>::Find("ui/error"), {1, 1}};
  if (const AudioSystem* audio = AudioSystem::Current(); audio && audio->mixer()) {
    auto groups = audio->mixer()->FindMatchingGroups("FX");
    if (!groups.empty()) config->mixerGroup = groups.front();
  }
  return config;
}
