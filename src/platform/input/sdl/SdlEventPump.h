// The one place SDL's event queue is drained. Input devices, the window and anything else that
// cares about SDL events register a listener; Pump hands each event to every listener.
// The SDL input device pumps once at the start of each frame.
#pragma once

#include <SDL.h>

#include <functional>

namespace SdlEventPump {
using Listener = std::function<void(const SDL_Event&)>;
int AddListener(Listener listener);
void RemoveListener(int id);
void Pump();
}  // namespace SdlEventPump
