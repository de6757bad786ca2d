// The player's race plane: the model of the plane last chosen in the hangar, painted as the
// player set it up, with the race controller, the flight model and the plane's sounds but no
// weapons. Tagged "Player", which is how the race set-up finds it.
#pragma once

class RacerController;
class Transform;

RacerController* PlaceRacePlane(const Transform& spawn);
