// Shows the gamepad or the headset picture of something (a controls layout) for a gameplay
// mode. Set when created; a scene that wants it to follow later changes binds SetImage to
// the game manager's mode event.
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
};
