/*
 * Builds the hangar page and its confirm dialog as object trees, and reports the state of both to
 * snapshots. Small helpers make the repeated pieces (arrows, selectors, ratings, weapon slots,
 * currency lines) and return the component whose content changes later, which the builders store
 * in HangarMenu or ConfirmMenu. BuildHangarPage comes first, since the dialog is given the
 * finished menu. Labels and icons start as placeholders or empty. The snapshot functions look the
 * menus up when they are called, so registering them does not depend on the page being built
 * already.
 */
#include "content/templates/HangarPage.h"

#include <string>
#include <vector>

#include "content/scenes/HangarSet.h"
#include "content/templates/MenuKit.h"
#include "content/templates/UiKit.h"
#include "game/GameManager.h"
#include "input/VR_ButtonDecorator.h"
#include "platform/core/AssetRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Snapshot.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "progression/CatalogueRecords.h"
#include "ui/ConfirmMenu.h"
#include "ui/HangarMenu.h"
#include "ui/HangarPlane.h"
#include "ui/RewardItem.h"
#include "ui/UnlockableListButton.h"

namespace {
using Sounds = std::shared_ptr<const ButtonSoundConfig>;
using Visual = VR_ButtonDecorator::SEVisual;

const Color kBand{0.02f, 0.03f, 0.06f, 0.55f};
const Color kUnlock{0.62f, 0.45f, 0.08f, 1};
const Color kUnlockHover{0.92f, 0.7f, 0.18f, 1};
const Color kValueBox{0, 0, 0, 0.4f};
constexpr float kColumnWidth = 340;
// Shared by the selector column and the stats panel, so the two sides of the page stay the same
// height.
constexpr float kColumnHeight = 440;
// Both the height of a selector row and the step between rows, so rows touch without overlapping.
// The last row starts at -12 - 300 - 2 = -314 and ends at -414, inside the column's 440.
constexpr float kSelectorPitch = 100;

// A square arrow button: a plate with the kit's arrow picture.
VR_ButtonDecorator* Arrow(GameObject* parent, const std::string& name, bool right, Vector2 offset, const Sounds& sounds) {
  VR_ButtonDecorator* b = MenuKit::MenuButton(parent, name, "", offset, sounds, 48);
  // MenuButton is given just a width, so the rect is placed again to make the plate 48 by 48.
  RectTransform::Of(*b->gameObject()).Place({0.5f, 0.5f}, {48, 48}, offset);
  auto* icon = Element(b->gameObject(), name + " Icon", {0.5f, 0.5f}, {30, 30})->AddComponent<Image>();
  icon->sprite = AssetRegistry<Texture>::Find(right ? "menu/arrow_right" : "menu/arrow_left");
  // The picture lies over the plate; with raycasts off, the pointer reaches the button underneath.
  icon->raycastTarget = false;
  return b;
}

// One selector of the column: a caption, then the arrows round the value box, and under the
// value the unlock button (padlock and "Unlock"), offered only for a locked item.
UnlockableListButton* HangarSelector(GameObject* column, const std::string& name, const std::string& caption, float y,
                                     const Sounds& sounds) {
  // The row hangs from the top of the column, so y is zero or negative and grows downwards. Its
  // width of 320 leaves a margin of 10 on both sides of the panel.
  GameObject* row = Element(column, name, {0.5f, 1}, {kColumnWidth - 20, kSelectorPitch}, {0, y});
  GameObject* captionBox = Element(row, name + " Caption", {0, 1}, {200, 22}, {16, 0});
  Label(captionBox, name + " Caption Text", caption, 17, TextAnchor::MiddleLeft, MenuKit::kCaption, FontStyle::Bold);
  auto* list = row->AddComponent<UnlockableListButton>();
  list->buttonSounds = sounds;
  list->defaultColor = Color::White();
  list->lockedColor = MenuKit::kLocked;
  list->setColor = MenuKit::kFlash;
  // The arrows span 108 to 156 from the row's centre on either side. That clears the value box,
  // which ends at 100, and stays inside the row's half width of 160.
  VR_ButtonDecorator* left = Arrow(row, name + " Left", false, {-132, 2}, sounds);
  VR_ButtonDecorator* right = Arrow(row, name + " Right", true, {132, 2}, sounds);
  // Joins just the inner sides. The up and down links depend on the neighbouring rows, so
  // BuildHangarPage sets them once all the selectors exist.
  left->myNav.rightButton = right;
  right->myNav.leftButton = left;
  list->leftArrowBtn = left;
  list->rightArrowBtn = right;
  GameObject* value = Element(row, name + " Value", {0.5f, 0.5f}, {200, 44}, {0, 2});
  auto* box = value->AddComponent<Image>();
  box->color = kValueBox;
  box->raycastTarget = false;
  list->image = box;  // the value shakes when it is refused
  list->label = Label(value, name + " Label", "", 22, TextAnchor::MiddleCenter, Color::White(), FontStyle::Bold);

  VR_ButtonDecorator* unlock = MenuKit::MenuButton(row, name + " Unlock", "Unlock", {0, -36}, sounds, 150);
  // The value box reaches down to -20 and this button covers -51 to -21, so it sits directly under
  // the value. Changing either height means moving the other.
  RectTransform::Of(*unlock->gameObject()).Place({0.5f, 0.5f}, {150, 30}, {0, -36});
  unlock->myButtonImage->color = kUnlock;
  // The hover effect recolours the image, so its colour is a brighter gold than the resting one
  // set just above.
  unlock->hover = {Visual::ImageColor, 0, 0.12f, kUnlockHover};
  // The label is looked up by the button's name plus \" Label\". If that child is not found, the
  // button keeps its default label layout and font. A child that is found must carry a Text.
  if (Transform* t = unlock->gameObject()->transform().Find(name + " Unlock Label")) {
    // Insets the label by 30 from the left to leave room for the padlock, which is anchored to
    // that edge.
    RectTransform::Of(*t->gameObject()).Stretch(30, 0, 0, 0);
    Text* text = t->gameObject()->GetComponent<Text>();
    text->fontSize = 18;
    text->fontStyle = FontStyle::Bold;
  }
  auto* lock = Element(unlock->gameObject(), name + " Lock", {0, 0.5f}, {22, 22}, {14, 0})->AddComponent<Image>();
  lock->sprite = AssetRegistry<Texture>::Find("menu/lock");
  lock->raycastTarget = false;
  // Sideways from the unlock button leads back to the arrows of the same row.
  unlock->myNav.leftButton = left;
  unlock->myNav.rightButton = right;
  unlock->GetComponent<Button>()->interactable = false;  // offered only for a locked item
  list->unlockButton = unlock;
  return list;
}

// A rating: caption on the left, the value on the right.
Text* Rating(GameObject* panel, const std::string& name, const std::string& caption, float y) {
  GameObject* row = Element(panel, name, {0.5f, 1}, {260, 34}, {0, y});
  Label(row, name + " Caption", caption, 20, TextAnchor::MiddleLeft, MenuKit::kCaption);
  // Both labels share the row and align to opposite ends. The value label is returned, with \"0\"
  // standing in until a plane's rating is written to it.
  return Label(row, name + " Value", "0", 24, TextAnchor::MiddleRight, Color::White(), FontStyle::Bold);
}

// Makes a framed slot with a caption below and returns the inner icon, which has no sprite yet.
// Slots are 80 wide and placed 92 apart, so three of them take 264 of the stats panel's 300.
Image* WeaponIcon(GameObject* panel, const std::string& name, const std::string& caption, float x, float y) {
  GameObject* slot = Element(panel, name, {0.5f, 1}, {80, 96}, {x, y});
  GameObject* plate = Element(slot, name + " Plate", {0.5f, 1}, {64, 64});
  plate->AddComponent<Image>()->color = {1, 1, 1, 0.08f};
  plate->GetComponent<Image>()->raycastTarget = false;
  auto* icon = Element(plate, name + " Icon", {0.5f, 0.5f}, {52, 52})->AddComponent<Image>();
  icon->raycastTarget = false;
  // Weapon pictures that are not square keep their shape inside the 52 by 52 box.
  icon->preserveAspect = true;
  GameObject* captionBox = Element(slot, name + " Caption", {0.5f, 0}, {80, 24});
  Label(captionBox, name + " Caption Text", caption, 15, TextAnchor::MiddleCenter, MenuKit::kCaption);
  return icon;
}

// Lays a line out from its right edge: a 30 wide icon, a gap of 8, then the number, which ends at
// -38. The amount is right-aligned, so longer numbers grow to the left, away from the icon.
Text* Currency(GameObject* parent, const std::string& name, const char* picture, float y) {
  GameObject* line = Element(parent, name, {1, 1}, {230, 36}, {0, y});
  auto* icon = Element(line, name + " Icon", {1, 0.5f}, {30, 30})->AddComponent<Image>();
  icon->sprite = AssetRegistry<Texture>::Find(picture);
  icon->raycastTarget = false;
  GameObject* text = Element(line, name + " Text Box", {1, 0.5f}, {190, 36}, {-38, 0});
  return Label(text, name + " Text", "0", 24, TextAnchor::MiddleRight, Color::White(), FontStyle::Bold);
}

// --- snapshot ------------------------------------------------------------------------------------

nlohmann::json TextOf(const Ref<Text>& t) { return t ? nlohmann::json(t->text) : nlohmann::json(nullptr); }

nlohmann::json SelectorJson(const UnlockableListButton* s) {
  // A missing selector is written as JSON null, so its key still appears in the snapshot.
  if (!s) return nullptr;
  const VR_ButtonDecorator* unlock = s->unlockButton.get();
  // The JSON library turns a braced list into an object when every entry is a pair starting with a
  // string. One entry of another shape would turn the whole result into an array. \"unlockShown\"
  // needs the button to be both active and interactable, so a freshly built selector reports false
  // although its button object exists.
  return {{"label", TextOf(s->label)},
          {"locked", s->isLocked},
          {"readyToUnlock", s->readyToUnlock},
          {"unlockShown", unlock && unlock->gameObject()->activeSelf() && unlock->myButton &&
                              unlock->myButton->interactable},
          {"cost", {{"coins", s->cost.coins}, {"medals", s->cost.medals}, {"header", s->cost.headerMessage},
                    {"requirement", s->cost.requirementMessage}, {"offer", s->cost.unlockMessage},
                    {"unlock", {{"type", ToString(s->cost.myUnlock.type)}, {"id", s->cost.myUnlock.id},
                                {"coinCost", s->cost.myUnlock.coinCost}}}}}};
}

void FillHangar(nlohmann::json& out) {
  const HangarMenu* h = FindObjectOfType<HangarMenu>();
  // Without a hangar menu the section is left as it was passed in, with no keys added.
  if (!h) return;
  const CanvasGroup* page = h->CG_Hangar.get();
  out["shown"] = page && page->gameObject()->activeSelf();
  out["setShown"] = h->hangarScene && h->hangarScene->activeSelf();
  out["lastPlaneIndex"] = h->lastPlaneIndex;
  // The plane's keys are written only when a plane is shown, so a reader must allow for their
  // absence. The saved and last choices are reported separately because they can differ.
  if (const PlaneConfig* p = h->ShownPlane()) {
    out["planeID"] = p->planeID;
    out["savedPaintJob"] = p->savedPaintJob;
    out["savedPaintColor"] = p->savedPaintColor;
    out["savedDecal"] = p->savedDecal;
    out["lastPaintJob"] = p->lastPaintJob;
    out["lastPaintColor"] = p->lastPaintColor;
    out["lastDecal"] = p->lastDecal;
  }
  out["ready"] = {{"plane", h->planeReady}, {"paintJob", h->paintJobReady}, {"paintColor", h->paintColorReady},
                  {"decal", h->decalReady}};
  out["selectors"] = {{"plane", SelectorJson(h->planeButton.get())},
                      {"paintJob", SelectorJson(h->paintJobButton.get())},
                      {"paintColor", SelectorJson(h->paintColorButton.get())},
                      {"decal", SelectorJson(h->decalButton.get())}};
  out["labels"] = {{"speed", TextOf(h->speed)},   {"agility", TextOf(h->agility)}, {"armor", TextOf(h->armor)},
                   {"health", TextOf(h->health)}, {"coins", TextOf(h->coinsText)}, {"medals", TextOf(h->medalsText)}};
  out["header"] = TextOf(h->headerText);
  out["continueShown"] = h->continueButton && h->continueButton->gameObject()->activeSelf();
  // \"stand\" appears only when the menu has a stand. Its model is null without a mesh, and the
  // tint, decal and paint keys are added only when there is a material. They are read from the
  // material itself, so they show what is on the model and not what the menu has selected.
  if (const HangarPlane* stand = h->hangarPlane.get()) {
    const MeshRenderer* model = stand->mf.get();
    out["stand"]["model"] = model && model->mesh ? nlohmann::json(model->mesh->name) : nlohmann::json(nullptr);
    if (const Material* m = stand->mat) {
      const Color tint = m->GetColor("_TintColor");
      out["stand"]["tint"] = {Snapshot::Num(tint.r), Snapshot::Num(tint.g), Snapshot::Num(tint.b)};
      const auto decal = m->GetTexture("_Decal");
      out["stand"]["decal"] = decal ? nlohmann::json(decal->name) : nlohmann::json(nullptr);
      const auto paint = m->GetTexture("_MainTex");
      out["stand"]["paint"] = paint ? nlohmann::json(paint->name) : nlohmann::json(nullptr);
    }
  }
}

nlohmann::json RewardJson(const Ref<RewardItem>& r) {
  const RewardItem* item = r.get();
  // A hidden line is reported as null, so old text left in it is not mistaken for a price on
  // offer.
  if (!item || !item->container || !item->container->activeSelf()) return nullptr;
  return TextOf(item->text);
}

void FillConfirm(nlohmann::json& out) {
  const ConfirmMenu* c = ConfirmMenu::cm_instance;
  // The dialog is reached through its static instance; while that is unset, the section gets no
  // keys.
  if (!c) return;
  out["shown"] = c->IsShown();
  out["header"] = TextOf(c->headerText);
  out["message"] = TextOf(c->descriptionText);
  out["coins"] = RewardJson(c->coinReward);
  out["medals"] = RewardJson(c->medalReward);
  const bool no = c->noButton && c->noButton->gameObject()->activeSelf();
  // Counts by the No button alone and takes Yes as present: 2 for a question, 1 for a plain
  // notice.
  out["buttons"] = no ? 2 : 1;
  // What the dialog would act on if confirmed. \"action\" tells only whether a callback is set,
  // since the callback itself cannot be written out.
  out["pending"] = {{"action", static_cast<bool>(c->currentConfirm)},
                    {"type", ToString(c->unlockItemType)},
                    {"id", c->unlockItem},
                    {"cost", c->unlockCost}};
}
}  // namespace

