// The player's race plane: the model of the plane last chosen in the hangar, painted as the
// player set it up, with the race controller, the flight model and the plane's sounds but no
// weapons. Tagged "Player", which is how the race set-up finds it. And the ghost of the best
// lap: the same model, see-through and pale, with nothing that collides or sounds.
#pragma once

class GameObject;
class RacerController;
class Transform;

RacerController* PlaceRacePlane(const Transform& spawn);
// Hidden until a race has a lap to replay.
GameObject* PlaceRaceGhost(const RacerController& racer);
