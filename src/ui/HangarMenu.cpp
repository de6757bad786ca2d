/*
 * Lets the player leaf through planes and their looks on the stand, and hands the plane shown to
 * the battle setup. lastPlaneIndex picks the plane, while the choice of paint job, colour and
 * decal lives in the plane's own record, so a step writes straight into the catalogue's data.
 * SetupPlane redraws the whole page for a plane; the steps through looks update just the stand and
 * their own selector. The ready flags mark items not yet owned and steer where gamepad navigation
 * enters a selector. AcceptPlane goes on to AssignPlane and the battle only when no selector is
 * locked.
 */
#include "ui/HangarMenu.h"

#include <string>

#include "game/GameManager.h"
#include "input/VR_ButtonDecorator.h"
#include "platform/render/Texture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progression/CatalogueRecords.h"
#include "ui/HangarPlane.h"
#include "ui/MainMenu.h"
#include "ui/UnlockableListButton.h"

namespace {
template <class T>
T* At(const std::vector<T*>& records, int index) {
  // An index outside the list gives null, so callers test one pointer instead of a range. This
  // matters for the look indices kept in plane records, which are used here unchecked.
  return index >= 0 && static_cast<size_t>(index) < records.size() ? records[static_cast<size_t>(index)] : nullptr;
}

// index + step, wrapping past either end of `count` entries.
int Wrap(int index, int step, size_t count) {
  // With 4 entries, 3 + 1 gives 0 and 0 - 1 gives 3. An index left far beyond the end also lands
  // on 0 instead of being reduced by a modulo. An empty list gives 0, which At then turns into
  // null.
  const int n = static_cast<int>(count);
  if (n <= 0) return 0;
  const int i = index + step;
  if (i >= n) return 0;
  if (i < 0) return n - 1;
  return i;
}

// One step through the shown plane's choice of a look: the index moves on, wrapping, and the
// look is recorded by its ID. Returns the look now chosen, or null when there is none.
template <class Look>
const Look* StepChoice(const std::vector<Look*>& looks, int step, int& index, int& savedID, int Look::*id) {
  // index and savedID refer to fields of the plane's record, so the choice is stored as soon as it
  // is browsed, owned or not. The member pointer names the ID field, which lets one function serve
  // paint jobs, colours and decals. An empty list changes neither field.
  if (looks.empty()) return nullptr;
  index = Wrap(index, step, looks.size());
  const Look* look = At(looks, index);
  if (look) savedID = look->*id;
  return look;
}

// Puts the look's name and lock on its selector; false when there is no selector to show it on.
template <class Look>
bool ShowChoice(UnlockableListButton* listButton, const Look& look) {
  // The two nulls stand where SetupPlane passes the selector's neighbours above and below. The
  // result tells the caller whether there is a selector to put a cost on.
  if (!listButton) return false;
  listButton->SetUnlockAndLabel(look.displayName, !look.isOwned, nullptr, nullptr);
  return true;
}

void SetText(Text* label, int value) {
  if (label) label->text = std::to_string(value);
}

void SetPicture(Image* image, const std::shared_ptr<Texture>& picture) {
  if (image) image->sprite = picture;
}

// Where a gamepad lands on a selector from above or below: its unlock button when offered.
VR_ButtonDecorator* Entry(const UnlockableListButton* s, bool ready) {
  // ready is one of the page's ready flags, true while the item is not owned; an owned item is
  // entered at its right arrow.
  if (!s) return nullptr;
  return ready ? s->unlockButton.get() : s->rightArrowBtn.get();
}

// Shared by the three kinds of look, which cost coins; planes cost medals and have their own texts
// in SetPlaneCost.
const std::string kReadyHeader = "Ready to Unlock?";

std::string SpendMessage(int cost) { return "Spend " + std::to_string(cost) + " coins to unlock."; }
std::string OfferMessage(const std::string& name, int cost) {
  return "Unlock " + name + " for " + std::to_string(cost) + " coins?";
}
}  // namespace

