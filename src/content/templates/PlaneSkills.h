// The player's special skill on the battle planes, one per plane model: the afterburner
// (fighter), titanium armour (gunship), the cold snap (delta), the jump (twin boom), the claw
// charge (rammer), hog wild with its missile salvo (attacker), the talon dive (diver) and
// stealth (flying wing), each with its arming swirl, its firing burst, its run effect and
// its sounds.
#pragma once

enum class PlaneStyle;
class GameObject;
class Skill;

// Gives `plane` its skill and points its weapon controller at it.
Skill* AddPlaneSkill(GameObject* plane, PlaneStyle style);
