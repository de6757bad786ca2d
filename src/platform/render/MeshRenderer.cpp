/*
 * Picks between a shared and an own material, and caches the world matrix and box. Both accessors
 * call Refresh first, which recomputes the pair only after a change to the transform or the mesh.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/render/Material.h"
#include "platform/render/RendererRegistry.h"

MeshRenderer::~MeshRenderer() { RendererRegistry<MeshRenderer>::Remove(this); }

const std::vector<MeshRenderer*>& MeshRenderer::All() { return RendererRegistry<MeshRenderer>::All(); }

void MeshRenderer::OnEnable() { RendererRegistry<MeshRenderer>::Add(this); }
void MeshRenderer::OnDisable() { RendererRegistry<MeshRenderer>::Remove(this); }

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> material) {
  shared_ = std::move(material);
  own_.reset();
}

Material* MeshRenderer::material() {
  // Copied once: later edits to the shared material do not reach this renderer while it holds its
  // own.
  if (!own_) own_ = shared_ ? std::make_shared<Material>(*shared_) : Material::Create(nullptr);
  return own_.get();
}

void MeshRenderer::SetMaterial(std::shared_ptr<Material> material) { own_ = std::move(material); }

void MeshRenderer::Refresh() {
  uint64_t tv = transform().version();
  uint64_t mv = mesh ? mesh->version() : 0;
  // Each mesh counts its own versions, so two can both be at 1; comparing the pointer as well
  // catches a swap between them.
  if (tv == transformVersion_ && mv == meshVersion_ && mesh.get() == meshSeen_) return;
  transformVersion_ = tv;
  meshVersion_ = mv;
  meshSeen_ = mesh.get();
  matrix_ = transform().localToWorldMatrix();
  bounds_ = mesh ? mesh->bounds().Transformed(matrix_) : Bounds{transform().position(), {0, 0, 0}};
}

const Matrix4& MeshRenderer::localToWorld() {
  Refresh();
  return matrix_;
}

const Bounds& MeshRenderer::worldBounds() {
  Refresh();
  return bounds_;
}
