// "MainMenu_VR" (build index 1), a placeholder until the menus exist: a sky, a camera, the
// title, the audio manager and two buttons that start a battle in either arena with the
// stored battle set-up, the way the menus will.
#pragma once

void RegisterMainMenuScene();
