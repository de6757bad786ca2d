/*
 * Lays out and walks canvases. Enabled canvases register in one shared list, from which
 * RootCanvases picks the outermost and sorts them. Walk starts at the root placement and goes down
 * the hierarchy, handing a visitor each object with its placement, inherited group state and
 * drawing index. CanvasToOutput maps the resulting canvas units to pixels or world units.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/ui/CanvasGroup.h"
#include "platform/window/Screen.h"

namespace {
std::vector<Canvas*>& Enabled() {
  static std::vector<Canvas*> list = [] {
    std::vector<Canvas*> v;
    v.reserve(64);
    return v;
  }();
  return list;
}

// Passed by value down the walk, so a group affects its own subtree and not its siblings.
struct Inherited {
  float alpha;
  bool interactable;
  bool blocksRaycasts;
};

// Visits parents before children and siblings in order. The depth counter is shared by reference
// across the recursion, which makes it a running drawing index.
void WalkObject(GameObject* go, const Canvas* canvas, const UiPlacement& placement, Inherited state, int& depth,
                CanvasVisitor& visitor) {
  if (auto* group = go->GetComponentOfFamily<CanvasGroup>(ComponentFamily::CanvasGroup); group && group->isActiveAndEnabled()) {
    // The reset comes before the group's own values: alpha 0.5 under a parent of 0.5 gives 0.25,
    // but 0.5 when the parents are ignored.
    if (group->ignoreParentGroups) state = {1.0f, true, true};
    state.alpha *= group->alpha;
    state.interactable = state.interactable && group->interactable;
    state.blocksRaycasts = state.blocksRaycasts && group->blocksRaycasts;
  }
  const UiElement element{go, canvas, placement, state.alpha, state.interactable, state.blocksRaycasts, depth++};
  if (!visitor.Visit(element)) return;
  const auto& children = go->transform().children();
  for (size_t i = 0; i < children.size(); ++i) {
    GameObject* child = children[i]->gameObject();
    if (!child->activeSelf() || child->IsDestroyed()) continue;
    // A child without a RectTransform passes its parent's placement on unchanged.
    const RectTransform* rt = child->GetComponentOfFamily<RectTransform>(ComponentFamily::RectTransform);
    WalkObject(child, canvas, rt ? rt->PlaceIn(placement) : placement, state, depth, visitor);
  }
}
}  // namespace

void Canvas::Awake() { RectTransform::Of(*gameObject()); }

void Canvas::OnEnable() { Enabled().push_back(this); }

void Canvas::OnDisable() {
  auto& list = Enabled();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

// With a 1280x720 reference, a 2560x720 screen gives 2 when matching width, 1 when matching height
// and about 1.41 halfway. Unusable sizes fall back to 1, which also keeps CanvasSize from dividing
// by zero.
float Canvas::ScaleFactor() const {
  if (scaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1.0f;
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || Screen::width <= 0 || Screen::height <= 0)
    return 1.0f;
  // Blending the logarithms keeps the scale symmetric: a view twice as wide and half as
  // high as the reference stays at 1 with an even match.
  const float logWidth = std::log2(static_cast<float>(Screen::width) / referenceResolution.x);
  const float logHeight = std::log2(static_cast<float>(Screen::height) / referenceResolution.y);
  return std::exp2(Mathf::Lerp(logWidth, logHeight, matchWidthOrHeight));
}

// A 1920x1080 screen at scale 1.5 is 1280x720 canvas units.
Vector2 Canvas::CanvasSize() const {
  if (renderMode == RenderMode::WorldSpace) {
    const auto* rt = GetComponent<RectTransform>();
    return rt ? rt->sizeDelta : Vector2{0, 0};
  }
  return Vector2(static_cast<float>(Screen::width), static_cast<float>(Screen::height)) / ScaleFactor();
}

Matrix4 Canvas::CanvasToOutput() const {
  if (renderMode == RenderMode::WorldSpace)
    return glm::scale(transform().localToWorldMatrix(), Vector3(worldUnitsPerPixel));
  const float s = ScaleFactor();
  return glm::scale(Matrix4(1.0f), Vector3(s, s, 1));
}

// The third column is the translation: pivot (0.5, 0.5) on 1280x720 puts the origin at (640, 360).
UiPlacement Canvas::RootPlacement() const {
  UiPlacement p;
  p.size = CanvasSize();
  if (const auto* rt = GetComponent<RectTransform>()) p.pivot = rt->pivot;
  // Screen canvas space starts at the bottom left of the view; a world canvas's space is
  // centred on its object at the pivot.
  if (renderMode == RenderMode::ScreenSpace) p.toCanvas[2] = Vector3(p.pivot * p.size, 1);
  return p;
}

bool Canvas::isRootCanvas() const {
  for (const Transform* t = transform().parent(); t; t = t->parent())
    if (t->gameObject()->GetComponent<Canvas>()) return false;
  return true;
}

void Canvas::Walk(CanvasVisitor& visitor) const {
  int depth = 0;
  WalkObject(gameObject(), this, RootPlacement(), {1.0f, true, true}, depth, visitor);
}

// Canvases with equal sortingOrder stay in the order they were enabled, since only a strictly
// greater neighbour is swapped.
void Canvas::RootCanvases(std::vector<Canvas*>& out) {
  out.clear();
  for (Canvas* c : Enabled())
    if (c->isRootCanvas()) out.push_back(c);
  // Insertion sort: stable, and unlike std::stable_sort it needs no buffer every frame.
  for (size_t i = 1; i < out.size(); ++i)
    for (size_t j = i; j > 0 && out[j - 1]->sortingOrder > out[j]->sortingOrder; --j) std::swap(out[j - 1], out[j]);
}
