// Shows the gamepad or the headset picture of something (a controls layout, the device in
// use) for a gameplay mode. Set when created; a menu that wants it to follow later changes
// calls ShowMode from its mode handler.
#pragma once

#include <memory>

#include "game/GameplayMode.h"
#include "platform/core/Behaviour.h"

class Image;
class Texture;

class GameplayModeDisplay : public Behaviour {
 public:
  std::shared_ptr<Texture> gamepadSprite, vrSprite;
  Ref<Image> targetImage;

  void Awake() override;
  // gamepad and vr show their picture; any other mode leaves the one shown.
  void SetImage(GameplayMode newMode);
  // As SetImage, but the other modes show the picture authored on the image, so that the
  // picture follows a change back from the gamepad to the mouse as well.
  void ShowMode(GameplayMode mode);

 private:
  void KeepAuthored();
  std::shared_ptr<Texture> authored_;
  bool kept_ = false;  // authored_ taken from the image, before either picture replaced it
};
