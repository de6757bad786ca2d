/*
 * Keeps a capped, time-ordered list of past positions while enabled, dropping old ones each frame
 * and adding new ones as the object moves.
 */
#include "platform/TrailRenderer.h"

#include "platform/RendererRegistry.h"
#include "platform/Time.h"

TrailRenderer::~TrailRenderer() { RendererRegistry<TrailRenderer>::Remove(this); }
const std::vector<TrailRenderer*>& TrailRenderer::All() { return RendererRegistry<TrailRenderer>::All(); }

void TrailRenderer::Awake() { points_.reserve(kMaxPoints); }
void TrailRenderer::OnEnable() { RendererRegistry<TrailRenderer>::Add(this); }
void TrailRenderer::OnDisable() { RendererRegistry<TrailRenderer>::Remove(this); }

void TrailRenderer::Clear() { points_.clear(); }

void TrailRenderer::LateUpdate() {
  size_t expired = 0;
  while (expired < points_.size() && Time::time - points_[expired].time >= time) ++expired;
  // Points are added in time order, so the expired ones are all at the front.
  points_.erase(points_.begin(), points_.begin() + static_cast<std::ptrdiff_t>(expired));
  // Checked after the expiry, so a trail that stops emitting still fades out.
  if (!emitting) return;
  Vector3 here = transform().position();
  if (!points_.empty() && Vec3::Distance(points_.back().position, here) < minVertexDistance) return;
  if (points_.size() >= static_cast<size_t>(kMaxPoints)) points_.erase(points_.begin());
  points_.push_back({here, Time::time});
}
