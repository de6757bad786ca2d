// The Sandbox's screen UI: a panel with a picture, the title "Sandbox" and a button that
// lights up under the pointer and counts its clicks in its label.
#pragma once

#include "platform/core/Behaviour.h"

class Button;
class Text;

// Counts the clicks of the button on its object and shows the count in its label.
class SandboxClickCounter : public Behaviour {
 public:
  Ref<Text> label;
  int clicks = 0;
  void Awake() override;
  void OnDestroy() override;

 private:
  void Count();
  Ref<Button> button_;
};

// Builds the UI (and an event system when the scene has none) into the current scene.
void BuildSandboxUi();
