// The bus's lamps as the vehicle controls switch them: lamp surfaces of the model (renderers whose
// material is swapped), light objects switched on and off, and the six lamp materials.
#pragma once
#include <memory>

#include "engine/core/Component.h"

namespace eng {
class Material;
class Renderer;
}  // namespace eng

namespace trayek {

class VehicleLamp : public eng::Component {
  public:
    // From 3d Model
    eng::Renderer* LampuBelakang = nullptr;
    eng::Renderer* LampuDepan = nullptr;
    eng::Renderer* LampuRetingKanan = nullptr;
    eng::Renderer* LampuRetingKiri = nullptr;
    // Gandengan (trailer)
    eng::Renderer* LampuBelakangG = nullptr;
    eng::Renderer* LampuRetingKananG = nullptr;
    eng::Renderer* LampuRetingKiriG = nullptr;
    // Lampu Strobo
    eng::Renderer* StroboLamp = nullptr;
    eng::Renderer* StroboList = nullptr;
    // From Part
    eng::GameObject* LampuNyalaDepan = nullptr;
    eng::GameObject* LampuNyalaBelakang = nullptr;
    eng::GameObject* LampuJauh = nullptr;
    eng::GameObject* Reting = nullptr;
    // Material
    std::shared_ptr<eng::Material> LampuMati;
    std::shared_ptr<eng::Material> LampuKuning;
    std::shared_ptr<eng::Material> LampuMerah;
    std::shared_ptr<eng::Material> LampuPutih;
    std::shared_ptr<eng::Material> LampuStroboOff;
    std::shared_ptr<eng::Material> LampuStroboOn;

    /// Finds the lamp parts of the model by name and stores them, placing the light objects at
    /// the nose and tail of the bus (authoring; the model stands at the origin facing +z).
    void Generate();

    /// Switches the four light objects off as the bus is made.
    void Awake() override;

    static void Register();
};

}  // namespace trayek
