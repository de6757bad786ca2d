// "PlaneGallery": every catalogue plane on show in two paint jobs with team colours and
// emblems, for judging the models and paint by eye; the line-up turns through three poses,
// two seconds each (front three-quarter, side, rear three-quarter).
#pragma once

void RegisterPlaneGalleryScene();
