/*
 * Writes the number and name into one line, or hides the container and leaves the old text for
 * values of zero or less.
 */
#include "ui/RewardItem.h"

#include "platform/ui/Text.h"

void RewardItem::UpdateDisplay(int value, const std::string& name) {
  GameObject* box = container.get();
  if (value <= 0) {
    if (box) box->SetActive(false);
    return;
  }
  if (box) box->SetActive(true);
  if (Text* t = text.get()) t->text = std::to_string(value) + name;
}
