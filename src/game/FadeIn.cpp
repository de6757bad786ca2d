/*
 * Waits out the delay, then tweens one material colour from whatever it is at that moment to
 * endColor.
 */
#include "game/FadeIn.h"

#include <functional>

#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/tween/Tweens.h"

void FadeIn::Start() { StartCoroutine(Fade()); }

Routine FadeIn::Fade() {
  co_await WaitForSeconds(delay);
  MeshRenderer* r = rend;
  if (!r) co_return;
  Material* m = r->material();
  // The lambdas hold their own copy, so they never reach back into this component.
  const std::string property = matString;
  Tweens::To(r, std::function<Color()>([m, property] { return m->GetColor(property); }),
             std::function<void(Color)>([m, property](Color c) { m->SetColor(property, c); }), endColor, duration);
}
