// The pattern follows the material's shader, whoever swapped it.
#include "game/ambience/ControlStrobo.h"

#include "engine/core/Reflect.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "game/ambience/StroboLamp.h"

namespace trayek {

// Compares the shader in the renderer's first material slot with shader1 each frame and enables or
// disables the StroboLamp to match. Awake looks up both components, and Update does nothing if
// either is missing.
void ControlStrobo::Awake() {
    rend = GetComponent<eng::Renderer>();
    sapi = GetComponent<StroboLamp>();
}

void ControlStrobo::Update() {
    if (!rend || !sapi) return;
    const eng::Material* m = rend->MaterialFor(0);
    // An unset shader1 counts as off, even against a material whose shader is null.
    const bool on = m && shader1 && m->shader() == shader1;
    if (sapi->enabled() != on) sapi->SetEnabled(on);
}

void ControlStrobo::Register() {
    eng::Reflect<ControlStrobo>("ControlStrobo").Field("shader1", &ControlStrobo::shader1);
}

}  // namespace trayek