HangarMenu* BuildHangarPage(GameObject* canvasRoot, const HangarSet& set, const Sounds& sounds) {
  // The menu component sits on its own object beside the page, so deactivating CG_Hangar does not
  // deactivate the menu that controls it.
  auto* menu = GameObject::Create("Hangar Menu", &canvasRoot->transform())->AddComponent<HangarMenu>();
  menu->hangarScene = set.root;
  menu->hangarPlane = set.stand;

  GameObject* page = GameObject::Create("CG_Hangar", &canvasRoot->transform());
  RectTransform::Of(*page).Stretch();
  menu->CG_Hangar = page->AddComponent<CanvasGroup>();

  // Title band with the currency at its right end.
  GameObject* band = Element(page, "Title Band", {0.5f, 1}, {1280, 92});
  // Replaces the fixed width with a stretch across the canvas. The bottom inset of 628 leaves a
  // band 92 high on a canvas 720 high.
  RectTransform::Of(*band).Stretch(0, 628, 0, 0);
  band->AddComponent<Image>()->color = kBand;
  band->GetComponent<Image>()->raycastTarget = false;
  GameObject* header = Element(page, "Header", {0.5f, 1}, {640, 70}, {0, -12});
  menu->headerText = Label(header, "Header Text", "HANGAR", 44, TextAnchor::MiddleCenter, Color::White(), FontStyle::Bold);
  GameObject* purse = Element(page, "Currency", {1, 1}, {240, 80}, {-24, -8});
  menu->coinsText = Currency(purse, "Coins", "pause/coin", 0);
  menu->medalsText = Currency(purse, "Medals", "pause/medal", -40);

  // The selectors, on the left of the stand.
  GameObject* column = RimmedPanel(page, "Selectors", {0, 0.5f}, {kColumnWidth, kColumnHeight}, {20, 6}, MenuKit::kRim,
                                   MenuKit::kPanel);
  // Both arrays and the selectors run in the same order from top to bottom. The assignments after
  // the loop and the gamepad links rely on that order.
  const char* names[] = {"Plane", "Paint Job", "Paint Colour", "Decal"};
  const char* captions[] = {"PLANE", "PAINT JOB", "COLOUR", "DECAL"};
  UnlockableListButton* selectors[4];
  for (int i = 0; i < 4; ++i)
    selectors[i] = HangarSelector(column, names[i], captions[i], -12 - kSelectorPitch * static_cast<float>(i) - 2, sounds);
  menu->planeButton = selectors[0];
  menu->paintJobButton = selectors[1];
  menu->paintColorButton = selectors[2];
  menu->decalButton = selectors[3];

  // Ratings and weapons, on the right.
  GameObject* stats = RimmedPanel(page, "CG_Stats", {1, 0.5f}, {300, kColumnHeight}, {-20, 6}, MenuKit::kRim,
                                  MenuKit::kPanel);
  menu->CG_Stats = stats->AddComponent<CanvasGroup>();
  Label(Element(stats, "Ratings Title", {0.5f, 1}, {260, 40}, {0, -12}), "Ratings Title Text", "RATINGS", 20,
        TextAnchor::MiddleLeft, MenuKit::kCaption, FontStyle::Bold);
  menu->speed = Rating(stats, "Speed", "Speed", -56);
  menu->agility = Rating(stats, "Agility", "Agility", -94);
  menu->armor = Rating(stats, "Armour", "Armour", -132);
  menu->health = Rating(stats, "Health", "Health", -170);
  Label(Element(stats, "Weapons Title", {0.5f, 1}, {260, 40}, {0, -222}), "Weapons Title Text", "WEAPONS", 20,
        TextAnchor::MiddleLeft, MenuKit::kCaption, FontStyle::Bold);
  // The icons are filled in later; the captions are fixed here.
  menu->primaryWeapon = WeaponIcon(stats, "Primary", "Guns", -92, -270);
  menu->secondaryWeapon = WeaponIcon(stats, "Secondary", "Secondary", 0, -270);
  menu->skillWeapon = WeaponIcon(stats, "Skill", "Skill", 92, -270);

  // Leave and take off.
  menu->cancelButton = MenuKit::MenuButton(page, "Hangar Back", "Back", {0, 0}, sounds, 220);
  // The zero offset passed to MenuButton is a placeholder. This call pins the button to the bottom
  // left corner, and Take Off is pinned to the bottom right in the same way.
  RectTransform::Of(*menu->cancelButton->gameObject()).Place({0, 0}, {220, 56}, {20, 22});
  menu->continueButton = MenuKit::MenuButton(page, "Take Off", "Take Off", {0, 0}, sounds, 260);
  RectTransform::Of(*menu->continueButton->gameObject()).Place({1, 0}, {260, 56}, {-20, 22});
  menu->continueButton->myButtonImage->color = {0.14f, 0.42f, 0.26f, 1};

  // Gamepad links: each column of arrows up and down, the bottom row to the last selector.
  VR_ButtonDecorator* back = menu->cancelButton.get();
  VR_ButtonDecorator* go = menu->continueButton.get();
  // Left arrows form one ring through Back and right arrows another through Take Off. For the
  // plane selector (i = 0) up leads to the bottom row, and for the decal selector (i = 3) down
  // does.
  for (int i = 0; i < 4; ++i) {
    UnlockableListButton* s = selectors[i];
    UnlockableListButton* above = i > 0 ? selectors[i - 1] : nullptr;
    UnlockableListButton* below = i < 3 ? selectors[i + 1] : nullptr;
    s->leftArrowBtn->myNav.upButton = above ? above->leftArrowBtn.get() : back;
    s->rightArrowBtn->myNav.upButton = above ? above->rightArrowBtn.get() : go;
    s->leftArrowBtn->myNav.downButton = below ? below->leftArrowBtn.get() : back;
    s->rightArrowBtn->myNav.downButton = below ? below->rightArrowBtn.get() : go;
  }
  back->myNav.rightButton = go;
  go->myNav.leftButton = back;
  // The return half of both rings. Without these four links focus could enter the bottom row but
  // not leave it upwards or downwards.
  back->myNav.upButton = selectors[3]->leftArrowBtn;
  go->myNav.upButton = selectors[3]->rightArrowBtn;
  back->myNav.downButton = selectors[0]->leftArrowBtn;
  go->myNav.downButton = selectors[0]->rightArrowBtn;
  // From a hidden take-off button the way on is the back button.
  go->myNav.rightButton = back;
  back->myNav.leftButton = go;
  menu->initialButton = selectors[0]->rightArrowBtn;
  // Reads CG_Hangar, so it has to come after the page's group is assigned.
  menu->homeGroup = menu->CG_Hangar;
  return menu;
}

