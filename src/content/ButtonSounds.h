// The menu buttons' sounds: placeholder clips made in code and registered by id ("ui/highlight",
// "ui/click", "ui/disabled", "ui/error"), and the sound config every menu button shares.
#pragma once

#include <memory>

class ButtonSoundConfig;

void RegisterButtonSounds();
// The four registered clips through the mixer's "FX" group, as the current audio system has
// it; build one per scene so that the group belongs to the engine that plays it.
std::shared_ptr<ButtonSoundConfig> MakeButtonSoundConfig();
