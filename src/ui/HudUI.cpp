/*
 * Connects the planes and the match to the widgets on the player's display. Awake claims the
 * single instance and installs static hooks through which damage, pickups and pause presses
 * arrive; Start decides whether the settings button is offered and binds it; OnDestroy takes both
 * back. In between, the match calls the weapon methods directly, and each works on the
 * WeaponButton it is handed and skips widgets that are not set. The countdown runs as a coroutine
 * over several seconds and leaves its group hidden again.
 */
#include "ui/HudUI.h"

#include <algorithm>
#include <string>

#include "game/GameManager.h"
#include "input/VR_ButtonDecorator.h"
#include "plane/PlayableController.h"
#include "platform/audio/AudioSource.h"
#include "platform/math/Random.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/UiEffect.h"
#include "weapons/DamageManager.h"

HudUI* HudUI::instance = nullptr;

namespace {
// A weapon without a button, or a button without an image, is skipped and keeps what it shows.
void SetIcon(const HudUI::WeaponButton& weapon, std::shared_ptr<Texture> sprite) {
  VR_ButtonDecorator* b = weapon.weaponButton.get();
  if (Image* image = b ? b->myButtonImage.get() : nullptr) image->sprite = std::move(sprite);
}

// The caller has already checked that the group is not null; the lambdas use the pointer directly.
void FadeGroup(CanvasGroup* group, float to, float duration) {
  Tweens::To(
      group, [group] { return group->alpha; }, [group](float a) { group->alpha = a; }, to, duration);
}
}  // namespace

void HudUI::RemoveDuplicate() {
  // Start tests this flag through live(), so a duplicate does not bind the settings button even if
  // Start still reaches it after Destroy.
  isDuplicate_ = true;
  Destroy(this);
}

void HudUI::Awake() {
  if (instance && instance != this) {
    RemoveDuplicate();
    return;
  }
  instance = this;
  hudAudio = GetComponent<AudioSource>();
  // Countdown() relies on this starting state: it activates the group and fades it up from zero.
  if (CanvasGroup* group = countdownGroup.get()) {
    group->gameObject()->SetActive(false);
    group->alpha = 0;
  }
  // The first digit grows from nothing, as the later ones do after the previous digit has shrunk.
  if (Text* t = countdown.get()) t->transform().SetLocalScale(Vec3::zero);
  BindPlaneHooks();
}

// The planes report stats, pickups and pause presses through class-wide hooks, so that they
// work with or without a HUD; the live HUD answers them.
void HudUI::BindPlaneHooks() {
  // The hooks are static and capture `this`, so OnDestroy has to clear them; otherwise a plane
  // reporting later would call into a HUD that is gone.
  DamageManager::statDisplays = [this](int currHP, int currARM) {
    // The killing hit takes health below zero; the read-out stops at nothing.
    if (Text* t = hpDisplay.txt.get()) t->text = std::to_string(std::max(currHP, 0));
    if (Text* t = armDisplay.txt.get()) t->text = std::to_string(currARM);
  };
  PlayableController::hpPlusParticle = [this] {
    if (UiEffect* e = hpDisplay.plusParticle.get()) e->Play();
  };
  PlayableController::armorPlusParticle = [this] {
    if (UiEffect* e = armDisplay.plusParticle.get()) e->Play();
  };
  PlayableController::pauseRequested = [this] {
    // The cast gives null when no menu is set or it is not a MatchPauser, and the pause press is
    // then ignored.
    if (auto* pauser = dynamic_cast<MatchPauser*>(pauseMenu.get())) pauser->PauseMatch();
  };
}

void HudUI::Start() {
  if (!live()) return;
  const GameManager* gm = GameManager::gm_instance;
  // Hidden when gaze input is off, and also when there is no game manager to ask.
  if (VR_ButtonDecorator* b = settingsButton.get(); b && !(gm && gm->useGazeInput)) b->gameObject()->SetActive(false);
  Subscribe();
}

void HudUI::OnDestroy() {
  if (VR_ButtonDecorator* b = settingsButton.get(); b && pauseBinding_) b->ClickComplete.Unsubscribe(pauseBinding_);
  // Only the HUD that owns the hooks clears them. A duplicate being destroyed fails this test and
  // leaves the live HUD connected.
  if (instance == this) {
    instance = nullptr;
    DamageManager::statDisplays = nullptr;
    PlayableController::hpPlusParticle = nullptr;
    PlayableController::armorPlusParticle = nullptr;
    PlayableController::pauseRequested = nullptr;
  }
}

// A headset player has no pause key at hand: the settings button is how they pause.
void HudUI::Subscribe() {
  VR_ButtonDecorator* b = settingsButton.get();
  // A nonzero token means the click is already bound, so calling this again does not make one
  // click pause twice.
  if (!b || pauseBinding_) return;
  pauseBinding_ = b->ClickComplete.Subscribe([this] {
    if (auto* pauser = dynamic_cast<MatchPauser*>(pauseMenu.get())) pauser->PauseMatch();
  });
}

