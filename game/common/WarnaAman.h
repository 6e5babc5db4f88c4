// Keeps what its object shows in the chosen palette: a UI image, a line (the GPS route) or the
// renderers of a lamp (a traffic light head) take the colour-blind-safe colour of their role
// while the player has chosen it, and their own colours back when not.
#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "game/common/ColourPalette.h"

namespace eng {
class Material;
class Renderer;
}  // namespace eng

namespace trayek {

class WarnaAman : public eng::Component {
  public:
    PaletteRole peran = PaletteRole::Warning;

    /// The component on `object`, added with `role` when it has none (for objects that code
    /// switches, like light heads).
    static WarnaAman* Ensure(eng::GameObject& object, PaletteRole role);
    /// Whether the safe colours are on it now.
    bool showingSafe() const { return safe_; }

    void Awake() override;
    void Update() override;
    static void Register();

  private:
    void Paint(bool safe);

    bool safe_ = false;
    eng::Color imageColour_{1.0f};
    eng::Color lineStart_{1.0f}, lineEnd_{1.0f};
    struct Kept {
        eng::Renderer* renderer;
        std::shared_ptr<eng::Material> shared;
    };
    std::vector<Kept> renderers_;
};

}  // namespace trayek
