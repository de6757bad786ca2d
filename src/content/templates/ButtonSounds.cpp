/*
 * Looks up four clips by id on every call and packs them into a new config, so the sound bank has
 * to be registered before the first call; nothing is kept here between calls.
 */
#include "content/templates/ButtonSounds.h"

#include "audio/ButtonSoundConfig.h"
#include "content/templates/Sounds.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/AssetRegistry.h"

std::shared_ptr<ButtonSoundConfig> MakeButtonSoundConfig() {
  auto config = std::make_shared<ButtonSoundConfig>();
  config->highlightedSound = {AssetRegistry<AudioClip>::Find("ui/highlight"), {0.97f, 1.03f}};
  config->pressedSound = {AssetRegistry<AudioClip>::Find("ui/click"), {0.95f, 1.05f}};
  config->disabledSound = {AssetRegistry<AudioClip>::Find("ui/disabled"), {1, 1}};
  config->errorSound = {AssetRegistry<AudioClip>::Find("ui/error"), {1, 1}};
  config->mixerGroup = MixerGroup("FX");
  return config;
}
