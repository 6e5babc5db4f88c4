// Runs the lamp's strobe pattern exactly while the lamp wears the strobe-on material, so the
// strobe switch of the vehicle controls, which swaps the materials, also starts and stops it.
#pragma once
#include <memory>

#include "engine/core/Component.h"

namespace eng {
class Renderer;
class Shader;
}  // namespace eng

namespace trayek {

class StroboLamp;

class ControlStrobo : public eng::Component {
  public:
    eng::Renderer* rend = nullptr;         // this object's renderer
    std::shared_ptr<eng::Shader> shader1;  // authored: the shader of the strobe-on material
    StroboLamp* sapi = nullptr;            // this object's StroboLamp

    void Awake() override;
    void Update() override;

    static void Register();
};

}  // namespace trayek
