/*
 * Switches panels on and off, either at once, with an alpha tween or by a cross-fade routine, and
 * writes the currency labels. The MenuOn and MenuOff overloads change alpha, interactability and
 * raycast blocking together, so a hidden panel does not catch clicks. MenuSwitch runs over several
 * frames with input locked, then settles both panels through the instant overloads and records
 * them in the input manager. Without an input manager the selection and input lock steps are
 * skipped.
 */
#include "ui/UIManager.h"

#include <algorithm>
#include <string>

#include "game/GameManager.h"
#include "input/InputManager.h"
#include "input/VR_ButtonDecorator.h"
#include "platform/storage/SecurePrefs.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"

namespace {
// `menu` must not be null, since both lambdas dereference it; the callers check first.
void FadeAlpha(CanvasGroup* menu, float to, float duration) {
  Tweens::To(
      menu, [menu] { return menu->alpha; }, [menu](float a) { menu->alpha = a; }, to, duration);
}

void SetCanInput(bool on) {
  if (InputManager* im = InputManager::im_instance) im->canInput = on;
}
}  // namespace

std::string UIManager::CoinText(int coins) { return std::to_string(coins) + " Coins"; }
std::string UIManager::MedalText(int medals) { return std::to_string(medals) + " Medals"; }

// A menu that overrides Start has to call this one or AddListeners itself, or its buttons stay
// unbound.
void UIManager::Start() { AddListeners(); }

void UIManager::MenuOn(CanvasGroup* menu) {
  if (!menu) return;
  menu->alpha = 1;
  menu->interactable = true;
  menu->blocksRaycasts = true;
  menu->gameObject()->SetActive(true);
}

// Alpha starts at 0 for the fade, but the panel takes input from the first frame, not from the end
// of the fade.
void UIManager::MenuOn(CanvasGroup* menu, float duration) {
  if (!menu) return;
  menu->alpha = 0;
  menu->interactable = true;
  menu->blocksRaycasts = true;
  menu->gameObject()->SetActive(true);
  FadeAlpha(menu, 1, duration);
}

// The button is selected only after its panel is active, and without waiting for the fade.
void UIManager::MenuOn(CanvasGroup* menu, float duration, VR_ButtonDecorator* button) {
  if (!menu) return;
  menu->alpha = 0;
  menu->interactable = true;
  menu->blocksRaycasts = true;
  menu->gameObject()->SetActive(true);
  if (InputManager* im = InputManager::im_instance) im->SelectButton(button);
  FadeAlpha(menu, 1, duration);
}

// With `disable` false the object stays active, merely invisible and open to raycasts passing
// through.
void UIManager::MenuOff(CanvasGroup* menu, bool disable) {
  if (!menu) return;
  menu->alpha = 0;
  menu->interactable = false;
  menu->blocksRaycasts = false;
  if (disable) menu->gameObject()->SetActive(false);
}

void UIManager::MenuOff(CanvasGroup* menu, bool disable, float duration) {
  if (!menu) return;
  menu->alpha = 1;
  FadeAlpha(menu, 0, duration);
  menu->interactable = false;
  menu->blocksRaycasts = false;
  if (disable) menu->gameObject()->SetActive(false);
}

// The raw pointers become Refs in the routine's parameters, which lets MenuSwitch notice between
// frames that a panel has gone.
void UIManager::SwitchMenus(CanvasGroup* currentMenu, CanvasGroup* nextMenu, float dur, VR_ButtonDecorator* button) {
  StartCoroutine(MenuSwitch(currentMenu, nextMenu, dur, button));
}

// Fades out whichever group the input manager holds as current; without a manager an empty Ref is
// passed and the home panel comes in alone.
void UIManager::SwitchHome(float dur) {
  const InputManager* im = InputManager::im_instance;
  StartCoroutine(MenuSwitch(im ? im->currentGroup : Ref<CanvasGroup>(), homeGroup, dur, initialButton));
}

