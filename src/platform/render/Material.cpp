/*
 * Holds a material's values in a flat list of slots, seeded from its shader's declared defaults
 * and searched in order by property id. Setters go through Slot, which adds a slot when none has
 * the id; getters go through Find and leave the list alone. The versions that take a name turn it
 * into an id first. Switching shaders rebuilds the list and carries values over.
 */
#include "platform/render/Material.h"

#include "platform/render/Texture.h"

namespace {
const Shader* OrLit(const Shader* s) { return s ? s : Shader::Find("Contrail/Lit"); }
}  // namespace

std::shared_ptr<Material> Material::Create(const Shader* shader, std::string name) {
  auto m = std::make_shared<Material>(shader);
  m->name = std::move(name);
  return m;
}

std::shared_ptr<Material> Material::Create(std::string_view shaderName, std::string name) {
  return Create(Shader::Find(shaderName), std::move(name));
}

Material::Material(const Shader* shader) : shader_(OrLit(shader)) {
  properties_.reserve(shader_->properties.size());
  for (const auto& p : shader_->properties) properties_.push_back({p.id, p.type, p.value, nullptr});
}

void Material::SetShader(const Shader* shader) {
  shader = OrLit(shader);
  // Built in full before the members change, because `mine` points into the old list.
  std::vector<Property> next;
  next.reserve(shader->properties.size());
  for (const auto& p : shader->properties) {
    const Property* mine = Find(p.id);
    // The type must match too: a float stored under an id that the new shader declares as a colour
    // gives way to the default, and the loop below does not carry it over.
    next.push_back(mine && mine->type == p.type ? *mine : Property{p.id, p.type, p.value, nullptr});
  }
  // Values the new shader does not declare stay readable, as they were before the switch.
  for (const auto& mine : properties_)
    if (!shader->FindProperty(mine.id)) next.push_back(mine);
  shader_ = shader;
  properties_ = std::move(next);
}

Material::Property* Material::Find(int id) {
  for (auto& p : properties_)
    if (p.id == id) return &p;
  return nullptr;
}

const Material::Property* Material::Find(int id) const {
  for (const auto& p : properties_)
    if (p.id == id) return &p;
  return nullptr;
}

// Returns the slot with this id whatever its type, so `type` matters only when a slot is added.
// The reference holds until the next addition, which may move the list.
Material::Property& Material::Slot(int id, ShaderPropertyType type) {
  if (Property* p = Find(id)) return *p;
  // Starts at zero, so SetFloat of 0.5 on a new id stores (0.5, 0, 0, 0).
  properties_.push_back({id, type, {0, 0, 0, 0}, nullptr});
  return properties_.back();
}

void Material::SetFloat(int id, float value) { Slot(id, ShaderPropertyType::Float).value.x = value; }
void Material::SetColor(int id, const Color& value) { Slot(id, ShaderPropertyType::Color).value = value.ToVector(); }
float Material::GetFloat(int id) const {
  const Property* p = Find(id);
  return p ? p->value.x : 0.0f;
}

void Material::SetFloat(std::string_view property, float value) { SetFloat(Shader::PropertyToID(property), value); }
void Material::SetColor(std::string_view property, const Color& value) { SetColor(Shader::PropertyToID(property), value); }
void Material::SetVector(std::string_view property, const Vector4& value) {
  Slot(Shader::PropertyToID(property), ShaderPropertyType::Vector).value = value;
}
void Material::SetTexture(std::string_view property, std::shared_ptr<Texture> texture) {
  Slot(Shader::PropertyToID(property), ShaderPropertyType::Texture).texture = std::move(texture);
}

float Material::GetFloat(std::string_view property) const { return GetFloat(Shader::PropertyToID(property)); }

Color Material::GetColor(std::string_view property) const {
  const Property* p = Find(Shader::PropertyToID(property));
  if (!p) return Color::Clear();
  return {p->value.x, p->value.y, p->value.z, p->value.w};
}

Vector4 Material::GetVector(std::string_view property) const {
  const Property* p = Find(Shader::PropertyToID(property));
  return p ? p->value : Vector4(0, 0, 0, 0);
}

std::shared_ptr<Texture> Material::GetTexture(std::string_view property) const {
  const Property* p = Find(Shader::PropertyToID(property));
  return p ? p->texture : nullptr;
}

bool Material::HasProperty(std::string_view property) const {
  // Asks the shader, not the list: a stored value it does not declare reads back but gives false
  // here.
  return shader_->FindProperty(Shader::PropertyToID(property)) != nullptr;
}

// Slots that `other` lacks keep their values, and textures are shared rather than duplicated.
void Material::CopyPropertiesFromMaterial(const Material& other) {
  if (&other == this) return;
  for (const auto& p : other.properties_) {
    Property& mine = Slot(p.id, p.type);
    mine.value = p.value;
    mine.texture = p.texture;
  }
}
