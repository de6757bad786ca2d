#include "weapons/MoverMissile.h"

void MoverMissile::Begin(PlaneManager*, PlaneManager*, const Vector3&, const Vector3&, const Vector3&, float) {}
void MoverMissile::EndLifetime() {}
void MoverMissile::Move() {}
void MoverMissile::ApplySpeed() {}
bool MoverMissile::CheckTargetStatus() { return false; }
void MoverMissile::SlerpToTarget() {}
void MoverMissile::OvershootCheck(const Vector3&, const Vector3&) {}
