/*
 * Turns the stand a little each frame and routes all paint changes through Paint(), which takes
 * the renderer's material once and keeps it, so that later changes land on the same one.
 */
#include "ui/HangarPlane.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture.h"

void HangarPlane::Awake() { Paint(); }

Material* HangarPlane::Paint() {
  // The set may still be hidden (not yet awake) when the page first paints the plane.
  if (MeshRenderer* r = mf.get(); r && !mat) mat = r->material();
  return mat;
}

void HangarPlane::Update() {
  if (!turntable) return;
  // Scaled by the frame time, so the speed is the same at any frame rate: a 0.02 s frame turns it
  // 9 × 0.02 = 0.18 degrees.
  turntable->Rotate({0, degreesPerSecond * Time::deltaTime, 0});
}

void HangarPlane::SetModel(std::shared_ptr<Mesh> mesh) {
  if (MeshRenderer* r = mf.get()) r->mesh = std::move(mesh);
}

void HangarPlane::ApplyPaintJob(const Material& paint) {
  if (Material* m = Paint()) m->CopyPropertiesFromMaterial(paint);
}

void HangarPlane::SetTint(const Color& color) {
  if (Material* m = Paint()) m->SetColor("_TintColor", color);
}

void HangarPlane::SetDecal(std::shared_ptr<Texture> decal) {
  if (Material* m = Paint()) m->SetTexture("_Decal", std::move(decal));
}
