#include "ui/FpsCounter.h"

#include <cstdio>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace {
constexpr float kWindowSeconds = 0.5f;
constexpr int kSortingOrder = 30000;  // over every page and HUD
FpsCounter* g_counter = nullptr;
}  // namespace

FpsCounter* FpsCounter::instance() { return g_counter; }

void FpsCounter::SetShown(bool shown) {
  if (!g_counter) {
    if (!shown) return;
    GameObject* root = GameObject::Create("FPS Counter");
    DontDestroyOnLoad(root);
    auto* canvas = root->AddComponent<Canvas>();
    canvas->sortingOrder = kSortingOrder;
    GameObject* box = GameObject::Create("FPS Label", &root->transform());
    // Top left: the only corner no page or HUD uses (coins sit top right in the menus and
    // the hangar, the radar in battle, the health bottom left).
    RectTransform::Of(*box).Place({0, 1}, {160, 30}, {88, -22});
    auto* text = box->AddComponent<Text>();
    text->fontSize = 20;
    text->alignment = TextAnchor::MiddleLeft;
    text->wrap = false;
    text->color = {1.0f, 1.0f, 0.6f, 0.9f};
    text->raycastTarget = false;
    g_counter = root->AddComponent<FpsCounter>();
    g_counter->label_ = text;
  }
  g_counter->gameObject()->SetActive(shown);
}

void FpsCounter::OnEnable() {
  frames_ = 0;
  windowSeconds_ = 0;  // time spent hidden is no frame
}

// Counted on the frames' own durations, which the host measures on the wall clock in a
// window: an off-screen run steps faster than real time, and there the wall clock would
// see many frames but never half a second, and never write a figure.
void FpsCounter::Update() {
  ++frames_;
  windowSeconds_ += Time::unscaledDeltaTime;
  if (windowSeconds_ < kWindowSeconds) return;
  const int fps = static_cast<int>(static_cast<float>(frames_) / windowSeconds_ + 0.5f);
  frames_ = 0;
  windowSeconds_ = 0;
  if (fps == shownFps_ || !label_) return;
  shownFps_ = fps;
  std::snprintf(buffer_, sizeof buffer_, "%d fps", fps);
  label_->text = buffer_;
}

void FpsCounter::OnDestroy() {
  if (g_counter == this) g_counter = nullptr;
}
