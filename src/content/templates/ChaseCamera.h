// The chase camera template "camera/chase": a dolly with the camera below it, tagged
// "MainCamera", carrying the rig (FlightView), the damage grade, a gentle sway, the listener
// and the music source with the sound bank's battle loops; "camera/race" is the same rig
// with the race music.
#pragma once

void RegisterChaseCamera();
