/*
 * Computes where a UI element lies by climbing its parents to the root canvas and composing one
 * placement per level on the way back down. Resolve does the climbing and PlaceIn the single step;
 * the rectangle and corner queries start from Resolve. No result is cached here, so each query
 * walks the ancestors again and sees changed anchors at once.
 */
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Canvas.h"

RectTransform& RectTransform::Of(GameObject& go) {
  if (auto* rt = go.GetComponent<RectTransform>()) return *rt;
  return *go.AddComponent<RectTransform>();
}

void RectTransform::Stretch(float left, float bottom, float right, float top) {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  // With the pivot in the middle the offset is half the difference of opposite margins.
  pivot = {0.5f, 0.5f};
  // The anchor box is the whole parent, so margins shrink it: in a parent 200 wide, left 10 and
  // right 30 give width 160 and offset -10, which spans 10 to 170.
  sizeDelta = {-(left + right), -(bottom + top)};
  anchoredPosition = {(left - right) * 0.5f, (bottom - top) * 0.5f};
}

void RectTransform::Place(const Vector2& anchor, const Vector2& size, const Vector2& offset) {
  // Equal anchors make an empty anchor box, so the size is exactly sizeDelta.
  anchorMin = anchorMax = pivot = anchor;
  sizeDelta = size;
  anchoredPosition = offset;
}

UiPlacement RectTransform::PlaceIn(const UiPlacement& parent) const {
  const Vector2 parentMin = -parent.pivot * parent.size;
  const Vector2 boxMin = parentMin + anchorMin * parent.size;
  const Vector2 boxMax = parentMin + anchorMax * parent.size;
  UiPlacement out;
  out.size = (boxMax - boxMin) + sizeDelta;
  out.pivot = pivot;
  const Transform& t = gameObject()->transform();
  const Vector3 offset = t.localPosition();
  const Vector2 at = boxMin + (boxMax - boxMin) * pivot + anchoredPosition + Vector2(offset.x, offset.y);
  // UI lies in the XY plane: only the turn about Z survives from the local rotation.
  const Vector3 xAxis = t.localRotation() * Vector3(1, 0, 0);
  const float angle = std::atan2(xAxis.y, xAxis.x);
  const float c = std::cos(angle), s = std::sin(angle);
  const Vector3 scale = t.localScale();
  glm::mat3 local(1.0f);
  // The columns are the turned, scaled axes and the pivot's position. Scale stays out of `size`
  // and reaches children through the matrix.
  local[0] = {c * scale.x, s * scale.x, 0};
  local[1] = {-s * scale.y, c * scale.y, 0};
  local[2] = {at.x, at.y, 1};
  out.toCanvas = parent.toCanvas * local;
  return out;
}

UiPlacement RectTransform::Resolve(const GameObject& go) {
  Canvas* own = go.GetComponent<Canvas>();
  // Only a root canvas ends the climb here; a nested one is laid out like other elements.
  if (own && own->isRootCanvas()) return own->RootPlacement();
  const RectTransform* rt = go.GetComponent<RectTransform>();
  const Transform* parent = go.transform().parent();
  if (!parent) {
    UiPlacement alone;
    if (rt) {
      alone.size = rt->sizeDelta;
      alone.pivot = rt->pivot;
    }
    return alone;
  }
  UiPlacement above = Resolve(*parent->gameObject());
  // Without a RectTransform the object's own Transform is ignored.
  return rt ? rt->PlaceIn(above) : above;
}

Rect RectTransform::rect() const {
  UiPlacement p = Resolve(*gameObject());
  return {-p.pivot.x * p.size.x, -p.pivot.y * p.size.y, p.size.x, p.size.y};
}

glm::mat3 RectTransform::localToCanvas() const { return Resolve(*gameObject()).toCanvas; }

Rect RectTransform::canvasRect() const {
  UiPlacement p = Resolve(*gameObject());
  const Vector2 lo = -p.pivot * p.size;
  const Vector2 hi = lo + p.size;
  // Inverted infinities let the first corner set both bounds. All four corners count, because
  // turning can make any of them the extreme.
  Vector2 mn{Mathf::Infinity, Mathf::Infinity}, mx{-Mathf::Infinity, -Mathf::Infinity};
  for (Vector2 corner : {lo, Vector2(hi.x, lo.y), hi, Vector2(lo.x, hi.y)}) {
    Vector2 c = Vector2(p.toCanvas * Vector3(corner, 1));
    mn = glm::min(mn, c);
    mx = glm::max(mx, c);
  }
  return {mn.x, mn.y, mx.x - mn.x, mx.y - mn.y};
}

void RectTransform::GetWorldCorners(Vector3 (&corners)[4]) const {
  UiPlacement p = Resolve(*gameObject());
  const Canvas* c = canvas();
  const Matrix4 out = c ? c->CanvasToOutput() : Matrix4(1.0f);
  const Vector2 lo = -p.pivot * p.size;
  const Vector2 hi = lo + p.size;
  const Vector2 local[4] = {lo, {hi.x, lo.y}, hi, {lo.x, hi.y}};
  for (int i = 0; i < 4; ++i) {
    Vector2 inCanvas = Vector2(p.toCanvas * Vector3(local[i], 1));
    corners[i] = Vector3(out * Vector4(inCanvas, 0, 1));
  }
}

Canvas* RectTransform::canvas() const {
  // The climb goes on after a match, so the outermost canvas wins.
  Canvas* top = nullptr;
  for (const Transform* t = &gameObject()->transform(); t; t = t->parent())
    if (Canvas* c = t->gameObject()->GetComponent<Canvas>()) top = c;
  return top;
}