// Builds the dialog once with empty header and message texts, to be filled for each question. The
// hangar menu is stored as given.
ConfirmMenu* BuildConfirmDialog(GameObject* canvasRoot, HangarMenu* hangar, const Sounds& sounds) {
  auto* dialog = GameObject::Create("Confirm Menu", &canvasRoot->transform())->AddComponent<ConfirmMenu>();
  dialog->hangarMenu = hangar;

  GameObject* panel = GameObject::Create("CG_Confirm", &canvasRoot->transform());
  RectTransform::Of(*panel).Stretch();
  auto* group = panel->AddComponent<CanvasGroup>();
  dialog->homeGroup = group;
  // The page behind dims and takes no pointer while the dialog is up.
  panel->AddComponent<Image>()->color = {0, 0, 0, 0.5f};

  GameObject* box = RimmedPanel(panel, "Dialog", {0.5f, 0.5f}, {580, 340}, {0, 0}, MenuKit::kRim, MenuKit::kPanel);
  dialog->headerText = Label(Element(box, "Header", {0.5f, 1}, {540, 56}, {0, -16}), "Header Text", "", 34,
                             TextAnchor::MiddleCenter, Color::White(), FontStyle::Bold);
  GameObject* message = Element(box, "Message", {0.5f, 1}, {520, 80}, {0, -76});
  dialog->descriptionText = Label(message, "Message Text", "", 24, TextAnchor::MiddleCenter, MenuKit::kCaption);
  // Messages vary in length, so they wrap within the 520 wide box.
  dialog->descriptionText->wrap = true;
  GameObject* amounts = Element(box, "Amounts", {0.5f, 0.5f}, {520, 56}, {0, -20});
  dialog->coinReward = MenuKit::Reward(amounts, "Coin Line", "pause/coin", 0);
  dialog->medalReward = MenuKit::Reward(amounts, "Medal Line", "pause/medal", 0);
  // A price is in coins or in medals, never both: each line sits in the middle.
  RectTransform::Of(*dialog->coinReward->gameObject()).Place({0.5f, 0.5f}, {300, 52}, {50, 0});
  // Both lines now occupy exactly the same rect, replacing the position Reward gave them. Showing
  // both together would draw one over the other.
  RectTransform::Of(*dialog->medalReward->gameObject()).Place({0.5f, 0.5f}, {300, 52}, {50, 0});
  dialog->yesButton = MenuKit::MenuButton(box, "Yes", "Yes", {-120, -122}, sounds, 200);
  dialog->noButton = MenuKit::MenuButton(box, "No", "No", {120, -122}, sounds, 200);
  // Relies on the button's text child being called \"Yes Label\". The chain has no null check, so
  // renaming the button means changing this string as well.
  dialog->yesLabel = dialog->yesButton->gameObject()->transform().Find("Yes Label")->gameObject()->GetComponent<Text>();
  dialog->yesButton->myNav.rightButton = dialog->noButton;
  dialog->noButton->myNav.leftButton = dialog->yesButton;
  // Focus starts on Yes, which is there for questions and notices alike, while No may be hidden.
  dialog->initialButton = dialog->yesButton;
  return dialog;
}

// Adds both sections by name. Each function runs when a snapshot is taken and reads the live
// objects at that moment.
void RegisterHangarPage() {
  Snapshot::AddSection("hangar", FillHangar);
  Snapshot::AddSection("confirm", FillConfirm);
}
