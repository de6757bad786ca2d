// One remapping page of the settings, for the mouse and keyboard or for the gamepad: a row per
// action with a button per slot naming what it is bound to. Clicking a slot waits for the new
// key, button or stick (Escape, a mouse click or a few idle seconds give up); a control another
// action holds is offered as a swap through the confirm dialog. The page's switch and
// selectors set the flight tuning, and every change is bound and stored at once.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "input/PlayerControls.h"
#include "platform/core/Behaviour.h"

class CanvasGroup;
class ListButton;
class Text;
class ToggleSpriteButton;
class VR_ButtonDecorator;

class ControlsPage : public Behaviour {
 public:
  struct Row {
    const PlayerControls::Action* action = nullptr;
    std::vector<Ref<VR_ButtonDecorator>> slots;  // PlayerControls::SlotCount of the action
    std::vector<Ref<Text>> labels;               // one per slot
  };

  static constexpr float kCaptureSeconds = 6;  // a wait with no answer gives up

  PlayerControls::Device device = PlayerControls::Device::Keyboard;
  Ref<CanvasGroup> page;  // the panel this page is; the dialog returns to it
  std::vector<Row> rows;
  Ref<ToggleSpriteButton> invertY;
  Ref<ListButton> sensitivity;
  Ref<ListButton> deadZone;  // gamepad only
  Ref<VR_ButtonDecorator> restoreDefaults;
  Ref<Text> hint;  // one line under the table: what to do now
  Ref<CanvasGroup> layoutPicture;  // optional: lines told the layout as bound (DescribeGamepad)

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  // Every label from the controls now bound.
  void Refresh();
  void BeginCapture(size_t row, size_t slot);
  void CancelCapture();
  bool capturing() const { return capturing_; }
  // Takes `control` for the slot that waits: bound at once, swapped within the action, or,
  // when another action holds it, offered as a swap through the confirm dialog.
  void Offer(const PlayerControls::Control& control);
  VR_ButtonDecorator* FirstButton() const;
  // Writes the gamepad's layout as now bound into the lines of a layout picture, in order:
  // steering, main weapon, second weapon, pause.
  static void DescribeGamepad(CanvasGroup* layout);

 private:
  void EndCapture();
  void StepSensitivity(int direction);
  void StepDeadZone(int direction);
  void AskRestoreDefaults();
  std::string IdleHint() const;

  bool capturing_ = false;
  size_t captureRow_ = 0, captureSlot_ = 0;
  uint64_t captureFrame_ = 0;     // the frame the wait began: its own click is not an answer
  float captureSeconds_ = 0;      // waited so far
  uint64_t releaseNavFrame_ = 0;  // menu navigation comes back in this frame; 0 = nothing pending
  std::array<bool, 15> padHeld_{};   // pad buttons held when last looked at
  std::array<bool, 6> axisArmed_{};  // pad axes seen near rest since the wait began
};
