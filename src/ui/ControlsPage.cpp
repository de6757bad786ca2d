/*
 * Shows one device's control bindings and tuning, and lets the player change them. A click on a
 * slot starts a capture, during which menu navigation is off and Update watches for a key, button
 * or axis. What it finds goes to Offer, which binds it, swaps it inside the same action, or asks
 * through the confirm dialog when another action holds it. PlayerControls owns the bindings and
 * tuning; the page writes changes there and then calls Refresh to read them back into its labels.
 * Navigation switched off by a capture has to be given back, by Update a frame later, by OnDisable
 * or on handing over to the dialog.
 */
#include "ui/ControlsPage.h"

#include <algorithm>
#include <cmath>

#include "input/InputManager.h"
#include "input/ToggleSpriteButton.h"
#include "input/VR_ButtonDecorator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "ui/ConfirmMenu.h"
#include "ui/ListButton.h"
#include "ui/MainMenu.h"

namespace {
using Control = PlayerControls::Control;
using Device = PlayerControls::Device;
using Kind = Control::Kind;

constexpr float kSensitivityStep = 0.25f;
constexpr float kDeadZoneStep = 0.05f;
// The gap between the two limits keeps a stick hovering around one value from counting as both let
// go and moved: 0.45 neither arms an axis nor answers with it.
constexpr float kAxisRest = 0.3f;   // a pad axis within this counts as let go
constexpr float kAxisMoved = 0.6f;  // and past this as moved on purpose

static_assert(kPadButtons == 15 && kPadAxes == 6, "ControlsPage's held and armed arrays follow the pad layout");

// The next value on a grid of `step` from `v` in `direction`, within lo..hi: a value between
// two grid points (a shipped 0.19) goes to the nearer one that way.
float StepOnGrid(float v, int direction, float step, float lo, float hi) {
  // The 1e-3 absorbs float error for a value already on the grid: 0.20 at step 0.05 gives n near
  // 4, so up is floor(4.001) + 1 = 5, or 0.25, and down is ceil(3.999) - 1 = 3, or 0.15. Without
  // it, an n just under 4 would step up to 4 again and the value would not move.
  const float n = v / step;
  const float next = direction > 0 ? std::floor(n + 1e-3f) + 1 : std::ceil(n - 1e-3f) - 1;
  return std::clamp(next * step, lo, hi);
}

// Rounds instead of truncating, so a float just below a whole percent does not read one lower.
std::string Percent(float v) { return std::to_string(static_cast<int>(std::lround(v * 100))) + "%"; }

// Null without a main menu or its dialog; callers test for it.
ConfirmMenu* Dialog() {
  MainMenu* mm = MainMenu::mm_instance;
  return mm ? mm->confirmMenu.get() : nullptr;
}

void SetNavigation(bool on) {
  if (InputManager* im = InputManager::im_instance) im->canInput = on;
}

const InputState* State() {
  InputSystem* input = InputSystem::Current();
  return input ? &input->state() : nullptr;
}
}  // namespace

void ControlsPage::Start() {
  // The handlers keep a Ref and test it at the click, since they run long after Start has
  // returned.
  Ref<ControlsPage> self = this;
  for (size_t r = 0; r < rows.size(); ++r)
    for (size_t s = 0; s < rows[r].slots.size(); ++s)
      if (VR_ButtonDecorator* b = rows[r].slots[s].get())
        b->ClickComplete.Subscribe([self, r, s] {
          if (ControlsPage* p = self.get()) p->BeginCapture(r, s);
        }, this);
  if (ToggleSpriteButton* t = invertY.get())
    t->ClickComplete.Subscribe([self] {
      ControlsPage* p = self.get();
      if (!p) return;
      PlayerControls::Tuning tuning = PlayerControls::tuning();
      // The reference points into the local copy, so nothing changes until SetTuning takes the
      // whole struct back.
      bool& invert = p->device == Device::Keyboard ? tuning.invertMouseY : tuning.invertStickY;
      invert = !invert;
      PlayerControls::SetTuning(tuning);
      p->Refresh();
    }, this);
  if (ListButton* l = sensitivity.get()) {
    if (VR_ButtonDecorator* b = l->leftArrowBtn.get()) b->ClickComplete.Subscribe([self] { if (self) self->StepSensitivity(-1); }, this);
    if (VR_ButtonDecorator* b = l->rightArrowBtn.get()) b->ClickComplete.Subscribe([self] { if (self) self->StepSensitivity(+1); }, this);
  }
  if (ListButton* l = deadZone.get()) {
    if (VR_ButtonDecorator* b = l->leftArrowBtn.get()) b->ClickComplete.Subscribe([self] { if (self) self->StepDeadZone(-1); }, this);
    if (VR_ButtonDecorator* b = l->rightArrowBtn.get()) b->ClickComplete.Subscribe([self] { if (self) self->StepDeadZone(+1); }, this);
  }
  if (VR_ButtonDecorator* b = restoreDefaults.get())
    b->ClickComplete.Subscribe([self] { if (self) self->AskRestoreDefaults(); }, this);
  Refresh();
}

