// Coverage is taken from the signed distance at each pixel centre (half a pixel either side of
// the edge blends), which keeps edges smooth at any scale without supersampling.
#include "content/hud/Painter.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Texture.h"

namespace trayek::content::hud {

using eng::Vec2;

namespace {
// Each pass carries colour one pixel further, diagonals included, so this is also the reach in
// pixels.
constexpr int kBleedPasses = 4;
}  // namespace

// Zero degrees gives (0, 1) and 90 gives (-1, 0), which is left. AngleOf below is the inverse and
// must keep the same convention, or arcs would have their ends in the wrong place.
eng::Vec2 DirectionOf(float degrees) {
    const float r = degrees * eng::math::kDeg2Rad;
    return {-std::sin(r), std::cos(r)};
}

namespace shape {
namespace {

// Start value for the polygon's bounding box, meant to lie beyond any coordinate on the canvas.
constexpr float kBig = 1e9f;

// Projects p onto the segment and clamps to its ends, so points past an end are measured to that
// end. From (0, 0) to (10, 0), the point (13, 4) projects to 1.3, is clamped to 1 and gives 5. A
// segment of no length counts as the point a.
float SegmentDistance(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 pa = p - a, ba = b - a;
    const float len2 = glm::dot(ba, ba);
    const float h = len2 > 0.0f ? std::clamp(glm::dot(pa, ba) / len2, 0.0f, 1.0f) : 0.0f;
    return glm::length(pa - ba * h);
}

// Angle of `v` in the artwork's convention, in (-180, 180].
float AngleOf(Vec2 v) {
    return std::atan2(-v.x, v.y) * eng::math::kRad2Deg;
}

}  // namespace

Shape Circle(Vec2 centre, float radius) {
    return {[=](Vec2 p) { return glm::length(p - centre) - radius; }, centre - Vec2(radius),
            centre + Vec2(radius)};
}

// The radius is cut to half the shorter side, so the inner box below never gets a negative size. A
// 40 by 20 box asked for radius 50 gets 10 and becomes a pill.
Shape Box(Vec2 min, Vec2 max, float radius) {
    const Vec2 centre = 0.5f * (min + max);
    const Vec2 half = 0.5f * (max - min);
    const float r = std::min(radius, std::min(half.x, half.y));
    return {[=](Vec2 p) {
                // q is measured against the box shrunk by r. Outside it the length term counts,
                // inside it the larger negative component does, and taking off r moves the edge
                // back out. At the centre of a 40 by 20 box with r = 4, q is (-16, -6) and the
                // result is -6 - 4 = -10.
                const Vec2 q = glm::abs(p - centre) - (half - Vec2(r));
                return glm::length(glm::max(q, Vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) -
                       r;
            },
            min, max};
}

Shape Line(Vec2 a, Vec2 b, float width) {
    const float h = 0.5f * width;
    return {[=](Vec2 p) { return SegmentDistance(p, a, b) - h; }, glm::min(a, b) - Vec2(h),
            glm::max(a, b) + Vec2(h)};
}

// Keeps the smallest squared distance to the edges and flips the sign at each crossing, so an odd
// number of crossings means inside. It needs at least one point, and neighbouring points must
// differ because the projection divides by the edge's squared length.
Shape Polygon(std::vector<Vec2> points) {
    Vec2 lo(kBig), hi(-kBig);
    for (const Vec2& v : points) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    return {[pts = std::move(points)](Vec2 p) {
                const size_t n = pts.size();
                float d2 = glm::dot(p - pts[0], p - pts[0]);
                float sign = 1.0f;
                // j trails i by one and starts at the last point, which closes the outline without
                // repeating the first point.
                for (size_t i = 0, j = n - 1; i < n; j = i, ++i) {
                    const Vec2 e = pts[j] - pts[i], w = p - pts[i];
                    const Vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
                    d2 = std::min(d2, glm::dot(b, b));
                    // Tests whether the edge spans p's height and passes on the counted side.
                    // Upward and downward edges each have their case, so winding does not matter.
                    // Pairing >= with < counts a corner shared by two edges once.
                    const bool c1 = p.y >= pts[i].y, c2 = p.y<pts[j].y, c3 = e.x * w.y> e.y * w.x;
                    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) sign = -sign;
                }
                return sign * std::sqrt(d2);
            },
            lo, hi};
}

// Sorts the angles into a start and a positive span. A span of 360 or more gives the full ring, as
// each angle then falls within it.
Shape Arc(Vec2 centre, float outer, float inner, float from, float to) {
    const float lo = std::min(from, to), span = std::abs(to - from);
    const float mid = 0.5f * (outer + inner), half = 0.5f * (outer - inner);
    const Vec2 capLoIn = centre + DirectionOf(lo) * inner,
               capLoOut = centre + DirectionOf(lo) * outer;
    const Vec2 capHiIn = centre + DirectionOf(lo + span) * inner,
               capHiOut = centre + DirectionOf(lo + span) * outer;
    return {[=](Vec2 p) {
                const Vec2 v = p - centre;
                // Measuring from the start angle removes the seam at 180 degrees. With lo = 150
                // and span = 60, a point at -170 becomes 40 and lies inside.
                const float t = eng::math::Repeat(AngleOf(v) - lo, 360.0f);
                if (t <= span) return std::abs(glm::length(v) - mid) - half;
                // Beyond the sweep the nearest part is taken to be one of the two straight ends,
                // so these distances are never negative.
                return std::min(SegmentDistance(p, capLoIn, capLoOut),
                                SegmentDistance(p, capHiIn, capHiOut));
            },
            centre - Vec2(outer), centre + Vec2(outer)};
}

Shape Union(Shape a, Shape b) {
    const Vec2 lo = glm::min(a.min, b.min), hi = glm::max(a.max, b.max);
    return {[a = std::move(a.distance), b = std::move(b.distance)](Vec2 p) {
                return std::min(a(p), b(p));
            },
            lo, hi};
}

// The result lies within both boxes, so their overlap is enough. Boxes well apart give an inverted
// box, and Cover then visits no pixel.
Shape Intersect(Shape a, Shape b) {
    const Vec2 lo = glm::max(a.min, b.min), hi = glm::min(a.max, b.max);
    return {[a = std::move(a.distance), b = std::move(b.distance)](Vec2 p) {
                return std::max(a(p), b(p));
            },
            lo, hi};
}

// Negating b's distance swaps its inside and outside. Cutting cannot enlarge a, so its box still
// holds.
Shape Subtract(Shape a, Shape b) {
    const Vec2 lo = a.min, hi = a.max;
    return {[a = std::move(a.distance), b = std::move(b.distance)](Vec2 p) {
                return std::max(a(p), -b(p));
            },
            lo, hi};
}

// Both sides of the old edge become the inside of a band, which reaches half the width outwards,
// so the box grows by that much.
Shape Outline(Shape a, float width) {
    const float h = 0.5f * width;
    const Vec2 lo = a.min - Vec2(h), hi = a.max + Vec2(h);
    return {[d = std::move(a.distance), h](Vec2 p) { return std::abs(d(p)) - h; }, lo, hi};
}

// The sample point is moved back by the offset instead of moving the shape, while the box moves
// forward.
Shape Moved(Shape a, Vec2 offset) {
    const Vec2 lo = a.min + offset, hi = a.max + offset;
    return {[d = std::move(a.distance), offset](Vec2 p) { return d(p - offset); }, lo, hi};
}

}  // namespace shape

Painter::Painter(int width, int height)
    : width_(width),
      height_(height),
      pixels_(static_cast<size_t>(width * height), eng::Color(0.0f)) {}

void Painter::Fill(const Shape& s, eng::Color colour) {
    Cover(s, [colour](Vec2) { return colour; });
}

// Alpha runs along with the colour. Beyond y0 and y1 the end colours continue, and equal heights
// give the bottom colour throughout.
void Painter::FillGradient(const Shape& s, eng::Color bottom, eng::Color top, float y0, float y1) {
    const float span = y1 - y0;
    Cover(s, [=](Vec2 p) {
        const float t = span != 0.0f ? eng::math::Clamp01((p.y - y0) / span) : 0.0f;
        return bottom + (top - bottom) * t;
    });
}

eng::Color Painter::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return eng::Color(0.0f);
    return pixels_[static_cast<size_t>(y * width_ + x)];
}

