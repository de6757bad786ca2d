/*
 * Climbs from an object to the root; the first enabled group that forbids input or ignores its
 * parents decides.
 */
#include "platform/ui/CanvasGroup.h"

bool CanvasGroup::InteractableAt(const GameObject& go) {
  for (const Transform* t = &go.transform(); t; t = t->parent()) {
    const auto* g = t->gameObject()->GetComponent<CanvasGroup>();
    if (!g || !g->isActiveAndEnabled()) continue;
    if (!g->interactable) return false;
    if (g->ignoreParentGroups) return true;
  }
  return true;
}
