// The sound config every menu button shares: the sound bank's "ui/highlight", "ui/click",
// "ui/disabled" and "ui/error" through the mixer's "FX" group.
#pragma once

#include <memory>

class ButtonSoundConfig;

// Build one per scene, so that the group belongs to the engine that plays it.
std::shared_ptr<ButtonSoundConfig> MakeButtonSoundConfig();
