// The in-match heads-up display shared by battles and races: health and armour read-outs,
// the three weapon buttons with reload bars and ready and fire effects, the 3-2-1 countdown
// with its sounds, the audio source the results also use, and the settings button that opens
// the match's pause menu. The match's components write its values; it keeps no match state.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "ui/WeaponButton.h"

class AudioClip;
class AudioSource;
class CanvasGroup;
class Image;
class Text;
class Texture;
class UiEffect;
class VR_ButtonDecorator;

// What the HUD needs of the match's pause menu: the pause menu implements it.
class MatchPauser {
 public:
  virtual void PauseMatch() = 0;

 protected:
  ~MatchPauser() = default;
};

class HudUI : public Behaviour {
 public:
  struct StatDisplay {
    Ref<Text> txt;                // the value as a whole number; written by the damage model
    Ref<Image> icon;
    Ref<UiEffect> plusParticle;   // played when a pickup raises the value
    Ref<UiEffect> minusParticle;
  };
  using WeaponButton = ::WeaponButton;

  static HudUI* instance;

  Ref<CanvasGroup> hudCanvas;              // the whole HUD; the pause menu fades it
  Ref<VR_ButtonDecorator> settingsButton;  // opens the pause menu; only with gaze input
  Ref<Behaviour> pauseMenu;                // the match's pause menu, a MatchPauser
  Ref<AudioSource> hudAudio;               // the HUD's own source: countdown and results
  StatDisplay hpDisplay, armDisplay;
  WeaponButton mainWeapon, secondWeapon, skillWeapon;
  Ref<CanvasGroup> countdownGroup;
  Ref<Text> countdown;
  std::shared_ptr<AudioClip> oneSound, twoSound, threeSound;
  std::vector<std::shared_ptr<AudioClip>> goSound;  // one is picked at random for "go"

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  virtual void Subscribe();

  void SetButtonIcons(std::shared_ptr<Texture> mainWeaponSprite, std::shared_ptr<Texture> secondWeaponSprite,
                      std::shared_ptr<Texture> skillSprite);
  void ShowButton(const WeaponButton& weapon, bool on, bool isReloading);
  void FireButton(const WeaponButton& weapon);
  void SetReloadAmount(const WeaponButton& weapon, float currentFillAmount);
  void ReadyButton(const WeaponButton& weapon, bool ready);
  void StartCountdown();
  // The player's plane has written its weapons and stats: a HUD that waited for them shows.
  void PlayerReady();
  void PlayCountdownSound(const std::shared_ptr<AudioClip>& clip);

  static constexpr float kCountdownTextScale = 0.12f;  // the size the countdown digit grows to

 protected:
  // False when this HUD removed itself as a duplicate.
  bool live() const { return !isDuplicate_; }
  void RemoveDuplicate();

 private:
  Routine Countdown();
  void BindPlaneHooks();
  Event<>::Token pauseBinding_ = 0;
  bool isDuplicate_ = false;
};
