// The plain paints every asset family starts from: a named colour, and a gloss only where a
// surface shines more or less than the shader's default.
#pragma once
#include <memory>

#include "engine/render/Material.h"

namespace trayek::content {

/// A material of `colour`; a negative gloss leaves the shader's default.
inline std::shared_ptr<eng::Material> Paint(const char* name, eng::Color colour,
                                            float gloss = -1.0f) {
    auto m = eng::Material::Make(name, colour);
    if (gloss >= 0.0f) m->SetFloat("_Glossiness", gloss);
    return m;
}

}  // namespace trayek::content