// Both fills end here. The box is clipped to the canvas, so shapes may hang over its edges, but a
// box that is too small cuts its shape off. Later fills lie over earlier ones, so the order of
// calls matters.
void Painter::Cover(const Shape& s, const std::function<eng::Color(Vec2)>& colourAt) {
    // One pixel beyond the box catches the blended edge.
    const int x0 = std::max(0, static_cast<int>(std::floor(s.min.x)) - 1);
    const int y0 = std::max(0, static_cast<int>(std::floor(s.min.y)) - 1);
    const int x1 = std::min(width_ - 1, static_cast<int>(std::ceil(s.max.x)) + 1);
    const int y1 = std::min(height_ - 1, static_cast<int>(std::ceil(s.max.y)) + 1);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const Vec2 centre(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            // A distance of -0.5 or less covers the pixel fully, 0 covers half and 0.5 or more
            // nothing.
            const float coverage = std::clamp(0.5f - s.distance(centre), 0.0f, 1.0f);
            if (coverage <= 0.0f) continue;
            eng::Color src = colourAt(centre);
            src.a *= coverage;
            eng::Color& dst = pixels_[static_cast<size_t>(y * width_ + x)];
            // Straight-alpha "over": the texture keeps plain colours, as the renderer expects.
            const float outA = src.a + dst.a * (1.0f - src.a);
            // A fully transparent source over an empty pixel would otherwise divide by zero below.
            if (outA <= 0.0f) continue;
            // Dividing by the new alpha keeps the colour undimmed: half-covered white on an empty
            // pixel stays white with alpha 0.5, and on opaque black it becomes mid grey with alpha
            // 1.
            const eng::Vec3 rgb =
                (eng::Vec3(src) * src.a + eng::Vec3(dst) * dst.a * (1.0f - src.a)) / outA;
            dst = eng::Color(rgb, outA);
        }
}

