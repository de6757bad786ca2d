// The harness's "battle" snapshot section: the score, whether the battle runs, every plane of
// both sides (health, armour, AI state and target, lock amounts) and every pool's size.
#pragma once

void RegisterBattleSnapshot();
