/*
 * Builds the menu's behaviour by binding page switches and settings to its buttons, then opens on
 * the home page. AddListeners does the binding and ends in HideMenus, which resets the pages and
 * grants the daily coins. A change of controls makes a round trip: the switch asks the game
 * manager, and its event comes back to UpdateGameplayMode, which stores the mode and refreshes the
 * displays that depend on it. The page being shown is kept in the input manager's currentGroup,
 * which Escape handling reads to find the way back.
 */
#include "ui/MainMenu.h"

#include "audio/AudioGroupManager.h"
#include "audio/ButtonSoundConfig.h"
#include "game/GameManager.h"
#include "input/InputManager.h"
#include "input/ToggleSpriteButton.h"
#include "input/VR_ButtonDecorator.h"
#include "platform/core/Application.h"
#include "platform/input/Input.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "ui/ControlsPage.h"
#include "ui/GameplayModeDisplay.h"
#include "ui/HangarMenu.h"
#include "ui/RewardMenu.h"

MainMenu* MainMenu::mm_instance = nullptr;

namespace {
constexpr float kBackSeconds = 0.3f;
constexpr float kForwardSeconds = 0.5f;
constexpr float kHomeFadeIn = 0.6f;
// Used both for the amount added and for the amount the notice names, so the two agree.
constexpr int kDailyCoins = 5;

// Accepts null, so either controls picture may be left unset in the scene.
void FadeGroup(CanvasGroup* group, float to, float duration) {
  if (!group) return;
  Tweens::To(
      group->gameObject(), [group] { return group->alpha; }, [group](float a) { group->alpha = a; }, to, duration);
}

// Needs the Button on the decorator's own object; without one, nothing changes.
void SetInteractable(VR_ButtonDecorator* b, bool on) {
  if (Button* button = b ? b->GetComponent<Button>() : nullptr) button->interactable = on;
}

// The audio switches act on the mixer, not on the menu: bound once for the switch itself.
void BindToggle(ToggleSpriteButton* toggle, const char* parameter) {
  if (!toggle) return;
  // The sprite starts from the mixer's state. After that each click flips the mixer and the sprite
  // separately, so they stay in step only because they start equal.
  if (AudioGroupManager* agm = AudioGroupManager::agm_instance)
    if (const AudioGroupManager::MixParam* p = agm->FindParamater(parameter)) toggle->SetStateSprite(p->enabled);
  Ref<ToggleSpriteButton> self = toggle;
  // The lambda keeps the pointer and not a copy of the text, so the name must live as long as the
  // switch; the callers pass string literals.
  toggle->ClickComplete.Subscribe([parameter] {
    if (AudioGroupManager* agm = AudioGroupManager::agm_instance) agm->ToggleMixerParameter(parameter, true);
  });
  toggle->ClickComplete.Subscribe([self] {
    if (ToggleSpriteButton* t = self.get()) t->ToggleStateSprite();
  });
}

// Empty names do not count: a list of two empty strings gives false, and one real name among them
// gives true.
bool GamepadListed(const GameManager& gm) {
  for (const auto& name : gm.detectedJoysticks)
    if (!name.empty()) return true;
  return false;
}

// Null when there is no input manager or it has no current page.
CanvasGroup* CurrentGroup() {
  const InputManager* im = InputManager::im_instance;
  return im ? im->currentGroup.get() : nullptr;
}
}  // namespace

void MainMenu::Awake() {
  if (mm_instance && mm_instance != this) {
    // AddListeners, Update and OnDestroy test this flag, so a duplicate binds nothing and leaves
    // the live menu's subscription and instance alone.
    isDuplicate_ = true;
    Destroy(this);
    return;
  }
  mm_instance = this;
}

void MainMenu::OnDestroy() {
  if (isDuplicate_) return;
  // The event is static and outlives the menu, while its handler captures `this`, so it has to be
  // removed here.
  GameManager::OnGameplayModeChanged.Unsubscribe(this);
  if (mm_instance == this) mm_instance = nullptr;
}