// Works on a copy, so the canvas keeps its own pixels and can be painted further afterwards.
std::shared_ptr<eng::Texture> Painter::ToTexture(const std::string& name) const {
    // Transparent pixels take the colour of painted neighbours, a few pixels out: filtering and
    // mipmaps blend colours with their alpha, and black there would leave dark fringes.
    std::vector<eng::Color> out = pixels_;
    std::vector<char> coloured(out.size());
    for (size_t i = 0; i < out.size(); ++i) coloured[i] = out[i].a > 0.0f;
    for (int pass = 0; pass < kBleedPasses; ++pass) {
        // New pixels are noted in a second mask and count only from the next pass. With a single
        // mask the colour would run on along the scan direction within one pass.
        std::vector<char> next = coloured;
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x) {
                const size_t i = static_cast<size_t>(y * width_ + x);
                if (coloured[i]) continue;
                eng::Vec3 sum(0.0f);
                int n = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = x + dx, ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= width_ || ny >= height_) continue;
                        const size_t j = static_cast<size_t>(ny * width_ + nx);
                        if (!coloured[j]) continue;
                        sum += eng::Vec3(out[j]);
                        ++n;
                    }
                if (n == 0) continue;
                // Alpha stays 0, so the borrowed colour is not visible itself and only matters
                // when pixels are blended.
                out[i] = eng::Color(sum / static_cast<float>(n), 0.0f);
                next[i] = 1;
            }
        coloured.swap(next);
    }
    auto texture = std::make_shared<eng::Texture>(width_, height_);
    texture->SetName(name);
    texture->wrap = eng::TextureWrap::Clamp;
    texture->filter = eng::TextureFilter::Trilinear;
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x)
            texture->SetPixel(x, y, out[static_cast<size_t>(y * width_ + x)]);
    texture->MarkChanged();
    return texture;
}

}  // namespace trayek::content::hud
