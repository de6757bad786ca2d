#include "weapons/MoverClusterBomb.h"

void MoverClusterBomb::Begin(PlaneManager*, PlaneManager*, const Vector3&, const Vector3&, const Vector3&, float) {}
void MoverClusterBomb::EndLifetime() {}
void MoverClusterBomb::FireSubLauncher() {}
