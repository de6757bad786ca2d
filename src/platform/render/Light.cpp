/*
 * Keeps the list that All returns in step with lights being enabled, disabled and destroyed,
 * through RendererRegistry.
 */
#include "platform/render/Light.h"

#include "platform/render/RendererRegistry.h"

Light::~Light() { RendererRegistry<Light>::Remove(this); }
const std::vector<Light*>& Light::All() { return RendererRegistry<Light>::All(); }
void Light::OnEnable() { RendererRegistry<Light>::Add(this); }
void Light::OnDisable() { RendererRegistry<Light>::Remove(this); }
