// The target indicators' content: the lock-on marker every computer-flown plane carries, and
// the player's radar with its face, compass and side icons, painted at start-up.
#pragma once

class GameObject;
class RadarSystem;
class ThreeDIndicator;

// The pictures ("radar/face", "radar/compass", "radar/ally", "radar/enemy").
void RegisterRadarTemplate();
// Gives `plane` its lock-on marker: a camera-facing quad drawn with the marker shader, big
// enough to ring the plane, and the ThreeDIndicator that drives it.
ThreeDIndicator* AddLockOnMarker(GameObject* plane);
// Puts the radar on `plane` (the player's): centred on it and turning with its heading, in
// the screen's top-right corner, showing both sides.
RadarSystem* AddRadar(GameObject* plane);
