// The UI's part of the frame: after LateUpdate it walks every canvas and puts its quads on
// the UI draw list (before the renderer, which must be added after it), then readies the
// immediate-mode GUI for the OnGUI pass. The list is emptied at the start of each frame, so
// after a frame it holds that frame's quads whether or not anything drew them. Snapshots get
// a "ui" section: the selected object's name and the number of quads drawn. With the null
// renderer of headless runs nothing draws or reads the list, so the canvases are not walked.
#pragma once

#include <vector>

#include "platform/core/EngineSystem.h"

class Canvas;

class UiSystem : public EngineSystem {
 public:
  UiSystem();
  ~UiSystem() override;
  void BeginFrame() override;
  void Render() override;

 private:
  std::vector<Canvas*> canvases_;
};
