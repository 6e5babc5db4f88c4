// A strobe bar: plays its sheet animations on the emission channel of its own material, one
// after the other and round again without end, changing the emission colour on every pass.
// ControlStrobo switches it on and off with the lamp's material.
#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "game/ambience/TAnimation.h"

namespace eng {
class Material;
class Renderer;
class Texture;
}  // namespace eng

namespace trayek {

class StroboLamp : public eng::Component {
  public:
    std::vector<TAnimation> Animations;  // authored; played in list order, cyclically
    TAnimation anim;                     // the one playing now
    int animID = -1;                     // its index; -1 before the first
    eng::Material* mat = nullptr;        // this object's own material instance
    std::shared_ptr<eng::Texture> lastText;

    /// Emission colour of pass `pass`: green, red, blue, yellow, cyan, then magenta for good.
    static eng::Color PassColor(int pass);
    /// The sheet offset of column x, row y in Order (or PingPong going forward) and backward.
    static eng::Vec2 ForwardOffset(int x, int y, int xTiles, int yTiles);
    static eng::Vec2 BackwardOffset(int x, int y, int xTiles, int yTiles);

    /// Moves on to the next animation of the list (wrapping) and plays it.
    void NextAnimation();

    void OnEnable() override;
    void OnDisable() override;

    static void Register();

  private:
    eng::Routine PlayAnimation(TAnimation a);
    /// False once the renderer no longer draws `mat` (the lamp's material was swapped).
    bool StillOurs() const;

    eng::Renderer* renderer_ = nullptr;
    eng::RoutineHandle playing_;
};

}  // namespace trayek
