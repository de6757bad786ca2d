/*
 * Each flag changes before its event, so listeners read the new state.
 */
#include "input/VRInteractiveItem.h"

void VRInteractiveItem::Over() {
  isOver_ = true;
  OnOver.Invoke();
}

void VRInteractiveItem::Out() {
  isOver_ = false;
  OnOut.Invoke();
}
