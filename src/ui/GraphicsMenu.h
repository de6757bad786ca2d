// The main menu's graphics page: the preset and each of its parts as left/right selectors,
// and switches for vsync, fullscreen and the fps counter. Every change is applied at once
// and saved; a part moved off its preset's value shows the preset as Custom.
#pragma once

#include <array>
#include <string>

#include "platform/core/Behaviour.h"

class CanvasGroup;
class ListButton;
class ToggleSpriteButton;
class VR_ButtonDecorator;

class GraphicsMenu : public Behaviour {
 public:
  enum class Part { Preset, Resolution, AntiAliasing, DrawDistance, Clouds, Effects, Count };
  static constexpr int kPartCount = static_cast<int>(Part::Count);

  Ref<CanvasGroup> page;
  std::array<Ref<ListButton>, kPartCount> selectors;  // by Part
  Ref<ToggleSpriteButton> vsyncSwitch, fullscreenSwitch, fpsSwitch;
  Ref<VR_ButtonDecorator> backButton;

  void Start() override;
  // Shows the settings as they stand (the fullscreen switch follows F11 and Alt+Enter too).
  void Refresh();
  // One step of a part to the left (-1) or the right (+1); a step past either end is
  // refused with a shake. False when refused.
  bool StepPart(Part part, int direction);
  // Flips a switch's setting, applies and saves it.
  void Toggle(ToggleSpriteButton* which);
  // The text a part shows now.
  std::string PartLabel(Part part) const;

 private:
  void Changed();
  std::array<std::string, kPartCount> shown_;  // labels as last set: only a change is set (and flashes)
};