// Adds a handler under this menu as owner, and a button may carry several: the settings button
// gets two. An unset button is skipped.
void MainMenu::Bind(VR_ButtonDecorator* button, std::function<void()> action) {
  if (button) button->ClickComplete.Subscribe(std::move(action), this);
}

// Handlers add up, so this is to run once per menu; a switch bound twice would flip and flip back
// on one click.
void MainMenu::AddListeners() {
  if (isDuplicate_) return;
  GameManager* gm = GameManager::gm_instance;
  if (gm) SetCurrencyDisplay(gm->coinsCount, gm->medalsCount);
  // Handlers that leave from whatever page is shown read this value, so it needs one before the
  // first click.
  if (InputManager* im = InputManager::im_instance) im->currentGroup = CG_MainMenu;
  // The event reports only later changes, so the mode already in force is read here, before the
  // displays that show it.
  if (gm) inputMode = gm->gameplayMode;
  SetDeviceDisplay();
  GameManager::OnGameplayModeChanged.Subscribe([this](GameplayMode m) { UpdateGameplayMode(m); }, this);

  // The pages and buttons are looked up when the click comes, not now. The last argument is the
  // button that leads the new page.
  Bind(AirBattleButton.get(), [this] { SwitchMenus(CG_MainMenu.get(), CG_PickLevel.get(), kForwardSeconds, altitudeArena.get()); });
  Bind(AirRaceButton.get(), [this] { SwitchMenus(CG_MainMenu.get(), CG_RaceSelect.get(), kForwardSeconds, Level0.get()); });
  Bind(SettingsMenuButton.get(), [this] { SwitchMenus(CurrentGroup(), CG_SettingsMenu.get(), kBackSeconds, audioButton.get()); });
  // The second handler on this button takes the title and currency away; SwitchHome() brings them
  // back.
  Bind(SettingsMenuButton.get(), [this] { MenuOff(CG_Universal.get(), true); });
  Bind(quitButton.get(), [this] {
    if (confirmMenu) QuitButton();
    else QuitGame();
  });
  Bind(audioButton.get(), [this] { SwitchMenus(CG_SettingsMenu.get(), CG_AudioSettings.get(), kForwardSeconds, muteAllButton.get()); });
  Bind(controlsButton.get(), [this] {
    // The control switch leads the page where it is shown (with a headset); else the keyboard page.
    ToggleSpriteButton* c = controlBindingButton.get();
    VR_ButtonDecorator* first = c && c->gameObject()->activeSelf() ? c : keyboardButton.get();
    ControlsPage::DescribeGamepad(controllerBinding.get());
    SwitchMenus(CG_SettingsMenu.get(), CG_ControlsSettings.get(), kForwardSeconds, first);
  });
  Bind(creditsButton.get(), [this] {
    // With fewer than four home buttons there is no entry 3, and the page opens without a first
    // button.
    SwitchMenus(CG_SettingsMenu.get(), CG_Credits.get(), kForwardSeconds, homeButtons.size() > 3 ? homeButtons[3].get() : nullptr);
  });
  Bind(keyboardButton.get(), [this] {
    ControlsPage* page = keyboardPage.get();
    SwitchMenus(CG_ControlsSettings.get(), CG_KeyboardSettings.get(), kForwardSeconds,
                page ? page->FirstButton() : backToControlsButton.get());
  });
  Bind(backToControlsButton.get(), [this] {
    SwitchMenus(CG_KeyboardSettings.get(), CG_ControlsSettings.get(), kBackSeconds, keyboardButton.get());
  });
  Bind(gamepadButton.get(), [this] {
    ControlsPage* page = gamepadPage.get();
    SwitchMenus(CG_ControlsSettings.get(), CG_GamepadSettings.get(), kForwardSeconds,
                page ? page->FirstButton() : gamepadBackButton.get());
  });
  Bind(gamepadBackButton.get(), [this] {
    SwitchMenus(CG_GamepadSettings.get(), CG_ControlsSettings.get(), kBackSeconds, gamepadButton.get());
  });
  BindToggle(muteAllButton.get(), "MasterVolume");
  BindToggle(muteMusicButton.get(), "MusicVolume");
  BindToggle(muteSFXButton.get(), "FXVolume");
  BindToggle(muteAmbientButton.get(), "AmbientVolume");
  // The switch shows the mode it asks for while it asks, then the mode it got: without a
  // gamepad, or once the mode-changed event has come, the two are the same.
  Bind(controlBindingButton.get(), [this] {
    // ToggleGameplayMode() reads the switch as the mode wanted, so the flip comes first. For
    // example, a click on gamepad flips it to headset and asks for vr; if that is refused,
    // inputMode is still gamepad and the last call sets the switch back.
    if (ToggleSpriteButton* c = controlBindingButton.get()) c->ToggleStateSprite();
    ToggleGameplayMode();
    SetControlBindingInteractable();
  });

  // Without a game manager the menu is set up as on a desktop.
  const bool headset = gm && gm->isVRPresent;
  if (headset) {
    SetGazeState();
    SetGazeInteractable();
  } else {
    // Without a headset neither switch means anything: the gaze has nothing to follow and the
    // headset controls nothing to steer.
    if (ToggleSpriteButton* g = gazeEnabledButton.get()) g->gameObject()->SetActive(false);
    if (ToggleSpriteButton* c = controlBindingButton.get()) c->gameObject()->SetActive(false);
  }
  // GoBack() checks whether this button is active, so hiding it also stops Escape on the home page
  // from asking to quit.
  if (headset)
    if (VR_ButtonDecorator* q = quitButton.get()) q->gameObject()->SetActive(false);

  BattleSetupListeners();
  RaceSetupListeners();
  GraphicsListeners();
  HangarListeners();
  for (const Ref<VR_ButtonDecorator>& b : homeButtons) Bind(b.get(), [this] { SwitchHome(kBackSeconds); });
  for (const Ref<VR_ButtonDecorator>& b : backToSettingsButtons)
    Bind(b.get(), [this] { SwitchMenus(CurrentGroup(), CG_SettingsMenu.get(), kBackSeconds, audioButton.get()); });
  HideMenus();
}