void ControlsPage::OnEnable() { Refresh(); }

void ControlsPage::OnDisable() {
  // Cancelling comes first because it sets releaseNavFrame_, which the next test then finds.
  // Navigation is given back here at once, without waiting for another Update; otherwise the menus
  // could stay deaf after the page is hidden.
  if (capturing_) CancelCapture();
  if (releaseNavFrame_) {
    SetNavigation(true);
    releaseNavFrame_ = 0;
  }
}

VR_ButtonDecorator* ControlsPage::FirstButton() const {
  return rows.empty() || rows.front().slots.empty() ? nullptr : rows.front().slots.front().get();
}

std::string ControlsPage::IdleHint() const {
  return device == Device::Keyboard ? "Pick an action, then press its new key" : "Pick an action, then press its new button";
}

void ControlsPage::Refresh() {
  for (size_t r = 0; r < rows.size(); ++r)
    for (size_t s = 0; s < rows[r].labels.size(); ++s) {
      Text* t = rows[r].labels[s].get();
      // The slot being captured keeps its prompt; its binding is written back once capturing_ is
      // false.
      if (!t || (capturing_ && r == captureRow_ && s == captureSlot_)) continue;
      const Control c = PlayerControls::Get(*rows[r].action, s);
      const std::string name = c.kind == Kind::None ? "-" : PlayerControls::DisplayName(c);
      if (t->text != name) t->text = name;
    }
  const PlayerControls::Tuning& tuning = PlayerControls::tuning();
  if (ToggleSpriteButton* t = invertY.get())
    t->SetStateSprite(device == Device::Keyboard ? tuning.invertMouseY : tuning.invertStickY);
  if (ListButton* l = sensitivity.get())
    l->SetLabel(Percent(device == Device::Keyboard ? tuning.mouseSensitivity : tuning.stickSensitivity), false);
  if (ListButton* l = deadZone.get()) l->SetLabel(Percent(tuning.deadZone), false);
  if (Text* h = hint.get(); h && !capturing_) h->text = IdleHint();
  if (CanvasGroup* layout = layoutPicture.get()) DescribeGamepad(layout);
}

void ControlsPage::BeginCapture(size_t row, size_t slot) {
  if (row >= rows.size() || slot >= rows[row].labels.size()) return;
  if (ConfirmMenu* c = Dialog(); c && c->IsShown()) return;
  // Ending an earlier capture puts that slot's binding name back before the new slot takes over
  // the capture fields.
  if (capturing_) EndCapture();
  capturing_ = true;
  captureRow_ = row;
  captureSlot_ = slot;
  captureFrame_ = Time::frameCount;
  captureSeconds_ = 0;
  // A capture that ended just before may have scheduled the return of navigation; left standing,
  // it would switch the menus on again in the middle of this one.
  releaseNavFrame_ = 0;
  // The pad's buttons steer the menus: while the page waits they answer it instead.
  SetNavigation(false);
  const InputState* state = State();
  // Buttons already down now, such as the one that clicked the slot, are recorded as held and
  // count only after being let go and pressed again. Axes likewise start unarmed.
  for (size_t i = 0; i < padHeld_.size(); ++i) padHeld_[i] = state && state->padButtons[i];
  axisArmed_.fill(false);
  using Part = PlayerControls::Action::Part;
  const PlayerControls::Action& a = *rows[row].action;
  const char* prompt = a.part == Part::PadButtons ? "Press a button"
                       : a.part == Part::PadStick ? "Move a stick"
                       : a.part == Part::PadTrigger ? "Pull a trigger"
                                                    : "Press a key";
  if (Text* t = rows[row].labels[slot].get()) t->text = prompt;
  if (Text* h = hint.get())
    h->text = std::string(prompt) + " for " + a.label + (device == Device::Keyboard ? " - Escape cancels" : " - or wait to cancel");
}

