// A left/right selector: a label between two arrows, an optional picture, a locked look (the
// label in the locked colour) and an error shake with the error sound for a refused choice.
// The owner binds the arrows' clicks; the selector only keeps its look.
#pragma once

#include <memory>
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/math/Maths.h"
#include "platform/tween/Tween.h"

class ButtonSoundConfig;
class Image;
class Text;
class VR_ButtonDecorator;

class ListButton : public Behaviour {
 public:
  Ref<Text> label;
  Ref<Image> image;  // optional: the part that shakes
  Color defaultColor = Color::White();
  Color lockedColor{0.55f, 0.57f, 0.62f, 1};
  Color setColor{1.0f, 0.85f, 0.3f, 1};  // flashed on every change, then back to defaultColor
  Ref<VR_ButtonDecorator> leftArrowBtn, rightArrowBtn;
  std::shared_ptr<const ButtonSoundConfig> buttonSounds;  // may be none: a silent shake
  bool isLocked = false;

  void Awake() override;

  // Shows `newString`; locked: in lockedColor, else a flash from setColor to defaultColor.
  virtual void SetLabel(const std::string& newString, bool locked);
  // The error sound and a short rotation shake of the picture.
  void Shake();

 protected:
  void ApplyLabelColor(bool locked);

 private:
  Tween colorTween_, shakeTween_;
};
