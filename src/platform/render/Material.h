// A shader plus values for its named properties ("_Color", "_MainTex", "_Alpha", ...). A new
// material starts from the shader's defaults; setting a property the shader does not declare
// stores it (it is read back and copied) but draws nothing.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Maths.h"
#include "platform/render/Shader.h"

class Texture;

class Material {
 public:
  // A null shader falls back to "Contrail/Lit".
  static std::shared_ptr<Material> Create(const Shader* shader, std::string name = {});
  static std::shared_ptr<Material> Create(std::string_view shaderName, std::string name = {});
  explicit Material(const Shader* shader);
  Material(const Material&) = default;
  Material& operator=(const Material&) = default;

  std::string name;

  const Shader* shader() const { return shader_; }
  // Keeps the values of properties that both shaders declare; the rest start at defaults.
  void SetShader(const Shader* shader);

  void SetFloat(std::string_view property, float value);
  void SetColor(std::string_view property, const Color& value);
  void SetVector(std::string_view property, const Vector4& value);
  void SetTexture(std::string_view property, std::shared_ptr<Texture> texture);
  // A property the material does not have reads as 0, clear, zero or no texture.
  float GetFloat(std::string_view property) const;
  Color GetColor(std::string_view property) const;
  Vector4 GetVector(std::string_view property) const;
  std::shared_ptr<Texture> GetTexture(std::string_view property) const;
  // True when the shader declares the property.
  bool HasProperty(std::string_view property) const;
  // Takes every property value of `other` (the shader stays this material's own).
  void CopyPropertiesFromMaterial(const Material& other);

  // "_Color" and "_MainTex", the two every stock shader has.
  Color color() const { return GetColor("_Color"); }
  void SetColor(const Color& c) { SetColor("_Color", c); }
  std::shared_ptr<Texture> mainTexture() const { return GetTexture("_MainTex"); }
  void SetMainTexture(std::shared_ptr<Texture> t) { SetTexture("_MainTex", std::move(t)); }

  // Fast paths by property id (Shader::PropertyToID), for code that sets a value per frame.
  void SetFloat(int id, float value);
  void SetColor(int id, const Color& value);
  float GetFloat(int id) const;

  struct Property {
    int id;
    ShaderPropertyType type;
    Vector4 value;
    std::shared_ptr<Texture> texture;
  };
  const std::vector<Property>& properties() const { return properties_; }
  const Property* FindProperty(int id) const { return Find(id); }
  int renderQueue() const { return shader_->renderQueue; }

 private:
  Property* Find(int id);
  const Property* Find(int id) const;
  Property& Slot(int id, ShaderPropertyType type);

  const Shader* shader_;
  std::vector<Property> properties_;
};
