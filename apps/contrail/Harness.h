// Runs the game from its command line: headless with fixed frame steps and scripted input,
// or in a window. Returns the process exit code (2 for bad arguments or files).
#pragma once

#include <string>
#include <vector>

#include "contrail/CommandLine.h"

int RunContrail(const std::vector<std::string>& args);

// Checks the files and names a run depends on before anything is written; sets `error`.
bool ValidateRun(const CommandLine& cl, std::string& error);

// Why the game could not start (its catalogue did not load), or nothing.
std::string StartError();

// The host for a windowed or off-screen run (Host.cpp).
int RunWindowed(const CommandLine& cl);