void MainMenu::SwitchHome(float dur) {
  UIManager::SwitchHome(dur);
  // Being interactable is the sign that the title and currency are still up. They are switched on
  // only after a page that took them away, such as settings.
  if (CanvasGroup* u = CG_Universal.get(); u && !u->interactable) MenuOn(u);
}

void MainMenu::HideMenus() {
  // A page switch cut short by the scene load that brought this menu (the reset's dialog
  // closing) never unlocked the navigation; nothing is switching now.
  if (InputManager* im = InputManager::im_instance) im->canInput = true;
  for (CanvasGroup* g : {CG_MainMenu.get(), CG_BattleSelect.get(), CG_RaceSelect.get()}) MenuOff(g, true);
  if (HangarMenu* h = hangarMenu.get()) MenuOff(h->CG_Hangar.get(), true);
  // Passes false where the pages pass true: the dialog is hidden but its object stays active.
  MenuOff(CG_Confirm.get(), false);
  for (CanvasGroup* g : {CG_Credits.get(), CG_SettingsMenu.get(), CG_AudioSettings.get(), CG_ControlsSettings.get(),
                         CG_KeyboardSettings.get(), CG_GamepadSettings.get(), CG_PickLevel.get(), CG_PickSettings.get(),
                         CG_PickTeams.get(), CG_GraphicsSettings.get()})
    MenuOff(g, true);
  if (RewardMenu* r = rewardMenu.get()) MenuOff(r->CG_Rewards.get(), true);
  // The home page was switched off with the others above, so this has to follow the loops.
  MenuOn(CG_MainMenu.get(), kHomeFadeIn);
  SetBindingDisplay();
  SetControlBindingInteractable();

  GameManager* gm = GameManager::gm_instance;
  if (!gm) return;
  // Asked before SetCurrentDay() at the end, so that the check still sees the day stored by an
  // earlier start.
  if (gm->NextDayLogin()) {
    gm->GetSavedCurrency();
    // Added to the earned amount and not to the total, which gives UpdateCurrency() a difference
    // to count up.
    gm->coinsEarned += kDailyCoins;
    UpdateCurrency();
    if (RewardMenu* r = rewardMenu.get()) r->ShowReward("Welcome Back!", kDailyCoins, 0, CG_MainMenu.get());
    // Already folded by UpdateCurrency; this stores the totals also when the labels are missing.
    gm->CountCurrency();
  } else {
    // Done only when no notice opens; otherwise the selection would land on the page beneath it.
    SelectButton(initialButton.get());
  }
  gm->SetCurrentDay();
}

