// The desktop and touch input module: the mouse (left button) or each touch is a pointer
// that enters and exits what it is over, presses the topmost target and clicks it when
// released over the same handler. While the screen is touched the mouse is ignored; a mouse
// that has not yet moved from the corner or clicked is not a pointer. The Return key submits
// to the selected object.
#pragma once

#include <vector>

#include "platform/ui/BaseInputModule.h"

class StandaloneInputModule : public BaseInputModule {
 public:
  StandaloneInputModule();
  void Process() override;
  void DeactivateModule() override;

  const PointerEventData* mousePointer() const { return mouse_.get(); }

 private:
  PointerEventData& Pointer(std::unique_ptr<PointerEventData>& slot, int id);
  PointerEventData* TouchPointer(int fingerId);
  void MovePointer(PointerEventData& p, Vector2 position);
  void Press(PointerEventData& p);
  void Release(PointerEventData& p);
  void ProcessMouse();
  void ProcessTouches();

  std::unique_ptr<PointerEventData> mouse_;
  std::vector<std::unique_ptr<PointerEventData>> touches_;
};
