// The main menu's passage into and out of the hangar (page, hall, view and sound), and the
// settings actions and the quit that go through the confirm dialog.
#include <algorithm>

#include "game/GameManager.h"
#include "game/OverlaySphere.h"
#include "input/InputManager.h"
#include "input/VR_ButtonDecorator.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/storage/SecurePrefs.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "ui/ConfirmMenu.h"
#include "ui/HangarMenu.h"
#include "ui/MainMenu.h"
#include "ui/UnlockableListButton.h"

namespace {
// The page switch takes longer than the view change behind it: cover and clear add up to 0.5 +
// 0.35 = 0.85 s, so the hall is in plain view before the 1 s switch ends.
constexpr float kHangarSwitchSeconds = 1.0f;
constexpr float kCoverSeconds = 0.5f;
constexpr float kClearSeconds = 0.35f;
// On a screen the hall is looked at a little from above: the plane sits in the middle of the
// view between the selectors. A headset player looks where they like.
constexpr float kHangarPitch = 6;

// Gives null when the page or its plane selector is absent, so callers can pass the result on
// without checks of their own.
VR_ButtonDecorator* FirstHangarButton(const HangarMenu* h) {
  const UnlockableListButton* planes = h ? h->planeButton.get() : nullptr;
  return planes ? planes->rightArrowBtn.get() : nullptr;
}

// A missing dialog counts as busy, which is why the callers below can use their pointer right
// after this test. Input being switched off counts too; without an InputManager only the dialog
// itself decides.
bool DialogBusy(const ConfirmMenu* c) {
  const InputManager* im = InputManager::im_instance;
  return !c || c->IsShown() || (im && !im->canInput);
}
}  // namespace

void MainMenu::HangarListeners() {
  // Two listeners share the button because EnterHangar prepares the hangar but switches no page.
  // Its callers come from different pages: CG_MainMenu here, CG_PickTeams in AcceptTeams.
  Bind(HangarButton.get(), [this] { EnterHangar(false); });
  Bind(HangarButton.get(), [this] {
    if (HangarMenu* h = hangarMenu.get())
      SwitchMenus(CG_MainMenu.get(), h->CG_Hangar.get(), kHangarSwitchSeconds, FirstHangarButton(h));
  });
  Bind(resetScore.get(), [this] { ResetScoreButton(); });
  Bind(unlockEverything.get(), [this] { UnlockEverythingButton(); });
}

// Does nothing when there is no plane to show, since SetupPlane needs a valid index. isBattle
// changes only the header and whether the continue button is there.
void MainMenu::EnterHangar(bool isBattle) {
  HangarMenu* h = hangarMenu.get();
  const GameManager* gm = GameManager::gm_instance;
  if (!h || !gm || gm->planeInventory.empty()) return;
  h->UpdateCurrencyLabels();
  // The stored index is read on the first entrance only; later visits keep the page's own
  // lastPlaneIndex.
  if (firstHangarEntrance) {
    // A stored index the catalogue no longer reaches starts at the first plane.
    const int last = static_cast<int>(gm->planeInventory.size()) - 1;
    // With 5 planes last is 4: a stored 4 is kept, while 5 or -1 becomes 0.
    const int stored = SecurePrefs::GetInt("LastPlaneIndex", 0);
    h->lastPlaneIndex = stored >= 0 && stored <= last ? stored : 0;
    firstHangarEntrance = false;
  }
  if (Text* header = h->headerText.get()) header->text = isBattle ? "CHOOSE PLANE" : "HANGAR";
  if (VR_ButtonDecorator* go = h->continueButton.get()) go->gameObject()->SetActive(isBattle);
  h->SetupPlane(h->ShownPlane());
  StartCoroutine(HangarTransition(true));
  MenuOff(CG_Universal.get(), true);
  // The home page follows the player into the hangar, and ExitHangar sets it back to CG_MainMenu.
  homeGroup = h->CG_Hangar;
}

void MainMenu::ExitHangar() {
  HangarMenu* h = hangarMenu.get();
  if (!h) return;
  // Recorded while the page still holds the choice, before the switch away begins.
  if (GameManager* gm = GameManager::gm_instance) gm->RecordLastHangarPlane(h->lastPlaneIndex);
  SwitchMenus(h->CG_Hangar.get(), CG_MainMenu.get(), kHangarSwitchSeconds, AirBattleButton.get());
  StartCoroutine(HangarTransition(false));
  MenuOn(CG_Universal.get());
  homeGroup = CG_MainMenu;
}

// Covers the view, swaps the scenes, then clears it. Sound runs as a coroutine of its own, so it
// doesn't hold up the swap.
Routine MainMenu::HangarTransition(bool gotoHangar) {
  if (OverlaySphere* sphere = OverlaySphere::os_instance) sphere->Fade(1, kCoverSeconds, false, false);
  StartCoroutine(TransitionHangarAudio(gotoHangar));
  // The wait equals the fade's length, so the scenes change only once the cover is complete. A
  // shorter wait would show the swap.
  co_await WaitForSeconds(kCoverSeconds);
  // Looked up after the wait, not before it, as the page may have gone in that half second.
  HangarMenu* h = hangarMenu.get();
  if (!h) co_return;
  if (GameObject* hall = h->hangarScene.get()) hall->SetActive(gotoHangar);
  if (GameObject* sky = h->cloudScene.get()) sky->SetActive(!gotoHangar);
  const GameManager* gm = GameManager::gm_instance;
  if (Camera* view = Camera::main(); view && !(gm && gm->isVRPresent)) {
    // Behind the covered view: the turn is never seen.
    Transform& t = view->transform();
    // The way in saves the rotation that the way out restores, so the two must alternate. A second
    // entrance in a row would save the tilted view as the menu's own.
    if (gotoHangar) {
      menuViewRotation_ = t.localRotation();
      t.SetLocalRotation(Quat::Euler(kHangarPitch, 0, 0));
    } else {
      t.SetLocalRotation(menuViewRotation_);
    }
  }
  if (OverlaySphere* sphere = OverlaySphere::os_instance) sphere->Fade(0, kClearSeconds, false, false);
}

void MainMenu::ResetScoreButton() {
  ConfirmMenu* c = confirmMenu.get();
  if (DialogBusy(c)) return;
  // Set before the dialog opens, so that it never shows this question with the previous question's
  // action.
  c->currentConfirm = ConfirmMenu::ResetScores;
  c->ShowDescription(false, "Are you sure?", "Do you want to Reset your game?", 0, 0, CG_ControlsSettings.get(),
                     resetScore.get(), nullptr);
}

void MainMenu::UnlockEverythingButton() {
  ConfirmMenu* c = confirmMenu.get();
  if (DialogBusy(c)) return;
  c->currentConfirm = ConfirmMenu::UnlockEverything;
  c->ShowDescription(false, "Are you sure?", "Do you want to unlock everything?", 0, 0, CG_ControlsSettings.get(),
                     unlockEverything.get(), nullptr);
}

void MainMenu::QuitButton() {
  ConfirmMenu* c = confirmMenu.get();
  if (DialogBusy(c)) return;
  c->currentConfirm = ConfirmMenu::CloseApp;
  c->ShowDescription(false, "Are you sure?", "Do you want to quit the game?", 0, 0, CG_MainMenu.get(), quitButton.get(),
                     nullptr, /*openOnNo=*/true);
}
