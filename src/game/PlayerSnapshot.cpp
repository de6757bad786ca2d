/*
 * Registers a callback that looks up the player's controller each time it runs and writes its fire
 * flags, skill state and statistics as JSON. No pointer is kept between calls, so a replaced plane
 * needs no new registration.
 */
#include "game/PlayerSnapshot.h"

#include "plane/PlayerController.h"
#include "plane/PlayerStats.h"
#include "platform/core/Snapshot.h"
#include "skills/SkillStatus.h"
#include "weapons/WeaponController.h"

void RegisterPlayerSnapshot() {
  Snapshot::AddSection("player", [](nlohmann::json& out) {
    const PlayerController* p = FindObjectOfType<PlayerController>();
    if (!p) return;
    out["WeaponOneFire"] = p->WeaponOneFire;
    out["WeaponTwoFire"] = p->WeaponTwoFire;
    out["WeaponSkillFire"] = p->WeaponSkillFire;
    out["vrWeaponHandling"] = p->vrWeaponHandling;
    out["Active"] = p->Active;
    const WeaponController* w = p->weapon;
    // Without a weapon this is false, not null, so "no weapon" and "not ready" look the same.
    out["SkillReady"] = w && w->SkillReady;
    out["SkillArmed"] = w && w->SkillArmed;
    const SkillStatus skill = ReadSkillStatus(*p);
    out["skill"] = {{"name", skill.name}, {"state", SkillStateName(skill.state)}, {"phase", RunPhaseName(skill.phase)}};
    // Unlike the skill keys, "stats" is missing altogether when the plane has no statistics.
    if (const PlayerStats* s = p->stats)
      out["stats"] = {{"Score", s->Score},
                      {"Kills", s->Kills},
                      {"Hits", s->Hits},
                      {"Weapon1Shots", s->Weapon1Shots},
                      {"Weapon2Shots", s->Weapon2Shots},
                      {"SkillShots", s->SkillShots},
                      {"TargetVictories", s->TargetVictories},
                      {"TempVictories", s->TempVictories}};
  });
}
