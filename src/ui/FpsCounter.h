// Frames per second in the top right corner, over every scene, while the graphics settings
// ask for it. Counts frames over half a second of frame time and rewrites its label only
// when the figure changes.
#pragma once

#include "platform/core/Behaviour.h"

class Text;

class FpsCounter : public Behaviour {
 public:
  // Shows or hides the counter, making it (kept across scenes) the first time it is shown.
  static void SetShown(bool shown);
  static FpsCounter* instance();

  int shownFps() const { return shownFps_; }  // the figure on the label; -1 before the first

  void OnEnable() override;
  void Update() override;
  void OnDestroy() override;

 private:
  Text* label_ = nullptr;  // a child of this object
  int frames_ = 0;
  float windowSeconds_ = 0;  // frame time summed since the current count began
  int shownFps_ = -1;
  char buffer_[16] = {};
};