void ControlsPage::EndCapture() {
  // Must be cleared before Refresh, which skips the captured slot and the hint while it is set.
  capturing_ = false;
  // Navigation comes back a frame later: the key or button that answered must not also
  // press the selected button or go back a page.
  releaseNavFrame_ = Time::frameCount + 1;
  Refresh();
}

void ControlsPage::CancelCapture() {
  if (!capturing_) return;
  EndCapture();
}

void ControlsPage::Update() {
  if (releaseNavFrame_ && Time::frameCount >= releaseNavFrame_) {
    releaseNavFrame_ = 0;
    SetNavigation(true);
  }
  // The frame of the click itself is skipped, so the press that began the capture cannot also
  // answer or cancel it.
  if (!capturing_ || Time::frameCount <= captureFrame_) return;
  captureSeconds_ += Time::unscaledDeltaTime;
  bool mouseDown = false;
  for (int b = 0; b < 3; ++b) mouseDown = mouseDown || Input::GetMouseButtonDown(b);
  // Tested ahead of the key scan, so Escape cancels here and is never offered as a binding.
  if (Input::GetKeyDown(KeyCode::Escape) || mouseDown || captureSeconds_ >= kCaptureSeconds) {
    CancelCapture();
    return;
  }
  const PlayerControls::Action& a = *rows[captureRow_].action;
  if (device == Device::Keyboard) {
    // Stops short of the joystick codes. If two keys go down in the same frame, the lower code
    // wins.
    for (int k = static_cast<int>(KeyCode::None) + 1; k < static_cast<int>(KeyCode::JoystickButton0); ++k)
      if (Input::GetKeyDown(static_cast<KeyCode>(k))) {
        Offer({Kind::Key, k});
        return;
      }
    return;
  }
  const InputState* state = State();
  if (!state) return;
  for (size_t i = 0; i < padHeld_.size(); ++i) {
    const bool down = state->padButtons[i] && !padHeld_[i];
    // Updated before the fit test, so a button that does not suit the action is passed over once
    // and the capture goes on waiting.
    padHeld_[i] = state->padButtons[i];
    const Control c{Kind::PadButton, static_cast<int>(i)};
    if (down && PlayerControls::Fits(a, c)) {
      Offer(c);
      return;
    }
  }
  for (size_t i = 0; i < axisArmed_.size(); ++i) {
    const float v = std::fabs(state->padAxes[i]);
    // An axis resting at 0.8 when the capture starts is ignored until it has dropped below 0.3;
    // from then on, reaching 0.6 in either direction offers it.
    if (v < kAxisRest) axisArmed_[i] = true;
    const Control c{Kind::PadAxis, static_cast<int>(i)};
    if (axisArmed_[i] && v >= kAxisMoved && PlayerControls::Fits(a, c)) {
      Offer(c);
      return;
    }
  }
}

void ControlsPage::Offer(const Control& control) {
  if (!capturing_) return;
  const size_t row = captureRow_, slot = captureSlot_;
  const PlayerControls::Action& action = *rows[row].action;
  EndCapture();
  if (!PlayerControls::Fits(action, control)) return;
  const PlayerControls::Holder holder = PlayerControls::FindHolder(device, control);
  if (!holder.action) {
    PlayerControls::Assign(action, slot, control);
  } else if (holder.action == &action) {
    // The same control in the same slot changes nothing; in the action's other slot the two trade
    // places without a question.
    if (holder.slot != slot) PlayerControls::Swap(action, slot, control, holder);
  } else if (ConfirmMenu* c = Dialog()) {
    Ref<ControlsPage> self = this;
    // Holds copies of the control and its holder, as the answer comes after Offer has returned.
    // "No" makes the dialog drop this action, so the bindings stay as they were.
    c->currentConfirm = [self, a = &action, slot, control, holder] {
      PlayerControls::Swap(*a, slot, control, holder);
      if (ControlsPage* p = self.get()) p->Refresh();
    };
    // The dialog runs the navigation from here.
    releaseNavFrame_ = 0;
    SetNavigation(true);
    const Control old = PlayerControls::Get(action, slot);
    const std::string name = PlayerControls::DisplayName(control);
    const std::string message =
        name + " is bound to " + holder.action->label + ". " +
        (old.kind == Kind::None ? "Move it to " + std::string(action.label) + "?"
                                : "Swap them? " + std::string(action.label) + " takes " + name + ", " +
                                      holder.action->label + " takes " + PlayerControls::DisplayName(old) + ".");
    // The prices are 0 because SetDescription discards currentConfirm when the player cannot
    // afford the coins.
    c->ShowDescription(false, "Already in use", message, 0, 0, page.get(), rows[row].slots[slot].get(), nullptr);
  }
  Refresh();
}

