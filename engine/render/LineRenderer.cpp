// Ribbons for line renderers (the GPS route, markers).
#include "engine/render/LineRenderer.h"

#include "engine/core/Reflect.h"

namespace eng {

// Holds a polyline and turns it into a flat ribbon mesh with two vertices per point. The setters
// change just positions_; BuildMesh then rewrites mesh_ for a given eye, so it has to run again
// after the points or the eye move. The mesh stays in the space of the points, while worldBounds
// converts them to world space. The reference BuildMesh returns is to the line's one mesh, which
// the next call overwrites.
void LineRenderer::SetPositionCount(int n) {
    positions_.resize(static_cast<size_t>(std::max(0, n)), Vec3(0));
}

void LineRenderer::SetPosition(int index, const Vec3& p) {
    if (index < 0 || index >= positionCount()) return;
    positions_[static_cast<size_t>(index)] = p;
}

Vec3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) return Vec3(0);
    return positions_[static_cast<size_t>(index)];
}

void LineRenderer::SetPositions(std::vector<Vec3> points) {
    positions_ = std::move(points);
}

Vec3 LineRenderer::WorldPoint(int i) const {
    const Vec3& p = positions_[static_cast<size_t>(i)];
    return useWorldSpace ? p : transform().TransformPoint(p);
}

Bounds LineRenderer::worldBounds() const {
    Bounds b;
    if (positions_.size() < 2) return b;
    float w = std::max(startWidth, endWidth) * widthMultiplier * 0.5f;
    for (int i = 0; i < positionCount(); ++i) b.Encapsulate(WorldPoint(i));
    // The side direction turns with the eye, so half the greatest width is added on all axes.
    // Widths 1 and 3 with a multiplier of 2 give 3.
    b.min -= Vec3(w);
    b.max += Vec3(w);
    return b;
}

const Mesh& LineRenderer::BuildMesh(const Vec3& eyeWorld) {
    mesh_.dynamic = true;
    mesh_.vertices.clear();
    mesh_.colors.clear();
    mesh_.uv.clear();
    mesh_.normals.clear();
    std::vector<uint32_t> tris;
    std::vector<Vec3> pts = positions_;
    // Repeating the first point creates the closing segment; with two points it would only retrace
    // the line.
    if (loop && pts.size() > 2) pts.push_back(pts.front());
    size_t n = pts.size();
    if (n >= 2) {
        // The eye is brought into the space of the points, since the vertices are stored
        // untransformed.
        Vec3 eye = useWorldSpace ? eyeWorld : transform().InverseTransformPoint(eyeWorld);
        Vec3 facing = useWorldSpace ? -transform().forward() : Vec3(0, 0, -1);
        std::vector<float> along(n, 0.0f);
        // Blending follows distance, not index: points at 0, 1 and 4 along a line get t = 0, 0.25
        // and 1.
        for (size_t i = 1; i < n; ++i) along[i] = along[i - 1] + glm::length(pts[i] - pts[i - 1]);
        float total = std::max(along.back(), 1e-6f);
        for (size_t i = 0; i < n; ++i) {
            Vec3 prev = pts[i > 0 ? i - 1 : i], next = pts[i + 1 < n ? i + 1 : i];
            Vec3 tangent = next - prev;
            // Neighbours that coincide, as where the line doubles back on itself, give no
            // direction, and normalizing zero would yield NaN.
            if (glm::length(tangent) < 1e-9f) tangent = Vec3(1, 0, 0);
            tangent = glm::normalize(tangent);
            Vec3 toViewer = alignment == LineAlignment::View ? eye - pts[i] : facing;
            Vec3 side = glm::cross(tangent, toViewer);
            // A line running straight at the viewer has no cross product with it, so the up axis
            // is tried, then a fixed side for a vertical line.
            if (glm::length(side) < 1e-9f) side = glm::cross(tangent, Vec3(0, 1, 0));
            if (glm::length(side) < 1e-9f) side = Vec3(1, 0, 0);
            side = glm::normalize(side);
            float t = along[i] / total;
            float w = math::LerpUnclamped(startWidth, endWidth, t) * widthMultiplier * 0.5f;
            Color c = glm::mix(startColor, endColor, t);
            mesh_.vertices.push_back(pts[i] - side * w);
            mesh_.vertices.push_back(pts[i] + side * w);
            mesh_.colors.push_back(c);
            mesh_.colors.push_back(c);
            mesh_.uv.push_back({t, 0});
            mesh_.uv.push_back({t, 1});
            mesh_.normals.push_back(glm::normalize(toViewer + Vec3(1e-9f)));
            mesh_.normals.push_back(mesh_.normals.back());
        }
        for (size_t i = 0; i + 1 < n; ++i) {
            // Points i and i + 1 own vertices a, b and c, d: segment 1 uses 2, 3 and 4, 5.
            uint32_t a = static_cast<uint32_t>(2 * i), b = a + 1, c = a + 2, d = a + 3;
            Vec3 toViewer = alignment == LineAlignment::View ? eye - pts[i] : facing;
            // Face the viewer: clockwise as seen from it.
            for (auto [x, y, z] :
                 {std::array<uint32_t, 3>{a, b, d}, std::array<uint32_t, 3>{a, d, c}}) {
                Vec3 nrm = glm::cross(mesh_.vertices[y] - mesh_.vertices[x],
                                      mesh_.vertices[z] - mesh_.vertices[x]);
                // Each triangle is tested by itself, because a twisted segment can turn its two
                // halves differently.
                if (glm::dot(nrm, toViewer) < 0) std::swap(y, z);
                tris.insert(tris.end(), {x, y, z});
            }
        }
    }
    // Runs for fewer than two points too, which empties the old ribbon, and raises the revision
    // that covers the arrays rewritten above.
    mesh_.SetTriangles(std::move(tris));
    mesh_.RecalculateBounds();
    if (mesh_.name().empty()) mesh_.SetName("Line");
    return mesh_;
}

void LineRenderer::Register() {
    Reflect<LineRenderer>("LineRenderer")
        .Base<Renderer>()
        .Field("useWorldSpace", &LineRenderer::useWorldSpace)
        .Field("loop", &LineRenderer::loop)
        .Field("startWidth", &LineRenderer::startWidth)
        .Field("endWidth", &LineRenderer::endWidth)
        .Field("widthMultiplier", &LineRenderer::widthMultiplier)
        .Field("startColor", &LineRenderer::startColor)
        .Field("endColor", &LineRenderer::endColor)
        .Field("positions", &LineRenderer::positions_);
}

}  // namespace eng
