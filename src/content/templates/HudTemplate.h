// The battle HUD as a template the arenas place ("BattleHUD"): a screen canvas over the view
// on a desktop, a world canvas riding on the camera rig with a headset. White figures on dark
// translucent plates with a light rim, so that it reads over a bright sky and a dark sea.
#pragma once

class BattleHudUI;
class RaceHudUI;
class Transform;

inline constexpr const char* kBattleHudTemplate = "BattleHUD";
// The race's: the same read-outs and countdown without weapons, plus the lap timer, the best
// lap, the lap alerts and the wrong-way notice.
inline constexpr const char* kRaceHudTemplate = "RaceHUD";

// The template, its pictures and countdown sounds, and the harness's "hud" snapshot section.
void RegisterBattleHudTemplate();
// A live copy of the HUD. With a headset it is parented to `cameraRig` at reading distance
// in front of the eyes; without a rig it waits on a mount that boards the match camera's
// rig once the game manager has made it, and puts a gaze reticle on the head. On a desktop
// it covers the screen.
BattleHudUI* PlaceBattleHud(Transform* cameraRig);
RaceHudUI* PlaceRaceHud(Transform* cameraRig);
