// A small raster painter for the HUD's artwork: shapes given as signed distances (pixels,
// negative inside) are filled with anti-aliased edges and laid over what is already painted.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Math.h"

namespace eng {
class Texture;
}

namespace trayek::content::hud {

/// A shape: its signed distance and the box outside which it paints nothing.
struct Shape {
    std::function<float(eng::Vec2)> distance;
    eng::Vec2 min{0.0f};
    eng::Vec2 max{0.0f};
};

/// Angles on the artwork are measured from straight up, counter-clockwise positive, as the UI turns
/// an image by a positive z angle. The unit direction of such an angle:
eng::Vec2 DirectionOf(float degrees);

namespace shape {
Shape Circle(eng::Vec2 centre, float radius);
/// A box with rounded corners (radius 0: sharp).
Shape Box(eng::Vec2 min, eng::Vec2 max, float radius = 0.0f);
/// A segment with round ends, `width` across.
Shape Line(eng::Vec2 a, eng::Vec2 b, float width);
/// A simple polygon (either winding).
Shape Polygon(std::vector<eng::Vec2> points);
/// The ring between two radii, limited to the angles between `from` and `to` (degrees, see
/// DirectionOf; either order).
Shape Arc(eng::Vec2 centre, float outer, float inner, float from, float to);
Shape Union(Shape a, Shape b);
Shape Intersect(Shape a, Shape b);
/// `a` with `b` cut out of it.
Shape Subtract(Shape a, Shape b);
/// The outline of `a`, `width` across, centred on its edge.
Shape Outline(Shape a, float width);
/// `a` moved by `offset`.
Shape Moved(Shape a, eng::Vec2 offset);
}  // namespace shape

class Painter {
  public:
    /// A transparent canvas; pixel (x, y) covers [x, x + 1) × [y, y + 1), row 0 at the bottom.
    Painter(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }

    /// Lays `colour` over the canvas where `s` covers it.
    void Fill(const Shape& s, eng::Color colour);
    /// The same with a colour running from `bottom` (at y0) to `top` (at y1).
    void FillGradient(const Shape& s, eng::Color bottom, eng::Color top, float y0, float y1);
    /// The colour at a pixel (for tests of the artwork).
    eng::Color At(int x, int y) const;

    /// A texture asset of the canvas (bilinear, clamped, mipmapped).
    std::shared_ptr<eng::Texture> ToTexture(const std::string& name) const;

  private:
    void Cover(const Shape& s, const std::function<eng::Color(eng::Vec2)>& colourAt);

    int width_, height_;
    std::vector<eng::Color> pixels_;
};

}  // namespace trayek::content::hud
