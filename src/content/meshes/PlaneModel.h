// Low-poly plane models built in code. Each style has its own silhouette; all are about
// eight units long, nose along +Z, wings along X, and put the emblem on the wing tops and
// the fin.
#pragma once

#include "content/meshes/MeshBuilder.h"

enum class PlaneStyle {
  Fighter,   // light single-engine fighter: slim body, straight wings, bubble canopy
  Gunship,   // heavy twin-engine: thick body, long wings with nacelles
  Delta,     // delta wing, no tailplane, tall fin
  TwinBoom,  // pod and two tail booms joined by a high tailplane
  Rammer,    // stubby fighter with an armoured wedge nose and a big radial engine
  Attacker,  // heavy straight-winged attacker: engines high on the rear body, twin fins, a nose cannon
  FlyingWing,  // broad swept wing with no tail, the body blended in, a sawtooth trailing edge
  Diver,     // dive bomber: cranked gull wings, spatted wheels, a long canopy
};

MeshData BuildPlaneModel(PlaneStyle style);
