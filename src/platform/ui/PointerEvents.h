// The UI handler interfaces, which components derive from next to Behaviour, and how events
// reach them: Execute calls every enabled handler of the kind on one object; ExecuteHierarchy
// bubbles from an object up to the first ancestor that has such a handler.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/ui/PointerEventData.h"

class IPointerEnterHandler {
 public:
  virtual void OnPointerEnter(PointerEventData& eventData) = 0;
 protected:
  ~IPointerEnterHandler() = default;
};
class IPointerExitHandler {
 public:
  virtual void OnPointerExit(PointerEventData& eventData) = 0;
 protected:
  ~IPointerExitHandler() = default;
};
class IPointerDownHandler {
 public:
  virtual void OnPointerDown(PointerEventData& eventData) = 0;
 protected:
  ~IPointerDownHandler() = default;
};
class IPointerUpHandler {
 public:
  virtual void OnPointerUp(PointerEventData& eventData) = 0;
 protected:
  ~IPointerUpHandler() = default;
};
class IPointerClickHandler {
 public:
  virtual void OnPointerClick(PointerEventData& eventData) = 0;
 protected:
  ~IPointerClickHandler() = default;
};
class ISelectHandler {
 public:
  virtual void OnSelect(BaseEventData& eventData) = 0;
 protected:
  ~ISelectHandler() = default;
};
class IDeselectHandler {
 public:
  virtual void OnDeselect(BaseEventData& eventData) = 0;
 protected:
  ~IDeselectHandler() = default;
};
class ISubmitHandler {
 public:
  virtual void OnSubmit(BaseEventData& eventData) = 0;
 protected:
  ~ISubmitHandler() = default;
};

namespace ExecuteEvents {
// Live, enabled handlers only: a disabled component or one on an inactive object gets nothing.
template <class Handler>
bool CanHandle(const GameObject* target) {
  if (!target || !target->activeInHierarchy()) return false;
  for (const auto& c : target->components())
    if (dynamic_cast<Handler*>(c.get()) && c->isActiveAndEnabled()) return true;
  return false;
}

template <class Handler, class Data, class Arg>
bool Execute(GameObject* target, Data& data, void (Handler::*fn)(Arg&)) {
  if (!target || !target->activeInHierarchy()) return false;
  bool handled = false;
  // By index: a handler may add components, which run from the next event on.
  const auto& list = target->components();
  const size_t n = list.size();
  for (size_t i = 0; i < n; ++i) {
    Behaviour* b = list[i].get();
    auto* h = dynamic_cast<Handler*>(b);
    if (!h || !b->isActiveAndEnabled()) continue;
    (h->*fn)(data);
    handled = true;
  }
  return handled;
}

// The object itself or its nearest ancestor with a live handler of the kind.
template <class Handler>
GameObject* GetEventHandler(GameObject* root) {
  for (GameObject* go = root; go; go = go->transform().parent() ? go->transform().parent()->gameObject() : nullptr)
    if (CanHandle<Handler>(go)) return go;
  return nullptr;
}

// Sends the event to GetEventHandler's object and returns it (none if nobody handles it).
template <class Handler, class Data, class Arg>
GameObject* ExecuteHierarchy(GameObject* root, Data& data, void (Handler::*fn)(Arg&)) {
  GameObject* target = GetEventHandler<Handler>(root);
  if (target) Execute(target, data, fn);
  return target;
}
}  // namespace ExecuteEvents
