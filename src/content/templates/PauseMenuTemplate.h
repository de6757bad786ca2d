// The battle's pause and results menu as a template ("ui/battle_pause_menu"): the pause page,
// its audio and controls pages, and the results page with the headline, the rewards and the
// result effects and jingles, drawn over the HUD and riding where the HUD rides.
#pragma once

class BattleHudUI;
class BattlePauseMenu;
class RaceHudUI;
class RacePauseMenu;

inline constexpr const char* kBattlePauseMenuTemplate = "ui/battle_pause_menu";
// The race's ("ui/race_pause_menu"): the same pause pages, and a results page with the
// headline, the race's fastest lap, the track's five best times and the coins earned.
inline constexpr const char* kRacePauseMenuTemplate = "ui/race_pause_menu";

// The template, its pictures, and the harness's "pause_menu" and "player" snapshot sections.
void RegisterPauseMenuTemplate();
// A live copy beside `hud`, which then opens it on its pause keys and settings button.
BattlePauseMenu* PlacePauseMenu(BattleHudUI* hud);
RacePauseMenu* PlaceRacePauseMenu(RaceHudUI* hud);
