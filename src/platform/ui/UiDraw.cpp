/*
 * Keeps one program-wide list of quads, created on first use. Clearing it keeps its capacity, and
 * the quads only borrow their textures and materials.
 */
#include "platform/ui/UiDraw.h"

namespace {
std::vector<UiQuad>& List() {
  static std::vector<UiQuad> quads = [] {
    std::vector<UiQuad> q;
    q.reserve(4096);
    return q;
  }();
  return quads;
}
}  // namespace

namespace UiDraw {
void AddQuad(UiSpace space, const UiVertex (&v)[4], const Texture* texture, const Material* material) {
  List().push_back(UiQuad{{v[0], v[1], v[2], v[3]}, texture, space, 0.0f, material});
}
std::vector<UiQuad>& Quads() { return List(); }
void Clear() { List().clear(); }
}  // namespace UiDraw
