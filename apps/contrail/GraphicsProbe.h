// The graphics a run starts with: the stored choice, or on a first start the highest preset
// that a few measured frames of a battle view show this machine can hold, then the command
// line's overrides on top. The measuring runs in a child process of the game
// (`contrail --graphics-probe`), so that its battle leaves nothing behind in this one.
#pragma once

#include "contrail/CommandLine.h"

// Loads, probes when nothing is stored (or --graphics auto), saves a probed choice, applies
// the overrides and pushes the result to the renderer and the screen. For drawn runs.
void StartGraphics(const CommandLine& cl);

// The child's side: draws a 4 v 4 battle off-screen at each preset from Low up while the
// frames keep to the budget, prints one "frames PRESET SECONDS..." line per preset measured
// and a last "preset NAME" line; the exit code is 0 when it measured.
int RunGraphicsProbe(const CommandLine& cl);
