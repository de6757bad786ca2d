// What the launchers fire and what is left where it lands: the bullet, the homing missile,
// the cluster bomb with its bomblets and ground pieces, and the one-shot blast and debris.
#pragma once

namespace ProjectileTemplates {
constexpr const char* kBullet = "projectile/bullet";
constexpr const char* kMissile = "projectile/missile";
constexpr const char* kClusterBomb = "projectile/cluster_bomb";
constexpr const char* kBomblet = "projectile/bomblet";            // what the bomb's sub-launcher fires
constexpr const char* kClusterPiece = "projectile/cluster_piece";  // scattered by the bomb's explosion
constexpr const char* kBlast = "explosion/blast";
constexpr const char* kDebris = "explosion/debris";
constexpr const char* kDebrisPiece = "explosion/debris_piece";
}  // namespace ProjectileTemplates

void RegisterProjectileTemplates();
