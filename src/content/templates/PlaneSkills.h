// The player's special skill on the battle planes. Until the scripted skills exist every
// catalogue plane carries the weapon skill: a salvo of four homing missiles from a launcher of
// its own, with a glow while it arms and a flash when it fires.
#pragma once

class GameObject;
class Skill;

// Gives `plane` its skill and points its weapon controller at it.
Skill* AddPlaneSkill(GameObject* plane);
