/*
 * Registers one factory per name in the sound bank; samples are built inside the factory, so
 * registering makes no sound data.
 */
#include "content/Sounds.h"

#include "content/SoundBank.h"
#include "platform/AssetRegistry.h"
#include "platform/AudioClip.h"

void RegisterSounds() {
  for (std::string_view id : SoundBank::Names()) {
    std::string name(id);
    // The lambda owns a copy of the name, because it outlives this pass of the loop.
    AssetRegistry<AudioClip>::RegisterFactory(name, [name]() -> std::shared_ptr<AudioClip> {
      SoundData sound = SoundBank::Build(name);
      if (sound.samples.empty()) return nullptr;
      return AudioClip::Create(name, std::move(sound.samples), sound.channels, sound.sampleRate);
    });
  }
}
