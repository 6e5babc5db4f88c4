// Strip and pie fills. A pie is a fan around its centre through the start point, every corner
// inside the sweep, and the end point, each found where a ray from the centre leaves the rectangle.
#include "engine/ui/ImageFill.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace eng {
namespace {

// Builds the triangles of a partly filled rectangle. BuildFill clamps the amount, hands strips to
// Strip, and for pies picks a centre, a start angle and a span by method and origin, then fans
// triangles from vertex 0 through the border points in sweep order. Vertices enter a mesh through
// AddUv, which maps each by its place in the full rectangle, so the texture is cut by the fill and
// not squeezed. Angles are in degrees, counter-clockwise from +x, and for pies the amount scales
// the angle, not the area.
constexpr double kPi = 3.14159265358979323846;

// Where a ray from `c` (inside or on the border) at `degrees` leaves the rectangle.
Vec2 RayExit(const UiRect& r, Vec2 c, double degrees) {
    double a = degrees * kPi / 180.0;
    double dx = std::cos(a), dy = std::sin(a);
    constexpr double eps = 1e-9;
    double inf = std::numeric_limits<double>::infinity();
    // A direction component within eps of zero counts as parallel to that pair of sides and gives
    // infinity, so the other axis decides; the cosine of 90 degrees comes out near 6e-17, not 0.
    double tx = dx > eps ? (r.x + r.width - c.x) / dx : dx < -eps ? (r.x - c.x) / dx : inf;
    double ty = dy > eps ? (r.y + r.height - c.y) / dy : dy < -eps ? (r.y - c.y) / dy : inf;
    double t = std::max(0.0, std::min(tx, ty));
    Vec2 p(static_cast<float>(c.x + dx * t), static_cast<float>(c.y + dy * t));
    // Snap to the border so corners reached along an edge are exact.
    p.x = std::clamp(p.x, r.x, r.x + r.width);
    p.y = std::clamp(p.y, r.y, r.y + r.height);
    return p;
}

double AngleOf(Vec2 from, Vec2 to) {
    return std::atan2(to.y - from.y, to.x - from.x) * 180.0 / kPi;
}

double Wrap360(double a) {
    a = std::fmod(a, 360.0);
    return a < 0 ? a + 360.0 : a;
}

void AddUv(FillMesh& m, const UiRect& rect, const UiRect& uv, Vec2 p) {
    Vec2 n((rect.width != 0 ? (p.x - rect.x) / rect.width : 0.0f),
           (rect.height != 0 ? (p.y - rect.y) / rect.height : 0.0f));
    m.positions.push_back(p);
    m.uvs.push_back(uv.PointAt(n));
}

FillMesh Strip(const UiRect& rect, const UiRect& uv, bool horizontal, bool fromFar, float amount) {
    UiRect r = rect;
    if (horizontal) {
        r.width = rect.width * amount;
        // Filling from the far side moves the start as well: with x 0, width 100 and amount 0.25
        // the strip runs from 75 to 100.
        if (fromFar) r.x = rect.x + rect.width - r.width;
    } else {
        r.height = rect.height * amount;
        if (fromFar) r.y = rect.y + rect.height - r.height;
    }
    FillMesh m;
    for (Vec2 p : {r.min(), Vec2(r.x, r.y + r.height), r.max(), Vec2(r.x + r.width, r.y)})
        AddUv(m, rect, uv, p);
    m.indices = {0, 1, 2, 0, 2, 3};
    return m;
}

}  // namespace

