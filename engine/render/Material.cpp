// Material properties and instance copies.
#include "engine/render/Material.h"

namespace eng {

namespace {

// The strobe sheets write their frame offset under the longer name; both reach one property.
std::string_view Canonical(std::string_view name) {
    if (name == "_EmissionMapScaleOffset") return "_EmissionMap_ST";
    return name;
}

template <class M, class V>
void Put(M& map, std::string_view name, V&& value) {
    // The maps compare with std::less<>, so the lookup needs no temporary string; one is built
    // only when the name is new.
    auto it = map.find(name);
    if (it == map.end())
        map.emplace(std::string(name), std::forward<V>(value));
    else
        it->second = std::forward<V>(value);
}

}  // namespace

Material::Material() : Material(Shader::Default()) {}

Material::Material(std::shared_ptr<Shader> shader, std::string name) : shader_(std::move(shader)) {
    // Tests the member, since the parameter has been moved from; ApplyDefaults below needs a
    // shader.
    if (!shader_) shader_ = Shader::Default();
    SetName(name.empty() ? "Material" : std::move(name));
    ApplyDefaults();
}

std::shared_ptr<Material> Material::Instance(const Material& source) {
    auto m = std::make_shared<Material>(source.shader_, source.name() + " (Instance)");
    // These maps replace the defaults the constructor put in. Textures are shared pointers, so
    // both materials use the same texture objects, while later property changes stay separate.
    m->colors_ = source.colors_;
    m->floats_ = source.floats_;
    m->vectors_ = source.vectors_;
    m->textures_ = source.textures_;
    m->renderQueue_ = source.renderQueue_;
    m->enableInstancing = source.enableInstancing;
    m->doubleSided = source.doubleSided;
    return m;
}

std::shared_ptr<Material> Material::Make(const std::string& name, Color color,
                                         std::string_view shaderName) {
    auto shader = Shader::Find(shaderName);
    // A name that finds no shader falls back to the default one.
    auto m = std::make_shared<Material>(shader ? shader : Shader::Default(), name);
    m->SetColor(color);
    return m;
}

void Material::ApplyDefaults() {
    const ShaderDefaults& d = shader_->defaults();
    // emplace leaves an existing key alone, so defaults fill gaps and SetShader keeps values
    // already set.
    for (const auto& [k, v] : d.colors) colors_.emplace(k, v);
    for (const auto& [k, v] : d.floats) floats_.emplace(k, v);
    for (const auto& [k, v] : d.vectors) vectors_.emplace(k, v);
    // The null entry makes HasProperty true for a declared texture that has not been set.
    for (const auto& k : d.textures) textures_.emplace(k, nullptr);
}

void Material::SetShader(std::shared_ptr<Shader> shader) {
    // A null shader selects the default. Properties of the former shader stay in the maps.
    shader_ = shader ? std::move(shader) : Shader::Default();
    ApplyDefaults();
    ++revision_;
}

bool Material::HasProperty(std::string_view name) const {
    name = Canonical(name);
    return colors_.count(name) || floats_.count(name) || vectors_.count(name) ||
           textures_.count(name);
}

void Material::SetColor(std::string_view name, const Color& c) {
    Put(colors_, name, c);
    ++revision_;
}

Color Material::GetColor(std::string_view name) const {
    auto it = colors_.find(name);
    return it == colors_.end() ? Color(0) : it->second;
}

void Material::SetFloat(std::string_view name, float v) {
    Put(floats_, name, v);
    ++revision_;
}

float Material::GetFloat(std::string_view name) const {
    auto it = floats_.find(name);
    return it == floats_.end() ? 0.0f : it->second;
}

void Material::SetVector(std::string_view name, const Vec4& v) {
    Put(vectors_, Canonical(name), v);
    ++revision_;
}

Vec4 Material::GetVector(std::string_view name) const {
    auto it = vectors_.find(Canonical(name));
    return it == vectors_.end() ? Vec4(0) : it->second;
}

void Material::SetTexture(std::string_view name, std::shared_ptr<Texture> t) {
    Put(textures_, name, std::move(t));
    // A texture's first use gets scale 1 and offset 0, so "_MainTex" brings "_MainTex_ST" = (1, 1,
    // 0, 0); a value set earlier is kept.
    if (!vectors_.count(std::string(name) + "_ST"))
        vectors_.emplace(std::string(name) + "_ST", Vec4(1, 1, 0, 0));
    ++revision_;
}

std::shared_ptr<Texture> Material::GetTexture(std::string_view name) const {
    auto it = textures_.find(name);
    // Null means either no such property or one without a texture; HasProperty tells them apart.
    return it == textures_.end() ? nullptr : it->second;
}

void Material::SetTextureScale(std::string_view name, Vec2 scale) {
    std::string key = std::string(name) + "_ST";
    // Starts from the stored vector to keep the offset: scale (2, 3) turns (1, 1, 0.5, 0) into (2,
    // 3, 0.5, 0). Storing through SetVector raises the revision.
    Vec4 st = vectors_.count(key) ? vectors_[key] : Vec4(1, 1, 0, 0);
    st.x = scale.x;
    st.y = scale.y;
    SetVector(key, st);
}

void Material::SetTextureOffset(std::string_view name, Vec2 offset) {
    std::string key = std::string(name) + "_ST";
    // The same steps as for the scale, but x and y are kept and z and w replaced.
    Vec4 st = vectors_.count(key) ? vectors_[key] : Vec4(1, 1, 0, 0);
    st.z = offset.x;
    st.w = offset.y;
    SetVector(key, st);
}

}  // namespace eng
