#include "weapons/ProjectileBase.h"

#include <cmath>

void ProjectileBase::Begin(PlaneManager*, PlaneManager*, const Vector3&, const Vector3&, const Vector3&, float) {}
void ProjectileBase::EndLifetime() {}
void ProjectileBase::PauseFlight(bool, bool) {}
void ProjectileBase::CacheReferences() {}
void ProjectileBase::PlayAliveAudio(bool) {}
void ProjectileBase::PlayHitSound() {}
float ProjectileBase::Magnitude(const Vector3& a) { return std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z); }
void ProjectileBase::Start() {}
