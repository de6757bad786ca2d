// "MainMenu_VR" (build index 1): the main menu's pages over a sky with planes flying by, the
// hangar set beside it, the audio managers, and world-space pages with a gaze reticle when a
// headset is present.
#pragma once

void RegisterMainMenuScene();