// Does in one call what the settings button's two handlers do together.
void MainMenu::OpenSettings() {
  SwitchMenus(CurrentGroup(), CG_SettingsMenu.get(), kBackSeconds, audioButton.get());
  MenuOff(CG_Universal.get(), true);
}

void MainMenu::SetCurrencyDisplay(int coins, int medals) {
  if (Text* t = coinsText.get()) t->text = CoinText(coins);
  if (Text* t = medalsText.get()) t->text = MedalText(medals);
}

void MainMenu::UpdateCurrency() {
  GameManager* gm = GameManager::gm_instance;
  // If either label is missing, the save below is skipped along with the count-up.
  if (!gm || !coinsText || !medalsText) return;
  // The count-up is handed the old totals before SaveCurrency() folds the earnings in; the other
  // way round it would start from the new total. With 120 coins and 5 earned it gets 120 and 5,
  // and 125 is what ends up stored.
  StartCoroutine(LerpCurrency(coinsText, gm->coinsCount, gm->coinsEarned, medalsText, gm->medalsCount, gm->medalsEarned,
                              0.1f, 0.5f));
  gm->SaveCurrency();
}

void MainMenu::UpdateGameplayMode(GameplayMode newMode) {
  // Stored first, because the calls below read it.
  inputMode = newMode;
  SetBindingDisplay();
  SetDeviceDisplay();
  SetGazeInteractable();
  SetGazeState();
  SetControlBindingInteractable();
}

// Any mode other than these two leaves the pictures as they are.
void MainMenu::SetBindingDisplay() {
  if (inputMode == GameplayMode::vr) ShowVRBinding();
  else if (inputMode == GameplayMode::gamepad) ShowControllerBinding();
}

void MainMenu::SetDeviceDisplay() {
  if (GameplayModeDisplay* display = deviceDisplay.get()) display->ShowMode(inputMode);
}

// The old picture is gone after 0.2 s while the new one takes 0.6 s, which keeps their overlap
// short.
void MainMenu::ShowControllerBinding() {
  FadeGroup(controllerBinding.get(), 1, 0.6f);
  FadeGroup(vrBinding.get(), 0, 0.2f);
}

void MainMenu::ShowVRBinding() {
  FadeGroup(vrBinding.get(), 1, 0.6f);
  FadeGroup(controllerBinding.get(), 0, 0.2f);
}

void MainMenu::SetGazeState() {
  if (ToggleSpriteButton* g = gazeEnabledButton.get()) g->SetStateSprite(inputMode == GameplayMode::vr);
}

void MainMenu::SetGazeInteractable() { SetInteractable(gazeEnabledButton.get(), false); }

void MainMenu::SetControlBindingInteractable() {
  ToggleSpriteButton* c = controlBindingButton.get();
  if (!c) return;
  c->SetStateSprite(inputMode == GameplayMode::vr);
  SetInteractable(c, true);
}

void MainMenu::ToggleGameplayMode() {
  // A gamepad counts as present once it is listed: one plugged in before the start is in use
  // in gamepad mode without ever having been "seen" switching to it. Headset controls need a
  // headset; on a desktop the pointer would stop answering.
  GameManager* gm = GameManager::gm_instance;
  ToggleSpriteButton* c = controlBindingButton.get();
  if (!gm || !c || !gm->isVRPresent || !(gm->isGamepadPresent || GamepadListed(*gm))) return;
  // inputMode is not touched here; it changes when the manager's event reaches
  // UpdateGameplayMode().
  gm->SetGameplayMode(c->CurrentState() ? GameplayMode::vr : GameplayMode::gamepad, false);
}

