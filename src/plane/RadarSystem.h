// A screen-space radar drawn with the immediate-mode GUI: a square top-view map around a
// player object on which every object carrying one of the listed tags shows as a small icon,
// with a compass in the middle.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/math/Maths.h"

class Texture;

enum class RadarAlignment : int { None = 0, LeftTop = 1, RightTop = 2, LeftBot = 3, RightBot = 4, MiddleTop = 5, MiddleBot = 6 };

class RadarSystem : public Behaviour {
 public:
  Vector2 inposition{0, 0};  // the radar's top-left corner, pixels (GUI coordinates)
  float Size = 400;          // side, pixels
  float Distance = 100;      // world range shown
  float Alpha = 0.5f;        // overlay opacity
  std::vector<std::shared_ptr<Texture>> Navtexture;  // one icon per tag
  std::vector<std::string> EnemyTag;                 // the tags shown
  std::shared_ptr<Texture> NavCompass;  // drawn at the centre at its own size
  std::shared_ptr<Texture> NavBG;       // the radar face
  std::shared_ptr<Texture> NavBack;     // optional, under the icons: keeps clouds and sky from showing through
  Vector2 PositionOffset{0, 0};
  float Scale = 1;  // 0 or less is taken as 1
  RadarAlignment PositionAlignment = RadarAlignment::None;
  bool MapRotation = false;  // turn the map with the radar object's heading
  Ref<GameObject> Player;    // the map's centre; the radar's own object when unset
  bool Show = true;
  Color ColorMult = Color::White();

  void Update() override;
  void OnGUI() override;

  Vector2 ConvertToNavPosition(const Vector3& pos) const;
  void DrawNav(const std::vector<GameObject*>& enemylists, const Texture* navtexture) const;

 private:
  Vector2 Corner() const;
  void RefreshBlips();
  // Every object that carried one of the tags when the world's objects last changed, in
  // creation order (objects are tagged as they are made); checked again each frame.
  std::vector<GameObject*> blips_;
  unsigned long long blipsVersion_ = ~0ull;
  std::vector<std::string> blipTags_;  // the EnemyTag that blips_ was made for
  std::vector<GameObject*> tagged_;  // reused every frame
};
