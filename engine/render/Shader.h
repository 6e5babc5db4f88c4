// A shader identity: a name that materials refer to and compare, and the way the renderer draws
// it (lit, unlit, sky, terrain ...), with the properties it declares and their defaults.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/math/Math.h"

namespace eng {

enum class ShaderKind {
    Standard,     // lit by the ambient colour, the sun and point lights; emission; fog
    Unlit,        // colour times texture times vertex colour
    Transparent,  // unlit, alpha blended, drawn after opaque geometry
    Additive,     // unlit, added to what is behind (glows, particles)
    Skybox,       // a procedural gradient sky with clouds, drawn behind everything
    Terrain,      // four layers blended by a splat map, lit
    Text,         // a font atlas with coverage in red, alpha blended
};

/// Declared defaults; a material made with the shader has these properties.
struct ShaderDefaults {
    std::map<std::string, Color, std::less<>> colors;
    std::map<std::string, float, std::less<>> floats;
    std::map<std::string, Vec4, std::less<>> vectors;
    std::vector<std::string> textures;
};

class Shader : public Asset {
  public:
    Shader(std::string name, ShaderKind kind, ShaderDefaults defaults, int renderQueue);

    /// A built-in or created shader by name, or null.
    static std::shared_ptr<Shader> Find(std::string_view name);
    /// A new identity that draws like `kind` (for materials told apart by their shader). Returns
    /// the existing one when the name is taken.
    static std::shared_ptr<Shader> Create(const std::string& name, ShaderKind kind);
    /// Every known shader, built-ins first.
    static std::vector<std::shared_ptr<Shader>> All();
    /// "Standard", the default of new materials.
    static std::shared_ptr<Shader> Default();

    ShaderKind kind() const { return kind_; }
    const ShaderDefaults& defaults() const { return defaults_; }
    /// 2000 opaque, 3000 and above drawn back to front after the sky.
    int renderQueue() const { return renderQueue_; }
    bool transparent() const { return renderQueue_ >= 3000; }
    bool Declares(std::string_view property) const;

  private:
    ShaderKind kind_;
    ShaderDefaults defaults_;
    int renderQueue_;
};

}  // namespace eng
