/*
 * Holds the quality values and their defaults; a default changed here must change in Reset as
 * well.
 */
#include "platform/render/QualitySettings.h"

float QualitySettings::renderScale = 1.0f;
int QualitySettings::msaaSamples = 4;
float QualitySettings::drawDistance = 1e9f;
float QualitySettings::cloudDensity = 1.0f;
float QualitySettings::particleDensity = 1.0f;

void QualitySettings::Reset() {
  renderScale = 1.0f;
  msaaSamples = 4;
  drawDistance = 1e9f;
  cloudDensity = 1.0f;
  particleDensity = 1.0f;
}
