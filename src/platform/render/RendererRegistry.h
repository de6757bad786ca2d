// The components a frame draws keep themselves in a list while they are enabled on an active
// object, so the renderer walks only what can be seen instead of every behaviour.
#pragma once

#include <algorithm>
#include <vector>

template <class T>
class RendererRegistry {
 public:
  // In the order the components were enabled.
  static const std::vector<T*>& All() { return List(); }
  static void Add(T* item) {
    auto& l = List();
    if (std::find(l.begin(), l.end(), item) == l.end()) l.push_back(item);
  }
  static void Remove(T* item) {
    auto& l = List();
    l.erase(std::remove(l.begin(), l.end(), item), l.end());
  }

 private:
  static std::vector<T*>& List() {
    static std::vector<T*> list;
    return list;
  }
};
