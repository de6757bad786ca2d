// The pictures the game paints in code: decal emblems, weapon and skill icons and plane
// thumbnails, registered by id ("decal/star", "icon/gun", "thumb/kestrel", ...) and made on
// first use.
#pragma once

void RegisterPictures();
