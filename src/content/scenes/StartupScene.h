// "Startup", the first scene (build index 0): the game manager with the UI event system,
// the fade sphere, the audio manager, and the intro: a plane in the dark that a light swells
// up on while a tone rises and falls, before the main menu loads behind the sphere.
#pragma once

void RegisterStartupScene();
