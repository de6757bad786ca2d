/*
 * Update settles the centre object, the scale and the screen corner, and OnGUI draws the radar
 * from them. Finding blips is split in two: a cached list of objects with a listed tag, rebuilt
 * when the world's objects or the tags change, and a filter on each draw for what may have changed
 * since. World offsets from the player become pixels, and icons that would cross the radar's
 * circle are dropped. Draw order sets the layering: backing, icons, face, compass.
 */
#include "plane/RadarSystem.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "platform/core/World.h"
#include "platform/render/Texture.h"
#include "platform/ui/GUI.h"
#include "platform/window/Screen.h"


Vector2 RadarSystem::Corner() const {
  const float w = static_cast<float>(Screen::width);
  const float h = static_cast<float>(Screen::height);
  // Halved as an integer, so an odd width still gives a whole pixel: 1365 gives 682.
  const float halfW = static_cast<float>(Screen::width / 2);
  switch (PositionAlignment) {
    case RadarAlignment::None: return {0, 0};
    case RadarAlignment::LeftTop: return {0, 0};
    case RadarAlignment::RightTop: return {w - Size, 0};
    case RadarAlignment::LeftBot: return {0, h - Size};
    case RadarAlignment::RightBot: return {w - Size, h - Size};
    case RadarAlignment::MiddleTop: return {halfW - Size / 2, Size};
    case RadarAlignment::MiddleBot: return {halfW - Size / 2, h - Size};
  }
  return {0, 0};
}

void RadarSystem::RefreshBlips() {
  const World& world = World::Current();
  // Both must match: the version catches changes to the world's objects, the tag comparison an
  // edit of EnemyTag while the objects stay the same.
  if (blipsVersion_ == world.objectsVersion() && blipTags_ == EnemyTag) return;
  blipsVersion_ = world.objectsVersion();
  blipTags_ = EnemyTag;
  blips_.clear();
  for (const auto& go : world.objects())
    if (std::find(EnemyTag.begin(), EnemyTag.end(), go->tag) != EnemyTag.end()) blips_.push_back(go.get());
}

void RadarSystem::Update() {
  if (!Player) Player = gameObject();
  if (Scale <= 0) Scale = 1;
  inposition = Corner() + PositionOffset;
}

// The player lands on the radar's centre at any scale, since k / Scale is Size / 2. With Size 400
// and Scale 2, k is 400, and an object 100 units along x gets (100 + 400) / 2 = 250, 50 pixels
// right of the centre. z is subtracted because GUI y grows downwards.
Vector2 RadarSystem::ConvertToNavPosition(const Vector3& pos) const {
  const GameObject* player = Player.get();
  if (!player) return {0, 0};
  const Vector3 p = player->transform().position();
  const float k = Size * Scale * 0.5f;
  return {inposition.x + ((pos.x - p.x) + k) / Scale, inposition.y + (k - (pos.z - p.z)) / Scale};
}

void RadarSystem::DrawNav(const std::vector<GameObject*>& enemylists, const Texture* navtexture) const {
  const GameObject* player = Player.get();
  if (!player) return;
  const Vector3 centre = player->transform().position();
  const Vector2 c = inposition + Vector2(Size / 2, Size / 2);
  const int iconW = navtexture ? navtexture->width() : 0;
  const int iconH = navtexture ? navtexture->height() : 0;
  // Icons shrink as the map zooms out, but a Scale below 1 doesn't enlarge them.
  const float s = Scale > 1 ? Scale : 1;
  for (const GameObject* o : enemylists) {
    const Vector3 pos = o->transform().position();
    // The range widens with the scale: Distance 100 at Scale 2 reaches 200 units, which is 100
    // pixels on the map. Height counts towards this distance though the map doesn't show it.
    if (glm::length(pos - centre) > Distance * Scale) continue;
    const Vector2 p = ConvertToNavPosition(pos);
    // Only icons wholly inside the radar's inscribed circle.
    if (!(glm::length(p - c) + static_cast<float>(iconW / 2) < Size / 2)) continue;
    const float w = static_cast<float>(iconW) / s;
    const float h = static_cast<float>(iconH) / s;
    GUI::DrawTexture(Rect(p.x - w / 2, p.y - h / 2, w, h), navtexture);
  }
}

void RadarSystem::OnGUI() {
  if (!Show) return;
  GUI::color = Color{ColorMult.r, ColorMult.g, ColorMult.b, Alpha};
  const Vector2 c = inposition + Vector2(Size / 2, Size / 2);
  const float yaw = transform().eulerAngles().y;
  if (MapRotation) GUIUtility::RotateAroundPivot(-yaw, c);
  RefreshBlips();
  if (NavBack) GUI::DrawTexture(Rect(inposition.x, inposition.y, Size, Size), NavBack.get());
  for (size_t i = 0; i < EnemyTag.size(); ++i) {
    // The live, active, non-prototype ones with this tag, in creation order.
    tagged_.clear();
    for (GameObject* go : blips_)
      if (go->lifeline()->alive && go->tag == EnemyTag[i] && go->activeInHierarchy() && !go->isPrototype())
        tagged_.push_back(go);
    DrawNav(tagged_, i < Navtexture.size() ? Navtexture[i].get() : nullptr);
  }
  if (NavBG) GUI::DrawTexture(Rect(inposition.x, inposition.y, Size, Size), NavBG.get());
  // Without MapRotation this turns the compass by the heading over a map that stays still.
  GUIUtility::RotateAroundPivot(yaw, c);
  if (const Texture* compass = NavCompass.get()) {
    const float w = static_cast<float>(compass->width());
    const float h = static_cast<float>(compass->height());
    GUI::DrawTexture(Rect(c.x - w / 2, c.y - h / 2, w, h), compass);
  }
}
