// Marks an object as meant for gaze; it has no behaviour of its own.
#pragma once

#include "platform/core/Behaviour.h"

class GazeButton : public Behaviour {};