// Contains no wait, so the whole change is made in one step once it runs. A mixer without the
// hangar parameter still gets the blend.
Routine MainMenu::TransitionHangarAudio(bool gotoHangar) {
  AudioGroupManager* agm = AudioGroupManager::agm_instance;
  if (!agm) co_return;
  AudioGroupManager::MixParam* p = agm->FindParamater("HangarVolume");
  AudioGroupManager::MixBlend* blend = agm->FindBlend("Hangar");
  if (gotoHangar) {
    if (p) agm->EnableParameter(*p, true);
    agm->ApplyBlend(blend, true, 0.5f);
  } else {
    if (p) agm->EnableParameter(*p, false, 0.5f);
    agm->ApplyBlend(blend, false, 0.5f);
  }
}

void MainMenu::QuitGame() {
  PlayerPrefs::Save();
  Application::Quit();
}

void MainMenu::Refuse() {
  if (menuSounds) menuSounds->PlaySoundFX(menuSounds->errorSound);
}

CanvasGroup* MainMenu::ShownPage() const {
  // Tested first, because the notice can be up while the input manager still names the page
  // beneath it.
  if (const RewardMenu* r = rewardMenu.get(); r && r->IsShown()) return r->CG_Rewards.get();
  return CurrentGroup();
}

void MainMenu::Update() {
  // Escape is ignored once a match is loading, since the menu then takes no more choices. Without
  // an input manager the next check lets it through, but GoBack() finds no current page and can
  // only close the notice.
  if (isDuplicate_ || leaving_ || !Input::GetKeyDown(KeyCode::Escape)) return;
  const InputManager* im = InputManager::im_instance;
  if (im && !im->canInput) return;  // a page switch is running
  GoBack();
}

void MainMenu::GoBack() {
  if (RewardMenu* r = rewardMenu.get(); r && r->IsShown()) {
    // Goes through the accept button's own click, so Escape does the same as pressing it.
    if (VR_ButtonDecorator* accept = r->acceptButton.get()) accept->ClickComplete.Invoke();
    return;
  }
  CanvasGroup* shown = CurrentGroup();
  if (!shown) return;
  // The hangar has its own way out, so it is handled before the table and has no row there.
  if (HangarMenu* h = hangarMenu.get(); h && shown == h->CG_Hangar.get()) {
    ExitHangar();
    return;
  }
  if (shown == CG_MainMenu.get()) {
    // Escape never quits outright: without the confirm dialog it does nothing here, whereas the
    // quit button then ends the game at once.
    if (VR_ButtonDecorator* q = quitButton.get(); q && q->gameObject()->activeSelf() && confirmMenu) QuitButton();
    return;
  }
  struct Back {
    CanvasGroup* page;
    CanvasGroup* to;  // none: the home page
    VR_ButtonDecorator* first;
  };
  // Each row names a page, where Escape leads from it, and the button that leads the page returned
  // to. From the keyboard page, three presses go to controls, then settings, then home. A page
  // without a row does not react, so a new sub-page needs one.
  const Back table[] = {
      {CG_RaceSelect.get(), nullptr, nullptr},
      {CG_PickLevel.get(), nullptr, nullptr},
      {CG_SettingsMenu.get(), nullptr, nullptr},
      {CG_AudioSettings.get(), CG_SettingsMenu.get(), audioButton.get()},
      {CG_ControlsSettings.get(), CG_SettingsMenu.get(), audioButton.get()},
      {CG_Credits.get(), CG_SettingsMenu.get(), audioButton.get()},
      {CG_GraphicsSettings.get(), CG_SettingsMenu.get(), graphicsButton.get()},
      {CG_KeyboardSettings.get(), CG_ControlsSettings.get(), keyboardButton.get()},
      {CG_GamepadSettings.get(), CG_ControlsSettings.get(), gamepadButton.get()},
      {CG_PickSettings.get(), CG_PickLevel.get(), altitudeArena.get()},
      {CG_PickTeams.get(), CG_PickSettings.get(), backToLevels.get()},
  };
  for (const Back& b : table) {
    if (!b.page || b.page != shown) continue;
    // A null destination means home, which is also where a sub-page goes if its parent page is not
    // set.
    if (b.to) SwitchMenus(shown, b.to, kBackSeconds, b.first);
    else SwitchHome(kBackSeconds);
    return;
  }
}
