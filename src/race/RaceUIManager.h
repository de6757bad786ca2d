// Marks the race's own UI root; it carries no behaviour.
#pragma once

#include "platform/core/Behaviour.h"

class RaceUIManager : public Behaviour {};
