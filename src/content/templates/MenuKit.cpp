/*
 * Builds the parts that menu pages are put together from: rimmed pages, buttons, switches,
 * selectors, text blocks and reward lines, along with the small pictures they use. Most controls
 * go through DecoratedButton, which joins plate, label, gaze bar and decorator into one object;
 * Switch and the selectors then adjust or combine its results. The builders keep no state of their
 * own and hand back pointers to components in the hierarchy they have just made. RegisterPictures
 * has to run before a switch or selector is built, since these look their pictures up by id while
 * building.
 */
#include "content/templates/MenuKit.h"

#include <cmath>

#include "content/pictures/Canvas2D.h"
#include "content/templates/UiKit.h"
#include "input/ToggleSpriteButton.h"
#include "input/VRInteractiveItem.h"
#include "platform/core/AssetRegistry.h"
#include "platform/render/Material.h"
#include "platform/render/Texture.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/ListButton.h"
#include "ui/RewardItem.h"
#include "ui/UnlockableListButton.h"

namespace MenuKit {
namespace {
using Visual = VR_ButtonDecorator::SEVisual;

// --- pictures --------------------------------------------------------------------------------
void Disc(Canvas2D& c, float cx, float cy, float r, const Color& col) {
  // Forty points, 9 degrees apart. The loop stops short of the full turn because the polygon
  // closes itself and a last point would repeat the first.
  std::vector<Vector2> pts;
  for (int i = 0; i < 40; ++i) {
    const float a = Mathf::PI * 2 * static_cast<float>(i) / 40;
    pts.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
  }
  c.Polygon(pts, col);
}

// Callers pass the same id that RegisterPictures registers the picture under, so a texture can be
// traced back to its entry. Change both together.
std::shared_ptr<Texture> Named(const Canvas2D& c, const char* name) {
  auto t = c.ToTexture();
  t->name = name;
  return t;
}

std::shared_ptr<Texture> SwitchPicture(bool on) {
  Canvas2D c(64, 32);
  const Color track = on ? Color{0.2f, 0.75f, 0.4f, 1} : Color{0.32f, 0.34f, 0.4f, 1};
  Disc(c, 0.25f, 0.5f, 0.22f, track);
  Disc(c, 0.75f, 0.5f, 0.22f, track);
  c.Rect({0.25f, 0.06f}, {0.75f, 0.94f}, track);
  // The state shows twice, in the colour of the track and in the side the knob is on: 0.75 for on,
  // 0.25 for off.
  Disc(c, on ? 0.75f : 0.25f, 0.5f, 0.17f, on ? Color::White() : Color{0.75f, 0.77f, 0.82f, 1});
  return Named(c, on ? "pause/switch_on" : "pause/switch_off");
}

std::shared_ptr<Texture> CoinPicture() {
  Canvas2D c(64, 64);
  c.Circle({0.5f, 0.5f}, 0.47f, {0.75f, 0.52f, 0.08f, 1});
  c.Circle({0.5f, 0.5f}, 0.38f, {1.0f, 0.8f, 0.2f, 1});
  c.Rect({0.44f, 0.26f}, {0.56f, 0.74f}, {0.75f, 0.52f, 0.08f, 1});
  return Named(c, "pause/coin");
}

std::shared_ptr<Texture> MedalPicture() {
  Canvas2D c(64, 64);
  // Both ribbons run down to the same short edge at 0.6. The disc is drawn after them and reaches
  // up to 0.36 + 0.3 = 0.66, so it hides where they meet.
  c.Polygon({{0.3f, 0.98f}, {0.45f, 0.98f}, {0.56f, 0.6f}, {0.44f, 0.6f}}, {0.85f, 0.2f, 0.2f, 1});
  c.Polygon({{0.55f, 0.98f}, {0.7f, 0.98f}, {0.56f, 0.6f}, {0.44f, 0.6f}}, {0.2f, 0.35f, 0.85f, 1});
  c.Circle({0.5f, 0.36f}, 0.3f, {0.72f, 0.74f, 0.8f, 1});
  c.Star({0.5f, 0.36f}, 0.22f, 0.1f, 5, 90, {1.0f, 0.85f, 0.3f, 1});
  return Named(c, "pause/medal");
}

std::shared_ptr<Texture> ArrowPicture(bool right) {
  Canvas2D c(64, 64);
  // The left arrow is the right one mirrored about the middle: 1 - 0.74 = 0.26 and 1 - 0.34 =
  // 0.66.
  const float tip = right ? 0.74f : 0.26f, back = right ? 0.34f : 0.66f;
  c.Polygon({{back, 0.2f}, {tip, 0.5f}, {back, 0.8f}}, Color::White());
  return Named(c, right ? "menu/arrow_right" : "menu/arrow_left");
}

std::shared_ptr<Texture> LockPicture() {
  Canvas2D c(64, 64);
  const Color metal{1.0f, 0.85f, 0.3f, 1};
  c.Ring({0.5f, 0.6f}, 0.13f, 0.21f, metal);
  // Drawn over the ring, whose lower part it hides up to 0.56, so that what remains above looks
  // like a shackle.
  c.Rect({0.22f, 0.12f}, {0.78f, 0.56f}, metal);
  c.Circle({0.5f, 0.36f}, 0.07f, {0.17f, 0.22f, 0.33f, 1});
  return Named(c, "menu/lock");
}

// --- buttons ---------------------------------------------------------------------------------
template <class T>
T* DecoratedButton(GameObject* page, const std::string& name, const std::string& text, Vector2 offset,
                   const Sounds& sounds, Vector2 size) {
  GameObject* go = Element(page, name, {0.5f, 0.5f}, size, offset);
  auto* plate = go->AddComponent<Image>();
  plate->color = kButton;
  auto* button = go->AddComponent<::Button>();
  button->transition = Transition::None;
  // Without text there is no label object at all. IconButton relies on this, while Switch needs a
  // text because it looks the label up afterwards.
  if (!text.empty()) Label(go, name + " Label", text, 24, TextAnchor::MiddleCenter);
  GameObject* barObject = Element(go, name + " Gaze Bar", {0.5f, 0}, {size.x - 8, 5}, {0, 3});
  auto* bar = barObject->AddComponent<Image>();
  bar->color = kGaze;
  bar->material = Material::Create("Contrail/UIProgress", "Gaze Bar");  // the button fills it
  bar->raycastTarget = false;
  go->AddComponent<VRInteractiveItem>();
  // `T` has to offer the fields of VR_ButtonDecorator. Hover and disable tint the plate, while
  // click changes the scale and so can be seen on top of either tint.
  auto* deco = go->AddComponent<T>();
  deco->myButtonImage = plate;
  deco->selectionBar = bar;
  deco->selectTime = 1.5f;
  deco->hover = {Visual::ImageColor, 0, 0.12f, kButtonHover};
  deco->click = {Visual::Scale, -0.06f, 0.15f};
  deco->disable = {Visual::ImageColor, 0, 0.2f, kDisabled};
  deco->soundConfig = sounds;
  return deco;
}

// A square button showing a picture.
VR_ButtonDecorator* IconButton(GameObject* parent, const std::string& name, const char* picture, Vector2 offset,
                               const Sounds& sounds) {
  VR_ButtonDecorator* b = DecoratedButton<VR_ButtonDecorator>(parent, name, "", offset, sounds, {52, 52});
  // Raised by 2 units to clear the gaze bar: in the 52 unit button the icon starts 11 above the
  // bottom edge, and the bar covers 3 to 8.
  auto* icon = Element(b->gameObject(), name + " Icon", {0.5f, 0.5f}, {34, 34}, {0, 2})->AddComponent<Image>();
  icon->sprite = AssetRegistry<Texture>::Find(picture);
  icon->raycastTarget = false;
  return b;
}

template <class T>
T* BuildSelector(GameObject* page, const std::string& name, const std::string& caption, Vector2 offset,
                 const Sounds& sounds, bool withPicture) {
  GameObject* row = Element(page, name, {0.5f, 0.5f}, {600, 56}, offset);
  GameObject* captionBox = Element(row, name + " Caption", {0, 0.5f}, {180, 56});
  Label(captionBox, name + " Caption Text", caption, 22, TextAnchor::MiddleLeft, kCaption);
  auto* list = row->AddComponent<T>();
  list->buttonSounds = sounds;
  list->defaultColor = Color::White();
  list->lockedColor = kLocked;
  list->setColor = kFlash;
  // The arrows stand at -90 and 186, and the value box at 48, halfway between them. The box spans
  // -57 to 153 and the arrows end at -64 and begin at 160, so 7 units remain on either side.
  VR_ButtonDecorator* left = IconButton(row, name + " Left", "menu/arrow_left", {-90, 0}, sounds);
  VR_ButtonDecorator* right = IconButton(row, name + " Right", "menu/arrow_right", {186, 0}, sounds);
  // Links just the two arrows to each other. Moving up or down to other rows is left to whoever
  // builds the page.
  left->myNav.rightButton = right;
  right->myNav.leftButton = left;
  list->leftArrowBtn = left;
  list->rightArrowBtn = right;
  GameObject* middle = Element(row, name + " Value", {0.5f, 0.5f}, {210, 52}, {48, 0});
  middle->AddComponent<Image>()->color = {0, 0, 0, 0.35f};
  middle->GetComponent<Image>()->raycastTarget = false;
  if (withPicture) {
    auto* picture = Element(middle, name + " Picture", {0, 0.5f}, {44, 44}, {6, 0})->AddComponent<Image>();
    picture->raycastTarget = false;
    list->image = picture;
    // The label gets a narrower box, shifted right: the picture ends 50 units into the 210 unit
    // box and the text starts at 54. Without a picture the label has the whole box, and
    // `list->image` is not set here.
    GameObject* text = Element(middle, name + " Label Box", {0.5f, 0.5f}, {150, 52}, {24, 0});
    list->label = Label(text, name + " Label", "", 22, TextAnchor::MiddleCenter, Color::White(), FontStyle::Bold);
  } else {
    list->label = Label(middle, name + " Label", "", 26, TextAnchor::MiddleCenter, Color::White(), FontStyle::Bold);
  }
  return list;
}
}  // namespace

void RegisterPictures() {
  AssetRegistry<Texture>::RegisterFactory("pause/switch_on", [] { return SwitchPicture(true); });
  AssetRegistry<Texture>::RegisterFactory("pause/switch_off", [] { return SwitchPicture(false); });
  AssetRegistry<Texture>::RegisterFactory("pause/coin", CoinPicture);
  AssetRegistry<Texture>::RegisterFactory("pause/medal", MedalPicture);
  AssetRegistry<Texture>::RegisterFactory("menu/arrow_left", [] { return ArrowPicture(false); });
  AssetRegistry<Texture>::RegisterFactory("menu/arrow_right", [] { return ArrowPicture(true); });
  AssetRegistry<Texture>::RegisterFactory("menu/lock", LockPicture);
}

// Returns the group, so a page can be shown or hidden as a whole; its `gameObject()` is the parent
// to pass to the other builders.
CanvasGroup* Page(GameObject* root, const std::string& name, const std::string& title, Vector2 size, Vector2 offset) {
  GameObject* page = RimmedPanel(root, name, {0.5f, 0.5f}, size, offset, kRim, kPanel);
  auto* group = page->AddComponent<CanvasGroup>();
  GameObject* heading = Element(page, "Title", {0.5f, 1}, {size.x - 40, 56}, {0, -14});
  Label(heading, "Title Text", title, 34, TextAnchor::MiddleCenter, Color::White(), FontStyle::Bold);
  return group;
}

// Row 0 is at `top`, and each further row lies one pitch lower, since y grows upwards.
Vector2 Row(int i, float top) { return {0, top - static_cast<float>(i) * kRowPitch}; }

VR_ButtonDecorator* MenuButton(GameObject* page, const std::string& name, const std::string& text, Vector2 offset,
                               const Sounds& sounds, float width) {
  return DecoratedButton<VR_ButtonDecorator>(page, name, text, offset, sounds, {width, 52});
}

ToggleSpriteButton* Switch(GameObject* page, const std::string& name, const std::string& text, Vector2 offset,
                           const Sounds& sounds) {
  auto* toggle = DecoratedButton<ToggleSpriteButton>(page, name, text, offset, sounds, {360, 52});
  // Finds the label by the name DecoratedButton gave it, so the two spellings must stay the same,
  // and `text` must not be empty or there is no label to find.
  GameObject* label = toggle->gameObject()->transform().Find(name + " Label")->gameObject();
  // The 90 units kept free on the right hold the switch, 64 wide and 16 in from the edge, plus a
  // gap of 10.
  RectTransform::Of(*label).Stretch(24, 0, 90, 0);
  label->GetComponent<Text>()->alignment = TextAnchor::MiddleLeft;
  GameObject* track = Element(toggle->gameObject(), name + " Switch", {1, 0.5f}, {64, 32}, {-16, 0});
  auto* picture = track->AddComponent<Image>();
  picture->sprite = AssetRegistry<Texture>::Find("pause/switch_on");
  picture->raycastTarget = false;
  // From here on the decorator works on the switch picture instead of the plate. The tints set by
  // DecoratedButton would now colour that picture, so hover becomes a change of scale and the
  // disabled look is cleared.
  toggle->myButtonImage = picture;
  toggle->onSprite = picture->sprite;
  toggle->offSprite = AssetRegistry<Texture>::Find("pause/switch_off");
  toggle->hover = {Visual::Scale, 0.04f, 0.12f};
  toggle->disable = {};
  return toggle;
}

// Closes the column into a ring: with three buttons, down from 2 goes to 0 and up from 0 goes to
// (0 + 3 - 1) % 3 = 2. Adding `n` first keeps the unsigned index from wrapping below zero. An
// empty column does nothing, a single button links to itself, and entries must not be null. Left
// and right links are untouched.
void LinkColumn(const std::vector<VR_ButtonDecorator*>& column) {
  const size_t n = column.size();
  for (size_t i = 0; i < n; ++i) {
    column[i]->myNav.downButton = column[(i + 1) % n];
    column[i]->myNav.upButton = column[(i + n - 1) % n];
  }
}

CanvasGroup* Binding(GameObject* page, const std::string& name, const std::vector<std::string>& lines, bool shown,
                     Vector2 offset, Vector2 size) {
  GameObject* go = Element(page, name, {0.5f, 0.5f}, size, offset);
  auto* group = go->AddComponent<CanvasGroup>();
  // A hidden block stays active and is just transparent, so the caller can swap blocks by changing
  // alpha. It never takes input, shown or not.
  group->alpha = shown ? 1.0f : 0.0f;
  group->interactable = false;
  group->blocksRaycasts = false;
  for (size_t i = 0; i < lines.size(); ++i) {
    // Lines run down from the top edge, 29 units apart and 28 high, so five need 4 x 29 + 28 =
    // 144. The height in `size` is not checked against this.
    GameObject* row = Element(go, name + " Line", {0.5f, 1}, {size.x, 28}, {0, -static_cast<float>(i) * 29});
    Label(row, name + " Line Text", lines[i], 20, TextAnchor::MiddleLeft, kCaption);
  }
  return group;
}

RewardItem* Reward(GameObject* parent, const std::string& name, const char* picture, float y) {
  GameObject* line = Element(parent, name, {0.5f, 0.5f}, {300, 52}, {0, y});
  GameObject* icon = Element(line, name + " Icon", {0, 0.5f}, {46, 46}, {10, 0});
  auto* image = icon->AddComponent<Image>();
  image->sprite = AssetRegistry<Texture>::Find(picture);
  image->raycastTarget = false;
  GameObject* value = Element(line, name + " Value", {0, 0.5f}, {230, 52}, {70, 0});
  auto* item = line->AddComponent<RewardItem>();
  // The container is the line itself, so hiding it takes icon and value away together.
  item->container = line;
  item->text = Label(value, name + " Text", "0", 32, TextAnchor::MiddleLeft, Color::White(), FontStyle::Bold);
  return item;
}

ListButton* Selector(GameObject* page, const std::string& name, const std::string& caption, Vector2 offset,
                     const Sounds& sounds, bool withPicture) {
  return BuildSelector<ListButton>(page, name, caption, offset, sounds, withPicture);
}

UnlockableListButton* UnlockableSelector(GameObject* page, const std::string& name, const std::string& caption,
                                         Vector2 offset, const Sounds& sounds, bool withPicture) {
  auto* list = BuildSelector<UnlockableListButton>(page, name, caption, offset, sounds, withPicture);
  // Placed beyond the right arrow, which ends at 212, and spans 222 to 274, inside the row's
  // half-width of 300. It is not linked to the arrows here.
  VR_ButtonDecorator* unlock = IconButton(list->gameObject(), name + " Unlock", "menu/lock", {248, 0}, sounds);
  unlock->GetComponent<::Button>()->interactable = false;  // offered only for a locked item
  list->unlockButton = unlock;
  return list;
}
}  // namespace MenuKit
