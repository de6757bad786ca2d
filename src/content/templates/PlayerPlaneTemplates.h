// The player-flown plane templates "plane/<key>" for every catalogue plane: its model with a
// body, a collider, the flight model, damage, the player's steering, its weapons, a camera
// anchor and speed lines. They replace the catalogue's model-only placeholders under the same
// names. The hull and handling are shared with the computer-flown templates.
#pragma once

#include <string>

#include "content/meshes/PlaneModel.h"

class FlightSystem;
class GameObject;
class MeshRenderer;
class Template;
struct PlaneConfig;

void RegisterPlayerPlaneTemplates();

// A plane's root with its visual container, painted body, rigid body, box collider around the
// model and damage manager; `renderer` receives the body's renderer.
GameObject* BuildPlaneHull(const std::string& key, MeshRenderer*& renderer);
// Top speed and steering gains of the plane's model.
void ApplyHandling(FlightSystem& flight, PlaneStyle style);
// The catalogue record naming `handle` as its player or computer plane, once the game
// manager has loaded the catalogue.
PlaneConfig* PlaneRecordFor(const Template* handle);