void HudUI::SetButtonIcons(std::shared_ptr<Texture> mainWeaponSprite, std::shared_ptr<Texture> secondWeaponSprite,
                           std::shared_ptr<Texture> skillSprite) {
  SetIcon(mainWeapon, std::move(mainWeaponSprite));
  SetIcon(secondWeapon, std::move(secondWeaponSprite));
  SetIcon(skillWeapon, std::move(skillSprite));
}

void HudUI::ShowButton(const WeaponButton& weapon, bool on, bool isReloading) {
  GameObject* container = weapon.container.get();
  if (!container) return;
  container->SetActive(on);
  // A weapon that appears while still reloading gets no ready effect here; ReadyButton() plays it
  // once the weapon is ready.
  if (on && !isReloading)
    if (UiEffect* ready = weapon.readyParticle.get()) ready->Play();
}

// Shows a shot on the button: its click handlers and click effect run, then the ready effect gives
// way to the fire effect. The effects belong to the weapon entry, not the decorator, so they play
// even if no button is set.
void HudUI::FireButton(const WeaponButton& weapon) {
  if (VR_ButtonDecorator* b = weapon.weaponButton.get()) {
    if (Button* button = b->myButton.get()) button->onClick.Invoke();
    b->ActivateStateEffect(b->click, true);
  }
  if (UiEffect* ready = weapon.readyParticle.get(); ready && ready->isPlaying()) ready->Stop();
  if (UiEffect* fire = weapon.fireParticle.get()) fire->Play();
}

void HudUI::SetReloadAmount(const WeaponButton& weapon, float currentFillAmount) {
  if (Image* bar = weapon.fillBar.get()) bar->fillAmount = currentFillAmount;
}

// Can be called repeatedly with the same value: a ready effect that is already playing is not
// started again. Going to not ready only turns on the disabled look; the ready effect is stopped
// by FireButton().
void HudUI::ReadyButton(const WeaponButton& weapon, bool ready) {
  VR_ButtonDecorator* b = weapon.weaponButton.get();
  if (!b) return;
  if (!ready) {
    b->ActivateStateEffect(b->disable, false);
    return;
  }
  b->DeactivateStateEffect(b->disable);
  if (UiEffect* effect = weapon.readyParticle.get(); effect && !effect->isPlaying()) effect->Play();
}

void HudUI::PlayerReady() {
  if (CanvasGroup* group = hudCanvas.get()) group->alpha = 1;
}

void HudUI::StartCountdown() { StartCoroutine(Countdown()); }

void HudUI::PlayCountdownSound(const std::shared_ptr<AudioClip>& clip) {
  AudioSource* source = hudAudio.get();
  if (!source) return;
  // One source serves every countdown sound, so the clip has to be swapped before Play().
  source->clip = clip;
  source->Play();
}

// Runs 0.2 s of lead-in and then three digits of 0.4 + 0.2 + 0.4 = 1 s each, so the go sound comes
// after about 3.2 s. The widgets are fetched again after each wait, because they may have gone in
// the meantime.
Routine HudUI::Countdown() {
  const Vector3 scale(kCountdownTextScale);
  if (CanvasGroup* group = countdownGroup.get()) {
    group->gameObject()->SetActive(true);
    FadeGroup(group, 1, 0.3f);
  }
  co_await WaitForSeconds(0.2f);
  const char* digits[3] = {"3", "2", "1"};
  // Runs parallel to digits: entry i is the sound for digit i. It points at the members, so a clip
  // is read when its turn comes.
  const std::shared_ptr<AudioClip>* clips[3] = {&threeSound, &twoSound, &oneSound};
  for (int i = 0; i < 3; ++i) {
    if (Text* t = countdown.get()) {
      t->text = digits[i];
      Tweens::LocalScale(&t->transform(), scale, 0.4f);
    }
    // Matches the growth time, so the sound falls on the digit at full size.
    co_await WaitForSeconds(0.4f);
    PlayCountdownSound(*clips[i]);
    co_await WaitForSeconds(0.2f);
    // The shrink takes 0.3 s of the 0.4 s wait below, so the digit is gone 0.1 s before the next
    // one starts to grow.
    if (Text* t = countdown.get()) Tweens::LocalScale(&t->transform(), Vec3::zero, 0.3f);
    co_await WaitForSeconds(0.4f);
  }
  // Without any go clip the countdown still ends on time, silently.
  if (!goSound.empty()) PlayCountdownSound(goSound[static_cast<size_t>(Random::Range(0, static_cast<int>(goSound.size())))]);
  if (CanvasGroup* group = countdownGroup.get()) {
    group->alpha = 0;
    group->gameObject()->SetActive(false);
  }
}