FillMesh BuildFill(const UiRect& rect, const UiRect& uv, const FillSettings& fill) {
    float amount = std::clamp(fill.amount, 0.0f, 1.0f);
    if (amount <= 0.0f || rect.width <= 0.0f || rect.height <= 0.0f) return {};
    int origin = fill.origin;
    switch (fill.method) {
        case FillMethod::Horizontal:
            return Strip(rect, uv, true, origin == 1, amount);
        case FillMethod::Vertical:
            return Strip(rect, uv, false, origin == 1, amount);
        default:
            break;
    }
    const double sign = fill.clockwise ? -1.0 : 1.0;
    Vec2 center;
    double span, startAngle;  // degrees, counter-clockwise from +x
    Vec2 lo = rect.min(), hi = rect.max(), mid = rect.center();
    if (fill.method == FillMethod::Radial90) {
        origin &= 3;
        const Vec2 corners[4] = {lo, {lo.x, hi.y}, hi, {hi.x, lo.y}};
        const double bisector[4] = {45, -45, 225, 135};  // into the rectangle from each corner
        center = corners[origin];
        span = 90;
        // Half a span back from the bisector, against the sweep: origin 0 clockwise starts at 45 +
        // 45 = 90 and sweeps down to 0.
        startAngle = bisector[origin] - sign * span * 0.5;
    } else if (fill.method == FillMethod::Radial180) {
        origin &= 3;
        const Vec2 edges[4] = {{mid.x, lo.y}, {lo.x, mid.y}, {mid.x, hi.y}, {hi.x, mid.y}};
        const double normal[4] = {90, 0, 270, 180};  // into the rectangle from each edge
        center = edges[origin];
        span = 180;
        startAngle = normal[origin] - sign * span * 0.5;
    } else {
        origin &= 3;
        const double start[4] = {270, 0, 90, 180};
        center = mid;
        span = 360;
        startAngle = start[origin];
    }
    const double sweep = span * amount;

    FillMesh m;
    AddUv(m, rect, uv, center);
    AddUv(m, rect, uv, RayExit(rect, center, startAngle));
    // Corners strictly inside the sweep, in sweep order.
    std::vector<std::pair<double, Vec2>> inside;
    for (Vec2 c : {lo, Vec2(lo.x, hi.y), hi, Vec2(hi.x, lo.y)}) {
        // In Radial90 the centre is itself a corner, and it has no direction to sort by.
        if (glm::length(c - center) < 1e-6f) continue;
        // The angle travelled from the start in the sweep's own direction. For Radial360 from the
        // bottom, clockwise, on a square, the lower-left corner lies at -135, so -(-135 - 270) =
        // 405 wraps to 45, which is inside a quarter sweep of 90.
        double u = Wrap360(sign * (AngleOf(center, c) - startAngle));
        // The margins drop corners that coincide with the start or end point, which RayExit
        // supplies already.
        if (u > 1e-7 && u < sweep - 1e-7) inside.push_back({u, c});
    }
    std::sort(inside.begin(), inside.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [u, c] : inside) AddUv(m, rect, uv, c);
    AddUv(m, rect, uv, RayExit(rect, center, startAngle + sign * sweep));
    for (uint32_t i = 1; i + 1 < m.positions.size(); ++i) {
        m.indices.push_back(0);
        m.indices.push_back(i);
        m.indices.push_back(i + 1);
    }
    return m;
}

float FillMesh::Area() const {
    double a = 0;
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        Vec2 p = positions[indices[i]], q = positions[indices[i + 1]],
             r = positions[indices[i + 2]];
        // The absolute value is needed because clockwise and counter-clockwise fills wind their
        // triangles opposite ways.
        a += std::fabs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) * 0.5;
    }
    return static_cast<float>(a);
}

bool FillMesh::Covers(Vec2 pt) const {
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        Vec2 p = positions[indices[i]], q = positions[indices[i + 1]],
             r = positions[indices[i + 2]];
        auto cross = [](Vec2 a, Vec2 b, Vec2 c) {
            return (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
        };
        float d1 = cross(p, q, pt), d2 = cross(q, r, pt), d3 = cross(r, p, pt);
        // Matching signs mean inside for either winding; a zero counts for neither side, so points
        // on an edge are covered.
        bool neg = d1 < 0 || d2 < 0 || d3<0, pos = d1> 0 || d2 > 0 || d3 > 0;
        if (!(neg && pos)) return true;
    }
    return false;
}

}  // namespace eng
