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
  return index >= 0 && static_cast<size_t>(index) < records.size() ? records[static_cast<size_t>(index)] : nullptr;
}

// index + step, wrapping past either end of `count` entries.
int Wrap(int index, int step, size_t count) {
  const int n = static_cast<int>(count);
  if (n <= 0) return 0;
  const int i = index + step;
  if (i >= n) return 0;
  if (i < 0) return n - 1;
  return i;
}

void SetText(Text* label, int value) {
  if (label) label->text = std::to_string(value);
}

void SetPicture(Image* image, const std::shared_ptr<Texture>& picture) {
  if (image) image->sprite = picture;
}

// Where a gamepad lands on a selector from above or below: its unlock button when offered.
VR_ButtonDecorator* Entry(const UnlockableListButton* s, bool ready) {
  if (!s) return nullptr;
  return ready ? s->unlockButton.get() : s->rightArrowBtn.get();
}

const std::string kReadyHeader = "Ready to Unlock?";

std::string SpendMessage(int cost) { return "Spend " + std::to_string(cost) + " coins to unlock."; }
std::string OfferMessage(const std::string& name, int cost) {
  return "Unlock " + name + " for " + std::to_string(cost) + " coins?";
}
}  // namespace

void HangarMenu::Awake() {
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
  const PaintJobConfig* job = At(newPlane->paintJobs, newPlane->lastPaintJob);
  const PaintColorConfig* color = At(gm->paintColorInventory, newPlane->lastPaintColor);
  const DecalConfig* decal = At(gm->decalInventory, newPlane->lastDecal);
  if (stand) {
    stand->SetModel(newPlane->planeMesh);
    if (job && job->material) stand->ApplyPaintJob(*job->material);
    if (color) stand->SetTint(color->color);
  }
  UpdateDecal(newPlane);

  SetText(speed.get(), newPlane->speedStat);
  SetText(agility.get(), newPlane->agilityStat * 3);
  SetText(armor.get(), newPlane->armorStat);
  SetText(health.get(), newPlane->hpStat);
  SetPicture(primaryWeapon.get(), newPlane->basicAttack);
  SetPicture(secondaryWeapon.get(), newPlane->secondaryAttack);
  SetPicture(skillWeapon.get(), newPlane->skillAttack);

  planeReady = !newPlane->isOwned;
  paintJobReady = job && !job->isOwned;
  paintColorReady = color && !color->isOwned;
  decalReady = decal && !decal->isOwned;

  UnlockableListButton* pb = planeButton.get();
  UnlockableListButton* jb = paintJobButton.get();
  UnlockableListButton* cb = paintColorButton.get();
  UnlockableListButton* db = decalButton.get();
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
  if (pb) pb->SetUnlock(planeReady, UpFromPlane(), Entry(jb, paintJobReady));
  if (jb) jb->SetUnlock(paintJobReady, Entry(pb, planeReady), Entry(cb, paintColorReady));
  if (cb) cb->SetUnlock(paintColorReady, Entry(jb, paintJobReady), Entry(db, decalReady));
  if (db) db->SetUnlock(decalReady, Entry(cb, paintColorReady), cancelButton.get());
}

void HangarMenu::UpdateDecal(PlaneConfig* newPlane) {
  const GameManager* gm = GameManager::gm_instance;
  HangarPlane* stand = hangarPlane.get();
  if (!gm || !newPlane || !stand) return;
  if (const DecalConfig* d = At(gm->decalInventory, newPlane->lastDecal)) stand->SetDecal(d->tex);
}

// --- browsing ----------------------------------------------------------------------------------

void HangarMenu::NextPlane(UnlockableListButton* listButton) { StepPlane(listButton, 1); }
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
  lastPlaneIndex = Wrap(lastPlaneIndex, step, gm->planeInventory.size());
  PlaneConfig* p = ShownPlane();
  if (!p) return;
  SetupPlane(p);
  if (!listButton) return;
  listButton->SetUnlockAndLabel(p->displayName, !p->isOwned, nullptr, nullptr);
  SetPlaneCost(*p, listButton);
}

