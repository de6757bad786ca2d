#include "weapons/ExplosionObject.h"

void ExplosionObject::Start() {}
