// Registers every scene and template the game ships with. Call once before loading a scene.
#pragma once

void RegisterContent();
