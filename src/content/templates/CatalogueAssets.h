// The meshes, paint materials and plane templates the catalogue records name by id:
// "mesh/<plane>", "paint/<plane>_<pattern>", "plane/<plane>" and "plane/<plane>_ai".
#pragma once

#include <memory>
#include <string>

#include "content/meshes/PlaneModel.h"

class Mesh;

struct CataloguePlane {
  const char* key;  // id stem: "kestrel"
  PlaneStyle style;
};

// The catalogue's planes, in planeID order.
const CataloguePlane* CataloguePlanes(size_t& count);
std::shared_ptr<Mesh> MeshFromData(const MeshData& data, const std::string& name);
void RegisterCatalogueAssets();