void HangarMenu::Awake() {
  // Reopens the hangar on the plane that AssignPlane last recorded; without a game manager the
  // index stays 0.
  if (const GameManager* gm = GameManager::gm_instance) lastPlaneIndex = gm->LoadLastHangarPlaneIndex();
}

void HangarMenu::AddListeners() {
  auto bind = [this](const Ref<VR_ButtonDecorator>& button, auto action) {
    if (VR_ButtonDecorator* b = button.get()) b->ClickComplete.Subscribe(action, this);
  };
  bind(cancelButton, [] {
    if (MainMenu* mm = MainMenu::mm_instance) mm->ExitHangar();
  });
  bind(continueButton, [this] {
    AcceptPlane();
    FadeOutAudio();
  });
  auto arrows = [&](const Ref<UnlockableListButton>& selector, void (HangarMenu::*next)(UnlockableListButton*),
                    void (HangarMenu::*previous)(UnlockableListButton*)) {
    // The selector is looked up once, here, and the handlers keep the plain pointer to pass on as
    // the step's listButton. A selector that is not set gets no handlers.
    UnlockableListButton* s = selector.get();
    if (!s) return;
    bind(s->rightArrowBtn, [this, s, next] { (this->*next)(s); });
    bind(s->leftArrowBtn, [this, s, previous] { (this->*previous)(s); });
  };
  arrows(planeButton, &HangarMenu::NextPlane, &HangarMenu::PreviousPlane);
  arrows(paintJobButton, &HangarMenu::NextPaintJob, &HangarMenu::PreviousPaintJob);
  arrows(paintColorButton, &HangarMenu::NextPaintColor, &HangarMenu::PreviousPaintColor);
  arrows(decalButton, &HangarMenu::NextDecal, &HangarMenu::PreviousDecal);
  SetCurrency(coinsText.get(), medalsText.get());
}

VR_ButtonDecorator* HangarMenu::UpFromPlane() const {
  const MainMenu* mm = MainMenu::mm_instance;
  return mm ? mm->SettingsMenuButton.get() : nullptr;
}

PlaneConfig* HangarMenu::ShownPlane() const { return GameManager::GetPlaneConfigByIndex(lastPlaneIndex); }

void HangarMenu::SetupPlane(PlaneConfig* newPlane) {
  const GameManager* gm = GameManager::gm_instance;
  if (!newPlane || !gm) return;
  // A hidden take-off button must not take the gamepad selection either.
  if (VR_ButtonDecorator* go = continueButton.get())
    if (Button* b = go->myButton.get()) b->interactable = go->gameObject()->activeSelf();
  HangarPlane* stand = hangarPlane.get();
  // A stored index that fits no record gives null here; that look is then left out below while the
  // rest of the page is still drawn.
  const PaintJobConfig* job = At(newPlane->paintJobs, newPlane->lastPaintJob);
  const PaintColorConfig* color = At(gm->paintColorInventory, newPlane->lastPaintColor);
  const DecalConfig* decal = At(gm->decalInventory, newPlane->lastDecal);
  if (stand) {
    // The order matters: the paint job goes on before the tint and the decal, because it brings
    // its own tint and emblem slots and would cover the player's choices if applied later.
    stand->SetModel(newPlane->planeMesh);
    if (job && job->material) stand->ApplyPaintJob(*job->material);
    if (color) stand->SetTint(color->color);
  }
  UpdateDecal(newPlane);

  SetText(speed.get(), newPlane->speedStat);
  // Agility is scaled for display, so a stat of 20 reads 60; the other three ratings are shown as
  // stored.
  SetText(agility.get(), newPlane->agilityStat * 3);
  SetText(armor.get(), newPlane->armorStat);
  SetText(health.get(), newPlane->hpStat);
  SetPicture(primaryWeapon.get(), newPlane->basicAttack);
  SetPicture(secondaryWeapon.get(), newPlane->secondaryAttack);
  SetPicture(skillWeapon.get(), newPlane->skillAttack);

  // Ready means still to be unlocked, whatever the player's balance: an owned plane gives false,
  // and so does a look with no record. All four flags must be set before the selectors below,
  // since each selector's links depend on its neighbours' flags.
  planeReady = !newPlane->isOwned;
  paintJobReady = job && !job->isOwned;
  paintColorReady = color && !color->isOwned;
  decalReady = decal && !decal->isOwned;

  UnlockableListButton* pb = planeButton.get();
  UnlockableListButton* jb = paintJobButton.get();
  UnlockableListButton* cb = paintColorButton.get();
  UnlockableListButton* db = decalButton.get();
  // The links form a column: plane, paint job, colour, decal, then the cancel button. With a
  // locked paint job, going down from the plane lands on its unlock button; with an owned one, on
  // its right arrow.
  if (pb) {
    pb->SetUnlockAndLabel(newPlane->displayName, !newPlane->isOwned, UpFromPlane(), Entry(jb, paintJobReady));
    SetPlaneCost(*newPlane, pb);
  }
  if (jb && job) {
    jb->SetUnlockAndLabel(job->displayName, paintJobReady, Entry(pb, planeReady), Entry(cb, paintColorReady));
    SetPaintJobCost(*job, jb);
  }
  if (cb && color) {
    cb->SetUnlockAndLabel(color->displayName, paintColorReady, Entry(jb, paintJobReady), Entry(db, decalReady));
    SetPaintColorCost(*color, cb);
  }
  if (db && decal) {
    db->SetUnlockAndLabel(decal->displayName, decalReady, Entry(cb, paintColorReady), cancelButton.get());
    SetDecalCost(*decal, db);
  }
}

