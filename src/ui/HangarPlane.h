// The plane on the hangar stand: the model shown, its paint material (changed in place, so
// every choice shows at once) and the slow turn of the stand.
#pragma once

#include <memory>

#include "platform/core/Behaviour.h"

class Material;
class Mesh;
class MeshRenderer;
class Texture;
class Transform;

class HangarPlane : public Behaviour {
 public:
  Ref<MeshRenderer> rnd;  // the stand's own renderer; nothing changes it
  Ref<MeshRenderer> mf;   // holds the plane's model
  Material* mat = nullptr;  // mf's own paint material, "Contrail/Plane"
  Transform* turntable = nullptr;  // turned about its up axis; the plane rides on it
  float degreesPerSecond = 9;      // one turn in 40 s: slow enough to look at each side

  void Awake() override;
  void Update() override;

  void SetModel(std::shared_ptr<Mesh> mesh);
  // Takes every property of a paint job's material; the tint and decal are set again after.
  void ApplyPaintJob(const Material& paint);
  void SetTint(const Color& color);
  void SetDecal(std::shared_ptr<Texture> decal);
  // mf's own material, made on first use.
  Material* Paint();
};
