// The combat marks of the battle HUD (reticle, lead marker, edge and warning arrows, the
// arena-edge notice) and the player plane's parts that feed them (target finder, arena
// boundary, cockpit tones).
#pragma once

class GameObject;
class BattleHudUI;

void RegisterCombatMarkPictures();
// Builds the marks' captions under the HUD's root and the component that draws the marks.
void BuildCombatMarks(GameObject* hudRoot);
// Gives the battle player's plane its target finder, arena boundary and tone source.
void AddCombatAwareness(GameObject* plane);
