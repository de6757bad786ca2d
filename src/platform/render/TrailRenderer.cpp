/*
 * Keeps a time-ordered list of dropped points while the component is registered as enabled. Each
 * LateUpdate removes expired points from the front, may append the current position at the back,
 * then rebuilds the bounds from what is left.
 */
#include "platform/render/TrailRenderer.h"

#include <algorithm>

#include "platform/core/Time.h"
#include "platform/render/RendererRegistry.h"

TrailRenderer::~TrailRenderer() { RendererRegistry<TrailRenderer>::Remove(this); }
const std::vector<TrailRenderer*>& TrailRenderer::All() { return RendererRegistry<TrailRenderer>::All(); }

void TrailRenderer::Awake() { points_.reserve(kMaxPoints); }
void TrailRenderer::OnEnable() { RendererRegistry<TrailRenderer>::Add(this); }
void TrailRenderer::OnDisable() { RendererRegistry<TrailRenderer>::Remove(this); }

void TrailRenderer::Clear() {
  points_.clear();
  bounds_ = {};
}

void TrailRenderer::RecalculateBounds() {
  if (points_.empty()) {
    bounds_ = {};
    return;
  }
  Vector3 lo = points_.front().position, hi = lo;
  for (const Point& p : points_) {
    lo = glm::min(lo, p.position);
    hi = glm::max(hi, p.position);
  }
  // Half the larger width, since the strip reaches that far to either side of its points.
  const float pad = 0.5f * std::max(startWidth, endWidth);
  bounds_ = Bounds::FromMinMax(lo - pad, hi + pad);
}

void TrailRenderer::LateUpdate() {
  // Points are stored oldest first, so the expired ones form a prefix and counting stops at the
  // first live one.
  size_t expired = 0;
  while (expired < points_.size() && Time::time - points_[expired].time >= time) ++expired;
  points_.erase(points_.begin(), points_.begin() + static_cast<std::ptrdiff_t>(expired));
  const Vector3 here = transform().position();
  if (emitting && (points_.empty() || Vec3::Distance(points_.back().position, here) >= minVertexDistance)) {
    // Making room before the push keeps the count within kMaxPoints, the capacity reserved in
    // Awake.
    if (points_.size() >= static_cast<size_t>(kMaxPoints)) points_.erase(points_.begin());
    points_.push_back({here, Time::time});
  }
  RecalculateBounds();
}
