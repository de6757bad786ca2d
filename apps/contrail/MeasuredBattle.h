// The 4 v 4 battle that measurements play (the graphics probe at a first start, the benchmarks),
// started as the menus start one.
#pragma once

class Engine;
class GameManager;

// Content, a clean game state, seed 1, and the systems a battle runs on. Add a renderer after.
void AddBattleSystems(Engine& engine);
// Loads `arena` for a 4 v 4 that fights on past any measurement and steps the engine (by `step`,
// else plain 1/60 s frames) until the planes are released; none if they were not within 10 s.
GameManager* StartMeasuredBattle(Engine& engine, const char* arena, void (*step)(Engine&) = nullptr);