void ControlsPage::DescribeGamepad(CanvasGroup* layout) {
  if (!layout) return;
  auto first = [](const char* label) {
    // Matches on the exact label text, so renaming an action's label without changing it here
    // makes the picture read "None".
    for (const auto& a : PlayerControls::Actions(Device::Gamepad))
      if (std::string(a.label) == label) return PlayerControls::DisplayName(PlayerControls::Get(a, 0));
    return std::string("None");
  };
  // Names that differ only in their last two characters, as in "Left Stick X" and "Left Stick Y",
  // shrink to the shared part; others are shown as "x / y". The length test keeps the unsigned
  // subtraction from wrapping and the shared part from being empty.
  std::string x = first("Steer"), y = first("Climb and dive");
  // One stick for both: "Left Stick".
  const std::string steer = x.size() > 2 && y.size() > 2 && x.substr(0, x.size() - 2) == y.substr(0, y.size() - 2)
                                ? x.substr(0, x.size() - 2)
                                : x + " / " + y;
  const std::string lines[] = {steer + " - steer", first("Main weapon trigger") + " / " + first("Main weapon") + " - main weapon",
                               first("Second weapon trigger") + " / " + first("Second weapon") + " - second weapon or skill",
                               first("Pause") + " - pause"};
  // Lines go to the text components in the order they are returned, so reordering the picture's
  // children moves the captions. Texts beyond the fourth are left alone.
  size_t i = 0;
  // Also while the picture's page is hidden, as it is when the gamepad page changes it.
  for (Text* t : layout->gameObject()->GetComponentsInChildren<Text>(true)) {
    if (i == std::size(lines)) break;
    if (t->text != lines[i]) t->text = lines[i];
    ++i;
  }
}

void ControlsPage::StepSensitivity(int direction) {
  PlayerControls::Tuning t = PlayerControls::tuning();
  float& v = device == Device::Keyboard ? t.mouseSensitivity : t.stickSensitivity;
  const float next = StepOnGrid(v, direction, kSensitivityStep, PlayerControls::kMinSensitivity, PlayerControls::kMaxSensitivity);
  // An unchanged value means the clamp held it at the end of its range; the shake answers the
  // click and nothing is stored.
  if (next == v) {
    if (ListButton* l = sensitivity.get()) l->Shake();
    return;
  }
  v = next;
  PlayerControls::SetTuning(t);
  Refresh();
}

void ControlsPage::StepDeadZone(int direction) {
  PlayerControls::Tuning t = PlayerControls::tuning();
  // The shipped 0.19 goes up to 0.20 or down to 0.15, and stays on the 0.05 grid from there.
  const float next = StepOnGrid(t.deadZone, direction, kDeadZoneStep, 0, PlayerControls::kMaxDeadZone);
  if (next == t.deadZone) {
    if (ListButton* l = deadZone.get()) l->Shake();
    return;
  }
  t.deadZone = next;
  PlayerControls::SetTuning(t);
  Refresh();
}

void ControlsPage::AskRestoreDefaults() {
  ConfirmMenu* c = Dialog();
  const InputManager* im = InputManager::im_instance;
  if (!c || c->IsShown() || (im && !im->canInput)) return;
  if (capturing_) CancelCapture();
  Ref<ControlsPage> self = this;
  // Copied now, so that "Yes" restores the device the question named, whatever the page shows by
  // then.
  const Device d = device;
  c->currentConfirm = [self, d] {
    PlayerControls::RestoreDefaults(d);
    if (ControlsPage* p = self.get()) p->Refresh();
  };
  const char* what = d == Device::Keyboard ? "Put every key and the mouse back as the game ships them?"
                                           : "Put every button, stick and the dead zone back as the game ships them?";
  c->ShowDescription(false, "Restore defaults", what, 0, 0, page.get(), restoreDefaults.get(), nullptr);
}
