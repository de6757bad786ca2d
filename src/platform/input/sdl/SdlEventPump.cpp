/*
 * Hands every event polled from SDL to the listeners in one process-wide list, in the order they
 * were added.
 */
#include "platform/input/sdl/SdlEventPump.h"

#include <algorithm>
#include <vector>

namespace {
struct Entry {
  int id;
  SdlEventPump::Listener listener;
};
std::vector<Entry>& Listeners() {
  static std::vector<Entry> listeners;
  return listeners;
}
// Ids only count up and are not reused, so a stale id cannot remove a newer listener.
int g_nextId = 1;
}  // namespace

namespace SdlEventPump {
int AddListener(Listener listener) {
  Listeners().push_back({g_nextId, std::move(listener)});
  return g_nextId++;
}

void RemoveListener(int id) {
  auto& l = Listeners();
  l.erase(std::remove_if(l.begin(), l.end(), [id](const Entry& e) { return e.id == id; }), l.end());
}

void Pump() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    // Indexed: a listener may add another while we dispatch.
    for (size_t i = 0; i < Listeners().size(); ++i) Listeners()[i].listener(event);
  }
}
}  // namespace SdlEventPump
