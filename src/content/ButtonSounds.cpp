/*
 * Builds a button sound config from registered clips. Highlight and click vary by 3 and 5 percent
 * around normal pitch, while disabled and error keep pitch 1.
 */
#include "content/ButtonSounds.h"

#include "audio/ButtonSoundConfig.h"
#include "platform/AssetRegistry.h"
#include "platform/AudioClip.h"
#include "platform/AudioMixer.h"
#include "platform/AudioSystem.h"

std::shared_ptr<ButtonSoundConfig> MakeButtonSoundConfig() {
  auto config = std::make_shared<ButtonSoundConfig>();
  config->highlightedSound = {AssetRegistry<AudioClip>::Find("ui/highlight"), {0.97f, 1.03f}};
  config->pressedSound = {AssetRegistry<AudioClip>::Find("ui/click"), {0.95f, 1.05f}};
  config->disabledSound = {AssetRegistry<AudioClip>::Find("ui/disabled"), {1, 1}};
  config->errorSound = {AssetRegistry<AudioClip>::Find("ui/error"), {1, 1}};
  // With no audio system, mixer or matching group, mixerGroup stays null and
  // AudioSourceManager::Play returns without a sound.
  if (const AudioSystem* audio = AudioSystem::Current(); audio && audio->mixer()) {
    auto groups = audio->mixer()->FindMatchingGroups("FX");
    if (!groups.empty()) config->mixerGroup = groups.front();
  }
  return config;
}
