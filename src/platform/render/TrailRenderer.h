// A ribbon left behind a moving object: points dropped as it moves, each living `time`
// seconds, drawn as a camera-facing strip that narrows and fades from head to tail.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/render/Mesh.h"

class Material;

class TrailRenderer : public Behaviour {
 public:
  static constexpr int kMaxPoints = 256;  // the oldest point goes when a trail holds more

  ~TrailRenderer() override;
  static const std::vector<TrailRenderer*>& All();  // enabled ones, on active objects

  float time = 5.0f;               // seconds a point lives
  float startWidth = 1.0f;         // metres at the head
  float endWidth = 0.0f;           // metres at the tail
  Color startColor = Color::White();
  Color endColor{1, 1, 1, 0};
  float minVertexDistance = 0.1f;  // metres the object moves before a new point
  bool emitting = true;            // false: no new points; the trail shrinks away
  std::shared_ptr<Material> material;  // null: plain alpha-blended colour

  struct Point {
    Vector3 position;
    float time;  // Time::time when dropped
  };
  // Oldest first; the object's current position is the head and is not stored.
  const std::vector<Point>& points() const { return points_; }
  int positionCount() const { return static_cast<int>(points_.size()); }
  // World box around the stored points, widened by the start width; the head is not in it.
  const Bounds& bounds() const { return bounds_; }
  void Clear();

  void Awake() override;
  void OnEnable() final;
  void OnDisable() final;
  void LateUpdate() final;

 private:
  void RecalculateBounds();

  std::vector<Point> points_;
  Bounds bounds_;
};
