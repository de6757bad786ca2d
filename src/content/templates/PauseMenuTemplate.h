// The battle's pause and results menu as a template ("ui/battle_pause_menu"): the pause page,
// its audio and controls pages, and the results page with the headline, the rewards and the
// result effects and jingles, drawn over the HUD and riding where the HUD rides.
#pragma once

class BattleHudUI;
class BattlePauseMenu;

inline constexpr const char* kBattlePauseMenuTemplate = "ui/battle_pause_menu";

// The template, its pictures, and the harness's "pause_menu" and "player" snapshot sections.
void RegisterPauseMenuTemplate();
// A live copy beside `hud`, which then opens it on its pause keys and settings button.
BattlePauseMenu* PlacePauseMenu(BattleHudUI* hud);
