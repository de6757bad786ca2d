/*
 * Polls the player's plane and paints its skill status on an icon, a bar and a label. Update finds
 * the plane, sets the icon's picture once for each plane found and passes the status to Show. Show
 * recolours the parts and sizes the bar through BarAmount every time, but compares with the last
 * shown state and kill counts before touching the label.
 */
#include "ui/SkillGauge.h"

#include <string>

#include "plane/PlayerController.h"
#include "plane/PlayerStats.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progression/CatalogueRecords.h"

namespace {
const Color kCharging{0.55f, 0.7f, 0.9f, 1};
const Color kArming{1.0f, 0.78f, 0.25f, 1};
const Color kArmed{0.35f, 1.0f, 0.6f, 1};
const Color kRunning{1.0f, 0.9f, 0.45f, 1};
constexpr int kSearchInterval = 30;  // frames between looks for a player's plane while there is none
}  // namespace

float SkillGauge::BarAmount(const SkillStatus& s) {
  switch (s.state) {
    case SkillState::none: return 0;
    case SkillState::charging: return s.charge;
    case SkillState::arming:
    case SkillState::armed: return 1;
    case SkillState::running: {
      // The ramps count a third each, as the hold does: the bar drains evenly enough.
      const int index = s.phase == SkillScript::RunPhase::rampIn ? 0 : s.phase == SkillScript::RunPhase::hold ? 1 : 2;
      // Each finished phase takes a third off and the current one takes its share: halfway through
      // the hold, index 1 and progress 0.5 give 1 - 1.5 / 3 = 0.5.
      return 1.0f - (static_cast<float>(index) + s.phaseProgress) / 3.0f;
    }
  }
  return 0;
}

void SkillGauge::Update() {
  PlayerController* p = player_.get();
  if (!p) {
    // The counter starts at 0, so the first frame searches at once; after a failed search the next
    // 30 frames return here before another.
    if (findCooldown_-- > 0) return;
    findCooldown_ = kSearchInterval;
    player_ = p = FindObjectOfType<PlayerController>();
    // A newly found plane may have another skill, so its picture has to be set again.
    iconSet_ = false;
    if (!p) return;
  }
  // The flag stays false until the plane has its config, so the picture is retried each frame
  // until then.
  if (!iconSet_ && p->planeConfig) {
    iconSet_ = true;
    if (Image* i = icon.get()) i->sprite = p->planeConfig->skillAttack;
  }
  Show(ReadSkillStatus(*p));
}

void SkillGauge::Show(const SkillStatus& s) {
  const Color& c = s.state == SkillState::running ? kRunning
                   : s.state == SkillState::armed  ? kArmed
                   : s.state == SkillState::arming ? kArming
                                                   : kCharging;
  if (Image* b = bar.get()) {
    b->fillAmount = BarAmount(s);
    b->color = c;
  }
  if (Image* i = icon.get()) i->color = s.state == SkillState::charging ? Color(1, 1, 1, 0.35f) : Color(1, 1, 1, 1);
  const PlayerStats* stats = player_ ? player_->stats : nullptr;
  const int kills = stats ? stats->TempVictories : 0, needed = stats ? stats->TargetVictories : 0;
  // Kill counts appear only in the charging text, so in the other states a change in them does not
  // rewrite the label.
  if (s.state == shownState_ && (s.state != SkillState::charging || (kills == shownKills_ && needed == shownNeeded_)))
    return;
  shownState_ = s.state;
  shownKills_ = kills;
  shownNeeded_ = needed;
  Text* t = label.get();
  if (!t) return;
  t->color = c;
  switch (s.state) {
    case SkillState::none: t->text.clear(); break;
    case SkillState::charging: t->text = "SKILL " + std::to_string(kills) + "/" + std::to_string(needed); break;
    case SkillState::arming: t->text = "ARMING"; break;
    case SkillState::armed: t->text = "ARMED"; break;
    case SkillState::running: t->text = "ACTIVE"; break;
  }
}
