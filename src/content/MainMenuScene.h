// "MainMenu_VR" (build index 1), a placeholder until the menus exist: a sky, a camera, the
// title and the audio manager.
#pragma once

void RegisterMainMenuScene();