Routine UIManager::MenuSwitch(Ref<CanvasGroup> currentMenu, Ref<CanvasGroup> nextMenu, float fadeDuration,
                              Ref<VR_ButtonDecorator> firstButton) {
  // Tested before input is locked, so this early exit has nothing to undo.
  if (!nextMenu) co_return;
  VR_ButtonDecorator::ClearUiSelection();
  // Each exit below must turn input back on, or the menus stay locked.
  SetCanInput(false);
  float transitionTimer = 0;
  float transProgress = 0;
  // With no panel shown yet there is nothing to fade out; the next one still comes in.
  if (CanvasGroup* c = currentMenu.get()) c->interactable = false;
  nextMenu->interactable = false;
  // With a fade of 0.5 and frames of 0.2, progress runs 0.4, 0.8, 1.2, and the last is clamped to
  // 1 so that alpha stays in range. A duration of 0 skips the loop and the panels swap at once.
  while (fadeDuration > transitionTimer) {
    transitionTimer += GameManager::globalDeltaTime;
    transProgress = transitionTimer / fadeDuration;
    const float shown = std::min(transProgress, 1.0f);
    if (CanvasGroup* c = currentMenu.get()) c->alpha = 1 - shown;
    nextMenu->alpha = shown;
    co_await NextFrame();
    if (!nextMenu) {
      SetCanInput(true);  // the panel went with its scene: do not leave navigation locked
      co_return;
    }
  }
  if (InputManager* im = InputManager::im_instance) {
    im->currentGroup = nextMenu;
    im->previousGroup = currentMenu;
  }
  nextMenu->interactable = true;
  // The instant overloads set the final alpha and flags whatever the loop reached; an empty
  // current panel is ignored by MenuOff.
  MenuOff(currentMenu.get(), true);
  MenuOn(nextMenu.get());
  const GameManager* gm = GameManager::gm_instance;
  // Only gamepad play needs a starting selection; in other modes, or without a game manager, none
  // is made.
  if (gm && gm->gameplayMode == GameManager::GameplayMode::gamepad) SelectButton(firstButton.get());
  SetCanInput(true);
}

void UIManager::SelectButton(VR_ButtonDecorator* button) {
  if (InputManager* im = InputManager::im_instance) im->SelectButton(button);
}

void UIManager::UnselectButton() {
  if (InputManager* im = InputManager::im_instance) im->UnselectButton();
}

void UIManager::SetCurrency(Text* coinLabel, Text* medalLabel) {
  if (coinLabel) coinLabel->text = CoinText(SecurePrefs::GetInt("CoinCount", 0));
  if (medalLabel) medalLabel->text = MedalText(SecurePrefs::GetInt("MedalCount", 0));
}

// Adding 3 to 100 coins writes 101, 102 and 103, one per step; the starting total is not written.
// An amount of 0 or less leaves that label alone. Medals begin after the last coin step, or
// straight away if there is no coin label.
Routine UIManager::LerpCurrency(Ref<Text> coinLabel, int currentCoins, int addCoins, Ref<Text> medalLabel,
                                int currentMedals, int addMedals, float countDelay, float startDelay) {
  if (startDelay != 0) co_await WaitForSeconds(startDelay);
  int coinCurrent = currentCoins;
  int medalCurrent = currentMedals;
  const int finalCoins = currentCoins + addCoins;
  const int finalMedals = currentMedals + addMedals;
  if (coinLabel) {
    while (coinCurrent < finalCoins) {
      ++coinCurrent;
      // Fetched anew after each wait, because the label may go with its scene meanwhile. A lost
      // coin label still lets the medals count; a lost medal label ends the routine.
      Text* label = coinLabel.get();
      if (!label) break;
      label->text = CoinText(coinCurrent);
      co_await WaitForSeconds(countDelay);
    }
  }
  if (!medalLabel) co_return;
  while (medalCurrent < finalMedals) {
    ++medalCurrent;
    Text* label = medalLabel.get();
    if (!label) co_return;
    label->text = MedalText(medalCurrent);
    co_await WaitForSeconds(countDelay);
  }
}

void UIManager::SetTargetLevel(int level) {
  if (GameManager* gm = GameManager::gm_instance) gm->levelID = level;
}
