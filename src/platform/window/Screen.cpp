/*
 * Holds the program-wide view size and display switches with their starting values.
 */
#include "platform/window/Screen.h"

int Screen::width = 1280;
int Screen::height = 720;
bool Screen::fullScreen = false;
bool Screen::vsync = true;
