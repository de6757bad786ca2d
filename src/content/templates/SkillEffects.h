// The special skills' looks as effect templates, each sized for a plane about 8 m long:
// "fx/skill_flame" (the afterburner's flame, at the tail), "fx/skill_ram_glow" and
// "fx/skill_ram_impact" (the ram's glow on the nose and its strike), "fx/skill_shimmer"
// (stealth), "fx/skill_jump_flash" (where a jump leaves and arrives, world space),
// "fx/skill_armor_plates" (plates closing in on the plane), "fx/skill_heat" (a heavy
// attacker's hot engines) and "fx/skill_frost" (on every plane a cold snap slows), with its
// pooled form "battle/skill_frost". Looping looks play until stopped; bursts stop by themselves.
#pragma once

inline constexpr const char* kFrostEffectTemplate = "battle/skill_frost";

void RegisterSkillEffects();
