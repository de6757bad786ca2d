// The player's own controls: the shipped bindings (assets/input.json) with the player's
// remapped keys, buttons and sticks over them, and the flight tuning (invert Y, mouse and
// stick sensitivity, the sticks' dead zone). Kept in the plain preferences under "Controls.",
// readable by hand ("Controls.Keys.Fire1": "left ctrl, e"), and pushed into the live bindings
// at every change. Only what differs from the shipped bindings is stored, so a changed
// default still reaches every action the player left alone.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

class PlayerControls {
 public:
  enum class Device { Keyboard, Gamepad };

  // What fills one slot of an action.
  struct Control {
    enum class Kind { None, Key, PadButton, PadAxis };
    Kind kind = Kind::None;
    int code = 0;  // a KeyCode, PadButton or PadAxis
    bool operator==(const Control&) const = default;
  };

  // One action the player can remap: a button of the bindings, or one direction of an axis.
  struct Action {
    enum class Part { Keys, PositiveKeys, NegativeKeys, PadButtons, PadStick, PadTrigger };
    const char* label;    // as the controls page names it
    const char* binding;  // the binding's name in the bindings file
    Part part;
  };

  struct Tuning {
    bool invertMouseY = false;   // the mouse moved up climbs instead of diving
    bool invertStickY = false;   // the stick pushed up climbs instead of diving
    float mouseSensitivity = 1;  // times the shipped mouse sensitivity, kMinSensitivity..kMaxSensitivity
    float stickSensitivity = 1;  // times the stick's deflection in flight, same range
    float deadZone = 0.19f;      // sticks read 0 below this, 0..kMaxDeadZone
    bool operator==(const Tuning&) const = default;
  };
  static constexpr float kMinSensitivity = 0.25f;
  static constexpr float kMaxSensitivity = 3.0f;
  static constexpr float kMaxDeadZone = 0.6f;
  static constexpr size_t kSlots = 2;  // keys or pad buttons per action; a stick or trigger has one

  // The remappable actions of a device, in the order the controls page lists them.
  static const std::vector<Action>& Actions(Device device);
  static size_t SlotCount(const Action& action);

  // Reads the stored controls over the live binder's shipped bindings and binds them. Stored
  // entries that cannot be read are skipped with one warning each and keep the shipped value.
  static void Load();
  static const Tuning& tuning();
  static Control Get(const Action& action, size_t slot);

  // Where a control is bound already, among the actions of its device; none is {nullptr, 0}.
  struct Holder {
    const Action* action = nullptr;
    size_t slot = 0;
  };
  static Holder FindHolder(Device device, const Control& control);
  // Whether `control` can fill a slot of `action` (a key for keys, a stick for a steering axis...).
  static bool Fits(const Action& action, const Control& control);
  // Puts `control` into the slot (after the last one held when the slot is empty), binds and stores.
  static void Assign(const Action& action, size_t slot, const Control& control);
  // `control`, now held by `holder`, goes into the slot; what the slot held goes to the holder.
  static void Swap(const Action& action, size_t slot, const Control& control, const Holder& holder);
  static void SetTuning(const Tuning& tuning);
  // The shipped bindings of every action of the device and its half of the tuning, stored.
  static void RestoreDefaults(Device device);

  // "Left Ctrl", "Right Shoulder", "Left Stick X"; "None" for an empty slot.
  static std::string DisplayName(const Control& control);
  // The preferences key of an action's stored controls.
  static std::string StoreKey(const Action& action);
};
