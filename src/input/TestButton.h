// A button whose completed gaze fires ClickComplete at once, with no sound, effect or delay.
#pragma once

#include "input/VR_ButtonDecorator.h"

class TestButton : public VR_ButtonDecorator {
 public:
  void GazeComplete() override;
};
