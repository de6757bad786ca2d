// An on/off switch: its picture shows onSprite or offSprite, and its label can follow. The
// menus flip it from their ClickComplete listeners; after a click it always selects itself
// again, so a gamepad player can press it repeatedly.
#pragma once

#include <memory>
#include <string>

#include "input/VR_ButtonDecorator.h"

class Text;
class Texture;

class ToggleSpriteButton : public VR_ButtonDecorator {
 public:
  std::shared_ptr<Texture> onSprite, offSprite;  // a missing one is taken from the picture
  bool toggleLabel = false;
  Ref<Text> labelText;
  std::string onLabel, offLabel;

  void ClickInvoked() override;

  void ToggleStateSprite();
  void SetStateSprite(bool state);
  bool CurrentState() const;
  void UpdateLabel();
  void EnsureSpritesAreNotNull();
};