// Works out the same flags and links as SetupPlane, but leaves the stand, labels and costs alone,
// as a purchase changes none of them. Keep the two in step when a selector or link is added.
void HangarMenu::RefreshReadyFlags() {
  const GameManager* gm = GameManager::gm_instance;
  const PlaneConfig* p = ShownPlane();
  if (!gm || !p) return;
  const PaintJobConfig* job = At(p->paintJobs, p->lastPaintJob);
  const PaintColorConfig* color = At(gm->paintColorInventory, p->lastPaintColor);
  const DecalConfig* decal = At(gm->decalInventory, p->lastDecal);
  planeReady = !p->isOwned;
  paintJobReady = job && !job->isOwned;
  paintColorReady = color && !color->isOwned;
  decalReady = decal && !decal->isOwned;
  UnlockableListButton* pb = planeButton.get();
  UnlockableListButton* jb = paintJobButton.get();
  UnlockableListButton* cb = paintColorButton.get();
  UnlockableListButton* db = decalButton.get();
  // All four selectors are relinked because one purchase also affects its neighbours: once the
  // paint job is owned, the links from plane and colour move from its unlock button to its right
  // arrow.
  if (pb) pb->SetUnlock(planeReady, UpFromPlane(), Entry(jb, paintJobReady));
  if (jb) jb->SetUnlock(paintJobReady, Entry(pb, planeReady), Entry(cb, paintColorReady));
  if (cb) cb->SetUnlock(paintColorReady, Entry(jb, paintJobReady), Entry(db, decalReady));
  if (db) db->SetUnlock(decalReady, Entry(cb, paintColorReady), cancelButton.get());
}

void HangarMenu::UpdateDecal(PlaneConfig* newPlane) {
  const GameManager* gm = GameManager::gm_instance;
  HangarPlane* stand = hangarPlane.get();
  if (!gm || !newPlane || !stand) return;
  // With no decal record at the stored index, the stand keeps the emblem it has.
  if (const DecalConfig* d = At(gm->decalInventory, newPlane->lastDecal)) stand->SetDecal(d->tex);
}

// --- browsing ----------------------------------------------------------------------------------

