/*
 * Keeps no on/off flag of its own: the state is whichever sprite the picture shows, so flipping,
 * setting and labelling all go through the image.
 */
#include "input/ToggleSpriteButton.h"

#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

void ToggleSpriteButton::ClickInvoked() {
  // Undone before reselecting: taken back afterwards, it could animate over the hover effect
  // SelectButton starts.
  DeactivateStateEffect(click);
  SelectButton();
}

void ToggleSpriteButton::EnsureSpritesAreNotNull() {
  const Image* image = myButtonImage.get();
  if (!image) return;
  if (!onSprite) onSprite = image->sprite;
  if (!offSprite) offSprite = image->sprite;
}

bool ToggleSpriteButton::CurrentState() const {
  const Image* image = myButtonImage.get();
  return image && image->sprite == onSprite;
}

void ToggleSpriteButton::ToggleStateSprite() {
  EnsureSpritesAreNotNull();
  // A picture showing neither sprite counts as off and turns on.
  if (Image* image = myButtonImage.get()) image->sprite = image->sprite == onSprite ? offSprite : onSprite;
  UpdateLabel();
}

void ToggleSpriteButton::SetStateSprite(bool state) {
  EnsureSpritesAreNotNull();
  if (Image* image = myButtonImage.get()) image->sprite = state ? onSprite : offSprite;
  UpdateLabel();
}

void ToggleSpriteButton::UpdateLabel() {
  Text* label = labelText.get();
  if (!toggleLabel || !label) return;
  label->text = CurrentState() ? onLabel : offLabel;
}