void HangarMenu::StepPaintJob(UnlockableListButton* listButton, int step) {
  const GameManager* gm = GameManager::gm_instance;
  PlaneConfig* p = ShownPlane();
  if (!gm || !p || p->paintJobs.empty()) return;
  p->lastPaintJob = Wrap(p->lastPaintJob, step, p->paintJobs.size());
  const PaintJobConfig* job = At(p->paintJobs, p->lastPaintJob);
  if (!job) return;
  p->savedPaintJob = job->paintJobID;
  if (HangarPlane* stand = hangarPlane.get()) {
    if (job->material) stand->ApplyPaintJob(*job->material);
    // A paint job brings its own tint and emblem slots: the player's choices go back on top.
    if (const PaintColorConfig* c = At(gm->paintColorInventory, p->lastPaintColor)) stand->SetTint(c->color);
    UpdateDecal(p);
  }
  if (!listButton) return;
  listButton->SetUnlockAndLabel(job->displayName, !job->isOwned, nullptr, nullptr);
  SetPaintJobCost(*job, listButton);
}

void HangarMenu::StepPaintColor(UnlockableListButton* listButton, int step) {
  const GameManager* gm = GameManager::gm_instance;
  PlaneConfig* p = ShownPlane();
  if (!gm || !p || gm->paintColorInventory.empty()) return;
  p->lastPaintColor = Wrap(p->lastPaintColor, step, gm->paintColorInventory.size());
  const PaintColorConfig* c = At(gm->paintColorInventory, p->lastPaintColor);
  if (!c) return;
  p->savedPaintColor = c->paintColorID;
  if (HangarPlane* stand = hangarPlane.get()) stand->SetTint(c->color);
  if (!listButton) return;
  listButton->SetUnlockAndLabel(c->displayName, !c->isOwned, nullptr, nullptr);
  SetPaintColorCost(*c, listButton);
}

void HangarMenu::StepDecal(UnlockableListButton* listButton, int step) {
  const GameManager* gm = GameManager::gm_instance;
  PlaneConfig* p = ShownPlane();
  if (!gm || !p || gm->decalInventory.empty()) return;
  p->lastDecal = Wrap(p->lastDecal, step, gm->decalInventory.size());
  const DecalConfig* d = At(gm->decalInventory, p->lastDecal);
  if (!d) return;
  p->savedDecal = d->decalID;
  if (HangarPlane* stand = hangarPlane.get()) stand->SetDecal(d->tex);
  if (!listButton) return;
  listButton->SetUnlockAndLabel(d->displayName, !d->isOwned, nullptr, nullptr);
  SetDecalCost(*d, listButton);
}

// --- costs -------------------------------------------------------------------------------------

void HangarMenu::SetPlaneCost(const PlaneConfig& p, UnlockableListButton* listButton) {
  if (!listButton) return;
  listButton->SetCost(p.displayName, 0, p.cost, "Plane not ready",
                      "Earn " + std::to_string(p.cost) + " medals to unlock", "", CG_Hangar.get(),
                      {UnlockItemType::plane, p.planeID, -1});
}

void HangarMenu::SetPaintJobCost(const PaintJobConfig& pj, UnlockableListButton* listButton) {
  if (!listButton) return;
  listButton->SetCost(pj.displayName, pj.cost, 0, kReadyHeader, SpendMessage(pj.cost),
                      OfferMessage(pj.displayName, pj.cost), CG_Hangar.get(),
                      {UnlockItemType::paintjob, pj.paintJobID, pj.cost});
}

void HangarMenu::SetPaintColorCost(const PaintColorConfig& pc, UnlockableListButton* listButton) {
  if (!listButton) return;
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
  for (const Ref<UnlockableListButton>* s : {&planeButton, &paintJobButton, &paintColorButton, &decalButton}) {
    UnlockableListButton* b = s->get();
    if (b && b->isLocked) {
      b->Shake();
      anyLocked = true;
    }
  }
  if (anyLocked) return;
  AssignPlane();
  if (MainMenu* mm = MainMenu::mm_instance) mm->BeginBattleTransition();
}

void HangarMenu::AssignPlane() {
  GameManager* gm = GameManager::gm_instance;
  PlaneConfig* p = ShownPlane();
  if (!gm || !p) return;
  gm->currentBattleSetup.playerPlane = lastPlaneIndex;
  gm->RecordPlaneSetup(*p);
  gm->RecordLastHangarPlane(lastPlaneIndex);
  gm->SaveBattleSetup();
}

void HangarMenu::UpdateCurrencyLabels() {
  const GameManager* gm = GameManager::gm_instance;
  Text* coins = coinsText.get();
  Text* medals = medalsText.get();
  if (!gm || !coins || !medals) return;
  coins->text = CoinText(gm->coinsCount);
  medals->text = MedalText(gm->medalsCount);
}

void HangarMenu::FadeOutAudio() {
  if (MainMenu* mm = MainMenu::mm_instance) mm->StartCoroutine(mm->TransitionHangarAudio(false));
}