void HangarMenu::NextPlane(UnlockableListButton* listButton) { StepPlane(listButton, 1); }
// AddListeners passes these methods as member pointers, so they must all keep the same signature.
void HangarMenu::PreviousPlane(UnlockableListButton* listButton) { StepPlane(listButton, -1); }
void HangarMenu::NextPaintJob(UnlockableListButton* listButton) { StepPaintJob(listButton, 1); }
void HangarMenu::PreviousPaintJob(UnlockableListButton* listButton) { StepPaintJob(listButton, -1); }
void HangarMenu::NextPaintColor(UnlockableListButton* listButton) { StepPaintColor(listButton, 1); }
void HangarMenu::PreviousPaintColor(UnlockableListButton* listButton) { StepPaintColor(listButton, -1); }
void HangarMenu::NextDecal(UnlockableListButton* listButton) { StepDecal(listButton, 1); }
void HangarMenu::PreviousDecal(UnlockableListButton* listButton) { StepDecal(listButton, -1); }

void HangarMenu::StepPlane(UnlockableListButton* listButton, int step) {
  const GameManager* gm = GameManager::gm_instance;
  if (!gm || gm->planeInventory.empty()) return;
  // Changing the index changes what ShownPlane returns, so it must come before the call below.
  // From the last of 6 planes, index 5, a step right shows plane 0.
  lastPlaneIndex = Wrap(lastPlaneIndex, step, gm->planeInventory.size());
  PlaneConfig* p = ShownPlane();
  if (!p) return;
  // A full redraw is needed because each plane has its own list of paint jobs and its own chosen
  // looks.
  SetupPlane(p);
  if (ShowChoice(listButton, *p)) SetPlaneCost(*p, listButton);
}

void HangarMenu::StepPaintJob(UnlockableListButton* listButton, int step) {
  const GameManager* gm = GameManager::gm_instance;
  PlaneConfig* p = ShownPlane();
  if (!gm || !p) return;
  // Paint jobs come from the plane's own list, whereas colours and decals come from inventories
  // shared by all planes. The choice is kept in the plane's record, so it is found again when the
  // player browses away and back.
  const PaintJobConfig* job = StepChoice(p->paintJobs, step, p->lastPaintJob, p->savedPaintJob, &PaintJobConfig::paintJobID);
  if (!job) return;
  if (HangarPlane* stand = hangarPlane.get()) {
    if (job->material) stand->ApplyPaintJob(*job->material);
    // A paint job brings its own tint and emblem slots: the player's choices go back on top.
    if (const PaintColorConfig* c = At(gm->paintColorInventory, p->lastPaintColor)) stand->SetTint(c->color);
    UpdateDecal(p);
  }
  if (ShowChoice(listButton, *job)) SetPaintJobCost(*job, listButton);
}

void HangarMenu::StepPaintColor(UnlockableListButton* listButton, int step) {
  const GameManager* gm = GameManager::gm_instance;
  PlaneConfig* p = ShownPlane();
  if (!gm || !p) return;
  const PaintColorConfig* c =
      StepChoice(gm->paintColorInventory, step, p->lastPaintColor, p->savedPaintColor, &PaintColorConfig::paintColorID);
  if (!c) return;
  // The tint alone is replaced; the paint job and decal on the stand need no second pass.
  if (HangarPlane* stand = hangarPlane.get()) stand->SetTint(c->color);
  if (ShowChoice(listButton, *c)) SetPaintColorCost(*c, listButton);
}

void HangarMenu::StepDecal(UnlockableListButton* listButton, int step) {
  const GameManager* gm = GameManager::gm_instance;
  PlaneConfig* p = ShownPlane();
  if (!gm || !p) return;
  // Advances lastDecal and savedDecal together, so the index used for browsing and the recorded ID
  // name the same decal.
  const DecalConfig* d = StepChoice(gm->decalInventory, step, p->lastDecal, p->savedDecal, &DecalConfig::decalID);
  if (!d) return;
  if (HangarPlane* stand = hangarPlane.get()) stand->SetDecal(d->tex);
  if (ShowChoice(listButton, *d)) SetDecalCost(*d, listButton);
}

// --- costs -------------------------------------------------------------------------------------

