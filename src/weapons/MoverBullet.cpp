#include "weapons/MoverBullet.h"

void MoverBullet::Move() {}
