/*
 * Keeps the list of enabled grades: each joins when enabled and leaves when disabled or destroyed,
 * so no dead pointer stays.
 */
#include "platform/render/ColorGrading.h"

#include "platform/render/RendererRegistry.h"

ColorGrading::~ColorGrading() { RendererRegistry<ColorGrading>::Remove(this); }
const std::vector<ColorGrading*>& ColorGrading::All() { return RendererRegistry<ColorGrading>::All(); }
void ColorGrading::OnEnable() { RendererRegistry<ColorGrading>::Add(this); }
void ColorGrading::OnDisable() { RendererRegistry<ColorGrading>::Remove(this); }
