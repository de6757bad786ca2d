// "EffectsGallery" (build index 201): every effect template on show, restarted whenever it
// ends, for judging the effects by eye. The camera takes three views in turn, six seconds each:
// all effects side by side under labels (from 0 s), a chase view behind a burning plane firing
// tracers and a missile through its speed lines (from 6 s), and the eight instruction pictures
// (from 12 s).
#pragma once

void RegisterEffectsGalleryScene();
