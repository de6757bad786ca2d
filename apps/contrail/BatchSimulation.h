// Batch simulation for balancing: N headless battles flown by computer pilots alone, seeds
// 1..N, spread over J processes, then one table of win rates, battle lengths and kills.
#pragma once

#include <string>
#include <vector>

#include "contrail/CommandLine.h"

// What one battle came to; `kills` lines up with `planes`.
struct SimulatedBattle {
  unsigned seed = 0;
  int winner = 0;  // 1 the player's side, 2 the enemies, 0 neither within the time cap
  float seconds = 0;  // match clock at the deciding kill, or at the cap
  int allyTeam = 0, enemyTeam = 0;  // catalogue indexes
  int allyScore = 0, enemyScore = 0;
  struct Slot {
    int side = 1;  // 1 or 2, as `winner`
    int plane = 0;  // catalogue index
    int kills = 0;
  };
  std::vector<Slot> slots;
};

// Plays the batch `cl` asks for and prints the table; the process exit code.
int RunBatchSimulation(const CommandLine& cl);

// The table for `battles` (in seed order) played in `wallSeconds`, with the catalogue's names.
std::string BatchTable(const std::vector<SimulatedBattle>& battles, double wallSeconds, int jobs,
                       const std::vector<std::string>& teamNames, const std::vector<std::string>& planeNames);
