// "EffectsGallery" (build index 201): every effect template on show, restarted whenever it
// ends, for judging the effects by eye. The camera takes three views in turn, six seconds each:
// all effects side by side under labels (from 0 s), a chase view behind a burning plane that
// fires tracers and a missile at a target ahead until it blows up, once every 4.5 s (from 6 s),
// and the eight instruction pictures (from 12 s).
#pragma once

void RegisterEffectsGalleryScene();
