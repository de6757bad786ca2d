/*
 * Hides each tick through its alpha, leaving its image object active.
 */
#include "race/RaceProgress.h"

#include "platform/ui/Image.h"

void RaceProgress::InitialSetup() {
  for (Checkbox& c : checkbox)
    if (Image* check = c.check.get()) check->color.a = 0;
}
