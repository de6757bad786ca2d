/*
 * Builds a canvas with two panels from nested rect elements and draws its picture pixel by pixel.
 * Element and Label make the parts, and BuildSandboxUi places them by anchor, size and offset.
 * Clicks travel from the Button's onClick to SandboxClickCounter, which raises its count and
 * rewrites the label; a snapshot section reads that same count.
 */
#include "content/devscenes/SandboxUi.h"

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/Snapshot.h"
#include "platform/render/Texture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/StandaloneInputModule.h"
#include "platform/ui/Text.h"
#include "ui/VRDeviceDebug.h"

void SandboxClickCounter::Awake() {
  // The button has to be on the object before this component wakes, so BuildSandboxUi adds it
  // first. Without one, nothing is subscribed.
  button_ = GetComponent<Button>();
  // The second argument is the key that OnDestroy unsubscribes with. The lambda captures this, so
  // the subscription must not outlive the component.
  if (Button* b = button_.get()) b->onClick.Subscribe([this] { Count(); }, this);
}

void SandboxClickCounter::OnDestroy() {
  // The button may be gone first, so the reference is checked again here.
  if (Button* b = button_.get()) b->onClick.Unsubscribe(this);
}

void SandboxClickCounter::Count() {
  ++clicks;
  // The label is read at click time because it is assigned only after the component is added.
  // Clicks are counted even without one.
  if (Text* t = label.get()) t->text = "Clicks: " + std::to_string(clicks);
}

namespace {
// A small landscape: sky fading to a warm horizon over green hills, with a sun.
std::shared_ptr<Texture> MakeLandscape() {
  constexpr int w = 128, h = 80;
  std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const float fx = static_cast<float>(x) / (w - 1), fy = static_cast<float>(y) / (h - 1);
      // Ranges from 0.15 to 0.41, so the division by hill below never meets zero.
      const float hill = 0.28f + 0.08f * std::sin(fx * 9.0f) + 0.05f * std::sin(fx * 23.0f + 1.0f);
      // Scaling dy by h / w makes the sun round in pixels, not stretched by the 128 by 80 shape.
      // The limit 0.006 gives a radius of about 0.077 of the width, roughly 10 pixels.
      const float dx = fx - 0.72f, dy = (fy - 0.62f) * h / w;
      Color c = Color::Lerp({1.0f, 0.72f, 0.42f}, {0.25f, 0.5f, 0.9f}, (fy - 0.3f) / 0.7f);
      if (dx * dx + dy * dy < 0.006f) c = {1.0f, 0.95f, 0.7f};
      // Tested last, so ground replaces sky. Row 0 is treated as the bottom of the picture.
      if (fy < hill) c = Color::Lerp({0.12f, 0.35f, 0.15f}, {0.3f, 0.6f, 0.25f}, fy / hill);
      uint8_t* p = &px[(static_cast<size_t>(y) * w + static_cast<size_t>(x)) * 4];
      p[0] = static_cast<uint8_t>(c.r * 255);
      p[1] = static_cast<uint8_t>(c.g * 255);
      p[2] = static_cast<uint8_t>(c.b * 255);
      p[3] = 255;
    }
  auto t = Texture::Create(w, h, std::move(px));
  t->name = "sandbox landscape";
  return t;
}

GameObject* Element(const std::string& name, GameObject* parent) {
  GameObject* go = GameObject::Create(name, &parent->transform());
  RectTransform::Of(*go);
  return go;
}

// Puts the text on a child of its own, stretched over the parent, so the parent can carry an
// Image. The component is returned so that callers can set colour or change the centred alignment.
Text* Label(GameObject* parent, const std::string& name, const std::string& s, int size, FontStyle style) {
  GameObject* go = Element(name, parent);
  RectTransform::Of(*go).Stretch();
  auto* t = go->AddComponent<Text>();
  t->text = s;
  t->fontSize = size;
  t->fontStyle = style;
  t->alignment = TextAnchor::MiddleCenter;
  return t;
}
}  // namespace

void BuildSandboxUi() {
  // An event system already in the scene is reused, so a second one never competes for input.
  if (!FindObjectOfType<EventSystem>()) {
    GameObject* events = GameObject::Create("EventSystem");
    events->AddComponent<EventSystem>();
    events->AddComponent<StandaloneInputModule>();
  }

  GameObject* root = GameObject::Create("Sandbox UI");
  auto* canvas = root->AddComponent<Canvas>();
  canvas->referenceResolution = {1280, 720};
  canvas->matchWidthOrHeight = 0.5f;

  GameObject* panel = Element("CG_Sandbox", root);
  RectTransform::Of(*panel).Place({0, 1}, {340, 330}, {24, -24});
  panel->AddComponent<CanvasGroup>();
  panel->AddComponent<Image>()->color = {0.08f, 0.1f, 0.16f, 0.85f};

  GameObject* title = Element("Title", panel);
  RectTransform::Of(*title).Place({0.5f, 1}, {300, 56}, {0, -12});
  Label(title, "Text", "Sandbox", 40, FontStyle::Bold)->color = {1, 1, 1, 1};

  GameObject* picture = Element("Picture", panel);
  // The panel stacks from the top: the title fills 12 to 68, the picture 76 to 236, and the
  // button, placed from the bottom edge, 258 to 310.
  RectTransform::Of(*picture).Place({0.5f, 1}, {300, 160}, {0, -76});
  auto* image = picture->AddComponent<Image>();
  image->sprite = MakeLandscape();
  // The picture is 1.6 to 1, so it fits the 300 by 160 area at 256 by 160.
  image->preserveAspect = true;

  GameObject* buttonObject = Element("Button", panel);
  RectTransform::Of(*buttonObject).Place({0.5f, 0}, {220, 52}, {0, 20});
  buttonObject->AddComponent<Image>()->color = {0.85f, 0.88f, 0.95f, 1};
  auto* button = buttonObject->AddComponent<Button>();
  button->colors.highlightedColor = {1.0f, 0.8f, 0.35f, 1};
  button->colors.pressedColor = {0.9f, 0.55f, 0.2f, 1};
  Text* label = Label(buttonObject, "Label", "Clicks: 0", 24, FontStyle::Normal);
  label->color = {0.1f, 0.12f, 0.2f, 1};
  buttonObject->AddComponent<SandboxClickCounter>()->label = label;

  // The headset check light: white when the VR runtime reports a headset, red otherwise.
  GameObject* headset = Element("CG_Headset", root);
  // The panel above ends at 24 + 330 = 354, so -364 leaves a gap of 10.
  RectTransform::Of(*headset).Place({0, 1}, {340, 44}, {24, -364});
  headset->AddComponent<Image>()->color = {0.08f, 0.1f, 0.16f, 0.85f};
  GameObject* caption = Element("Headset Caption", headset);
  RectTransform::Of(*caption).Place({0, 0.5f}, {200, 44}, {16, 0});
  Text* captionText = Label(caption, "Text", "Headset", 22, FontStyle::Normal);
  captionText->alignment = TextAnchor::MiddleLeft;
  captionText->color = {1, 1, 1, 1};
  GameObject* light = Element("Headset Light", headset);
  RectTransform::Of(*light).Place({1, 0.5f}, {24, 24}, {-22, 0});
  light->AddComponent<Image>();
  light->AddComponent<VRDeviceDebug>();

  Snapshot::AddSection("sandbox_ui", [](nlohmann::json& out) {
    // Holds a single number: with several counters the last one visited would win, and with none
    // the key is absent.
    for (SandboxClickCounter* c : FindObjectsOfType<SandboxClickCounter>()) out["clicks"] = c->clicks;
  });
}
