// Records a run's input as an input script (the format ScriptedInput plays), so that a live
// session can be replayed headless. Add it after every other device: each frame it notes
// what they changed, stamped with the frame's time. It records device input (keys, mouse,
// touches, tilt, pads, joysticks) and the axes and buttons a script set outright, not what
// the bindings derive from them, so a replay goes through the bindings again.
#pragma once

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/input/InputSystem.h"

class InputRecorder : public InputDevice {
 public:
  // Opens (and empties) the file now, so that a path that cannot be written is reported
  // before the run; nothing when it cannot be opened, with `error` saying why.
  static std::unique_ptr<InputRecorder> Open(const std::string& path, std::string& error);
  // Writes the script; the file holds a complete script once the recorder is gone.
  ~InputRecorder() override;

  void Poll(InputState& state) override;
  // The script recorded so far, as it will be written.
  std::string Script() const;

 private:
  InputRecorder() = default;

  std::string path_;
  std::ofstream out_;
  std::vector<std::string> events_;  // one JSON object per event, in time order
  InputState last_;                  // what the previous frame looked like
};
