// Shaders as the game sees them: a name, the named properties a material of it carries (with
// their defaults) and how it draws (queue, blending, culling, depth). The GLSL sources live
// here too; the renderer compiles them once it has a GL context, so headless runs can make
// materials of any shader.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Maths.h"

enum class ShaderPropertyType { Float, Color, Vector, Texture };
// What a texture property samples until a material sets one.
enum class DefaultTexture { White, Black, Clear, Grey };
enum class BlendMode { Opaque, Alpha, Additive };
enum class CullMode { Back, Front, Off };

// Drawing order: lower queues first; from Transparent on, back to front.
namespace RenderQueue {
constexpr int Background = 1000;
constexpr int Geometry = 2000;
constexpr int Transparent = 3000;
constexpr int Overlay = 4000;  // over everything the camera drew, without depth test
}  // namespace RenderQueue

struct ShaderProperty {
  std::string name;
  int id = -1;  // Shader::PropertyToID(name)
  ShaderPropertyType type = ShaderPropertyType::Float;
  Vector4 value{0, 0, 0, 0};  // default: a float in x, a colour or vector in xyzw
  DefaultTexture texture = DefaultTexture::White;
};

class Shader {
 public:
  // Built-in shaders: "Contrail/Lit", "Contrail/Plane", "Contrail/PlaneTranslucent",
  // "Contrail/Unlit", "Contrail/UnlitTransparent", "Contrail/Fade", "Contrail/LockOn",
  // "Contrail/Progress", "Contrail/UIProgress" (for UI pictures), "Contrail/Particles",
  // "Contrail/ParticlesAdditive", and the renderer's own "Hidden/Sky", "Hidden/UI",
  // "Hidden/ColorGrading", "Hidden/LitUntextured", "Hidden/LitTiled", their twins without point
  // lights "Hidden/LitUntexturedNoPoints" and "Hidden/LitTiledNoPoints", and
  // "Hidden/ParticlesHard". Unknown names
  // give nothing and log an error.
  static const Shader* Find(std::string_view name);
  static const std::vector<const Shader*>& All();
  // Property names map to small integers, shared by every shader and material.
  static int PropertyToID(std::string_view name);
  static const std::string& PropertyName(int id);

  const ShaderProperty* FindProperty(int id) const;
  bool transparent() const { return renderQueue >= RenderQueue::Transparent; }

  std::string name;
  int index = 0;  // position in All(), for the renderer's program table
  int renderQueue = RenderQueue::Geometry;
  BlendMode blend = BlendMode::Opaque;
  CullMode cull = CullMode::Back;
  bool depthWrite = true;
  bool depthTest = true;
  std::vector<ShaderProperty> properties;
  std::string vertexSource;
  std::string fragmentSource;
};
