// A material: a shader identity plus named colour, float, vector and texture properties.
// Renderers share materials; Renderer::material() makes an instance owned by one renderer.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Asset.h"
#include "engine/math/Math.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

namespace eng {

class Material : public Asset {
  public:
    /// A material of the default shader ("Standard").
    Material();
    explicit Material(std::shared_ptr<Shader> shader, std::string name = {});
    /// A copy of every property, named "<name> (Instance)".
    static std::shared_ptr<Material> Instance(const Material& source);
    /// A material of shader `shaderName` with `_Color` set (null shader name: Standard).
    static std::shared_ptr<Material> Make(const std::string& name, Color color,
                                          std::string_view shaderName = "Standard");

    const std::shared_ptr<Shader>& shader() const { return shader_; }
    /// Changes the identity; properties the new shader declares and this one lacks get defaults.
    void SetShader(std::shared_ptr<Shader> shader);

    /// True when the shader declares the property or it was set on this material.
    bool HasProperty(std::string_view name) const;

    void SetColor(std::string_view name, const Color& c);
    /// The colour, or (0, 0, 0, 0) when the material has none of that name.
    Color GetColor(std::string_view name) const;
    void SetFloat(std::string_view name, float v);
    float GetFloat(std::string_view name) const;
    void SetVector(std::string_view name, const Vec4& v);
    /// The vector; "_EmissionMapScaleOffset" and "_EmissionMap_ST" name the same property.
    Vec4 GetVector(std::string_view name) const;
    void SetTexture(std::string_view name, std::shared_ptr<Texture> t);
    std::shared_ptr<Texture> GetTexture(std::string_view name) const;
    /// Scale and offset of a texture property ("<name>_ST": x, y scale; z, w offset).
    void SetTextureScale(std::string_view name, Vec2 scale);
    void SetTextureOffset(std::string_view name, Vec2 offset);

    Color color() const { return GetColor("_Color"); }
    void SetColor(const Color& c) { SetColor("_Color", c); }
    std::shared_ptr<Texture> mainTexture() const { return GetTexture("_MainTex"); }
    void SetMainTexture(std::shared_ptr<Texture> t) { SetTexture("_MainTex", std::move(t)); }

    /// The shader's queue unless set (>= 0).
    int renderQueue() const {
        return renderQueue_ >= 0 ? renderQueue_ : (shader_ ? shader_->renderQueue() : 2000);
    }
    void SetRenderQueue(int q) { renderQueue_ = q; }
    bool transparent() const { return renderQueue() >= 3000; }
    /// Renderers sharing this material and a mesh are drawn in one instanced call.
    bool enableInstancing = true;
    /// Draw both sides (flags, signs seen from behind).
    bool doubleSided = false;

    const std::map<std::string, Color, std::less<>>& colors() const { return colors_; }
    const std::map<std::string, float, std::less<>>& floats() const { return floats_; }
    const std::map<std::string, Vec4, std::less<>>& vectors() const { return vectors_; }
    const std::map<std::string, std::shared_ptr<Texture>, std::less<>>& textures() const {
        return textures_;
    }
    /// Grows on every change (the backend re-reads uniforms only then).
    uint64_t revision() const { return revision_; }

  private:
    void ApplyDefaults();

    std::shared_ptr<Shader> shader_;
    std::map<std::string, Color, std::less<>> colors_;
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, Vec4, std::less<>> vectors_;
    std::map<std::string, std::shared_ptr<Texture>, std::less<>> textures_;
    int renderQueue_ = -1;
    uint64_t revision_ = 1;
};

}  // namespace eng
