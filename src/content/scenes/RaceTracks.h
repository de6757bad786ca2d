// The three race tracks: "Race_0" (easy: wide rings over rolling hills), "Race_1" (through
// valleys and under arches) and "Race_2" (hard: a canyon, then low between sea stacks, with
// tight rings).
#pragma once

// The scenes, the race's templates and the harness's "race" snapshot section.
void RegisterRaceTracks();

// The name the menus give track `trackID` (0..2); empty for any other number.
const char* RaceTrackName(int trackID);

void BuildRaceTrack0();
void BuildRaceTrack1();
void BuildRaceTrack2();
