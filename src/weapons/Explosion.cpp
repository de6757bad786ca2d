#include "weapons/Explosion.h"

void Explosion::Start() {}
