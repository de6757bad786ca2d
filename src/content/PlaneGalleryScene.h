// "PlaneGallery": every catalogue plane on show in two paint jobs with team colours and
// emblems, for judging the models and paint by eye (and from other angles with --camera).
#pragma once

void RegisterPlaneGalleryScene();
