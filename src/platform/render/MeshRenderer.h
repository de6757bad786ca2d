// Draws a mesh with a material at its object's transform. The material is shared until the
// first call to material(), which gives this renderer its own copy (as paint and fades need).
#pragma once

#include <memory>

#include "platform/core/Behaviour.h"
#include "platform/render/Mesh.h"

class Material;

class MeshRenderer : public Behaviour {
 public:
  ~MeshRenderer() override;
  static const std::vector<MeshRenderer*>& All();  // enabled ones, on active objects

  std::shared_ptr<Mesh> mesh;

  const std::shared_ptr<Material>& sharedMaterial() const { return shared_; }
  // Replaces the shared material and drops this renderer's own copy.
  void SetSharedMaterial(std::shared_ptr<Material> material);
  // This renderer's own material, copied from the shared one (or a plain lit one) on first use.
  Material* material();
  // Makes `material` this renderer's own.
  void SetMaterial(std::shared_ptr<Material> material);
  bool hasOwnMaterial() const { return own_ != nullptr; }
  const std::shared_ptr<Material>& ownMaterial() const { return own_; }
  // What draws: the own copy when there is one, else the shared material (may be null).
  Material* drawMaterial() const { return own_ ? own_.get() : shared_.get(); }

  // World matrix and box, refreshed when the transform or the mesh changed.
  const Matrix4& localToWorld();
  const Bounds& worldBounds();

  void OnEnable() final;
  void OnDisable() final;

 private:
  void Refresh();
  std::shared_ptr<Material> shared_;
  std::shared_ptr<Material> own_;
  Matrix4 matrix_{1.0f};
  Bounds bounds_;
  uint64_t transformVersion_ = ~0ull;
  uint64_t meshVersion_ = ~0ull;
  const Mesh* meshSeen_ = nullptr;
};