void HangarMenu::SetPlaneCost(const PlaneConfig& p, UnlockableListButton* listButton) {
  if (!listButton) return;
  // The price goes in as medals, with 0 coins, and the unlock item carries -1 where a look carries
  // its coin price. The offer text is empty; a cost of 5 reads "Earn 5 medals to unlock".
  listButton->SetCost(p.displayName, 0, p.cost, "Plane not ready",
                      "Earn " + std::to_string(p.cost) + " medals to unlock", "", CG_Hangar.get(),
                      {UnlockItemType::plane, p.planeID, -1});
}

void HangarMenu::SetPaintJobCost(const PaintJobConfig& pj, UnlockableListButton* listButton) {
  if (!listButton) return;
  // The coin price goes in twice, once as the selector's cost and once in the unlock item, and
  // both must agree with the texts. A cost of 200 gives "Spend 200 coins to unlock." and an offer
  // that names the paint job and the same 200.
  listButton->SetCost(pj.displayName, pj.cost, 0, kReadyHeader, SpendMessage(pj.cost),
                      OfferMessage(pj.displayName, pj.cost), CG_Hangar.get(),
                      {UnlockItemType::paintjob, pj.paintJobID, pj.cost});
}

void HangarMenu::SetPaintColorCost(const PaintColorConfig& pc, UnlockableListButton* listButton) {
  if (!listButton) return;
  // The item type and ID must belong together, since an ID alone does not say which kind of look
  // it means.
  listButton->SetCost(pc.displayName, pc.cost, 0, kReadyHeader, SpendMessage(pc.cost),
                      OfferMessage(pc.displayName, pc.cost), CG_Hangar.get(),
                      {UnlockItemType::paintcolor, pc.paintColorID, pc.cost});
}

void HangarMenu::SetDecalCost(const DecalConfig& d, UnlockableListButton* listButton) {
  if (!listButton) return;
  listButton->SetCost(d.displayName, d.cost, 0, kReadyHeader, SpendMessage(d.cost), OfferMessage(d.displayName, d.cost),
                      CG_Hangar.get(), {UnlockItemType::decal, d.decalID, d.cost});
}

// --- accepting ---------------------------------------------------------------------------------

void HangarMenu::AcceptPlane() {
  bool anyLocked = false;
  // The loop does not stop at the first locked selector, so the player sees all the items that
  // hold the plane back shake at once.
  for (const Ref<UnlockableListButton>* s : {&planeButton, &paintJobButton, &paintColorButton, &decalButton}) {
    UnlockableListButton* b = s->get();
    if (b && b->isLocked) {
      b->Shake();
      anyLocked = true;
    }
  }
  if (anyLocked) return;
  // The plane is assigned before the transition starts, so that the battle setup already names it
  // by then.
  AssignPlane();
  if (MainMenu* mm = MainMenu::mm_instance) mm->BeginBattleTransition();
}

void HangarMenu::AssignPlane() {
  GameManager* gm = GameManager::gm_instance;
  PlaneConfig* p = ShownPlane();
  if (!gm || !p) return;
  // The setup stores the plane's position in planeInventory, not its ID. It is written before
  // SaveBattleSetup so that the saved setup includes it.
  gm->currentBattleSetup.playerPlane = lastPlaneIndex;
  gm->RecordPlaneSetup(*p);
  // Awake reads this index back when the hangar is next created.
  gm->RecordLastHangarPlane(lastPlaneIndex);
  gm->SaveBattleSetup();
}

void HangarMenu::UpdateCurrencyLabels() {
  const GameManager* gm = GameManager::gm_instance;
  Text* coins = coinsText.get();
  Text* medals = medalsText.get();
  // Both labels are needed: if either is missing, neither is updated.
  if (!gm || !coins || !medals) return;
  coins->text = CoinText(gm->coinsCount);
  medals->text = MedalText(gm->medalsCount);
}

void HangarMenu::FadeOutAudio() {
  // The coroutine is started on the main menu, which also supplies it, and not on this page.
  if (MainMenu* mm = MainMenu::mm_instance) mm->StartCoroutine(mm->TransitionHangarAudio(false));
}
