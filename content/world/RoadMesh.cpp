// Every surface is a strip of quads between pairs of points (its left and right edge at each
// cross-section), wound clockwise seen from above as the engine's meshes are.
#include "content/world/RoadMesh.h"

#include <algorithm>
#include <cmath>

#include "content/city/RoadPlace.h"

namespace trayek::content {
namespace {

constexpr float kStep = 4.0f;             // metres between cross-sections
constexpr float kLine = 0.15f;            // width of a painted line
constexpr float kPaint = 0.012f;          // paint above the asphalt
constexpr float kSkirt = 0.6f;            // the paving's edge reaches this far down
constexpr int kDashOn = 1, kDashOff = 2;  // sections of paint, then of gap

struct Edge {
    eng::Vec3 left, right;
};

class Builder {
  public:
    explicit Builder(TileGroundMesh& mesh, int subMeshes) : m_(mesh) {
        m_.subMeshes.resize(static_cast<size_t>(subMeshes));
    }
    // Quads between consecutive edges; `on(i)` decides whether quad i is laid.
    template <class On>
    void Strip(int sub, const std::vector<Edge>& edges, float uvScale, On on) {
        float run = 0.0f;
        for (size_t i = 0; i + 1 < edges.size(); ++i) {
            const Edge& a = edges[i];
            const Edge& b = edges[i + 1];
            const float width = glm::length(a.left - a.right);
            const float step = glm::length(0.5f * (b.left + b.right - a.left - a.right));
            if (on(i)) {
                const uint32_t base = static_cast<uint32_t>(m_.vertices.size());
                for (const auto& [p, u, v] : {std::tuple{a.left, 0.0f, run},
                                              {b.left, 0.0f, run + step},
                                              {b.right, width, run + step},
                                              {a.right, width, run}}) {
                    m_.vertices.push_back(p);
                    m_.uv.push_back(eng::Vec2(u, v) / uvScale);
                }
                // a.left, b.left, b.right, a.right: top-left, top-right, bottom-right, bottom-left.
                auto& t = m_.subMeshes[static_cast<size_t>(sub)];
                t.insert(t.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
            }
            run += step;
        }
    }
    void Strip(int sub, const std::vector<Edge>& edges, float uvScale) {
        Strip(sub, edges, uvScale, [](size_t) { return true; });
    }

  private:
    TileGroundMesh& m_;
};

// A strip `offset` metres to the left of a centre line (negative: to the right) of `width`.
std::vector<Edge> Band(const std::vector<eng::Vec3>& centre, const std::vector<eng::Vec3>& left,
                       float offset, float width, float lift) {
    std::vector<Edge> out;
    out.reserve(centre.size());
    for (size_t i = 0; i < centre.size(); ++i) {
        const eng::Vec3 up(0.0f, lift, 0.0f);
        out.push_back({centre[i] + left[i] * (offset + 0.5f * width) + up,
                       centre[i] + left[i] * (offset - 0.5f * width) + up});
    }
    return out;
}

// The outer face of a paved edge, from the surface down into the ground.
std::vector<Edge> Skirt(const std::vector<Edge>& surface, bool leftEdge) {
    std::vector<Edge> out;
    for (const Edge& e : surface) {
        const eng::Vec3 top = leftEdge ? e.left : e.right;
        out.push_back({top, top - eng::Vec3(0.0f, kSkirt, 0.0f)});
    }
    // Seen from outside the left edge the road runs to the viewer's left: reverse the order.
    if (leftEdge) std::reverse(out.begin(), out.end());
    return out;
}

struct Piece {
    std::vector<eng::Vec3> centre, left;
    std::vector<int> lanes;
    std::vector<float> xs;
};

}  // namespace

std::vector<std::vector<float>> RoadSections(const WorldPlan& plan, int tile) {
    const float a = std::max(plan.TileOrigin(tile), plan.roadStart());
    const float b = std::min(plan.TileOrigin(tile) + plan.tileSize(), plan.roadEnd());
    std::vector<float> cuts{a, b};
    for (const WorldFerry& f : plan.ferries())
        for (float q : {f.from, f.to})
            if (q > a && q < b) cuts.push_back(q);
    std::sort(cuts.begin(), cuts.end());
    std::vector<std::vector<float>> pieces;
    for (size_t i = 0; i + 1 < cuts.size(); ++i) {
        const float lo = cuts[i], hi = cuts[i + 1];
        if (plan.OverWater(0.5f * (lo + hi)) || hi - lo < 1.0f) continue;
        const int steps = std::max(1, static_cast<int>(std::ceil((hi - lo) / kStep)));
        std::vector<float> xs;
        for (int s = 0; s <= steps; ++s)
            xs.push_back(lo + (hi - lo) * static_cast<float>(s) / static_cast<float>(steps));
        pieces.push_back(std::move(xs));
    }
    return pieces;
}

RoadMeshes BuildRoadMeshes(const RoadLayout& layout, int tile) {
    const WorldPlan& plan = layout.plan();
    RoadMeshes out;
    out.visual.name = kRoadMesh;
    out.collision.name = kRoadCollisionMesh;
    Builder visual(out.visual, 2), solid(out.collision, 1);
    const float w = plan.laneWidth();
    const float tileLo = plan.TileOrigin(tile), tileHi = tileLo + plan.tileSize();

    // The edge line gives way where a side road or an apron joins on that side.
    auto mouth = [&](float x, int side) {
        for (const JunctionArm& a : layout.arms())
            if (a.side == side && std::abs(x - a.root.x) < a.halfWidth + 2.0f) return true;
        for (const TerminalApron& a : layout.aprons())
            if (side == 1 && std::abs(x - a.centre.x) < a.halfLength - 1.0f) return true;
        return false;
    };

    for (const std::vector<float>& xs : RoadSections(plan, tile)) {
        Piece p;
        for (float x : xs) {
            const RoadFrame f = plan.RoadAt(x);
            p.xs.push_back(x);
            p.centre.push_back(f.centre);
            p.left.push_back(f.left);
            // A tile's end sections keep its own lane count, so its width never steps at an edge.
            const float inside = x <= tileLo + 0.5f ? x + 1.0f : x >= tileHi - 0.5f ? x - 1.0f : x;
            p.lanes.push_back(plan.LanesAt(inside));
        }
        std::vector<float> half;
        for (int l : p.lanes) half.push_back(w * static_cast<float>(l / 2) + plan.shoulder());
        std::vector<Edge> surface;
        for (size_t i = 0; i < xs.size(); ++i)
            surface.push_back(
                {p.centre[i] + p.left[i] * half[i], p.centre[i] - p.left[i] * half[i]});
        visual.Strip(0, surface, 4.0f);
        solid.Strip(0, surface, 4.0f);
        visual.Strip(0, Skirt(surface, true), 4.0f);
        visual.Strip(0, Skirt(surface, false), 4.0f);

        const int lanes = p.lanes[p.lanes.size() / 2];
        const float roadHalf = w * static_cast<float>(lanes / 2);
        auto dashed = [&](size_t i) {
            return static_cast<int>(i) % (kDashOn + kDashOff) < kDashOn;
        };
        if (lanes >= 4) {
            // A double centre line, and dashed lines between the lanes of each direction.
            visual.Strip(1, Band(p.centre, p.left, 0.15f, kLine, kPaint), 1.0f);
            visual.Strip(1, Band(p.centre, p.left, -0.15f, kLine, kPaint), 1.0f);
            for (float s : {1.0f, -1.0f})
                visual.Strip(1, Band(p.centre, p.left, s * w, kLine, kPaint), 1.0f, dashed);
        } else {
            visual.Strip(1, Band(p.centre, p.left, 0.0f, kLine, kPaint), 1.0f, dashed);
        }
        for (int side : {1, -1})
            visual.Strip(
                1,
                Band(p.centre, p.left, static_cast<float>(side) * (roadHalf + 0.2f), kLine, kPaint),
                1.0f, [&](size_t i) { return !mouth(0.5f * (xs[i] + xs[i + 1]), side); });
    }

    // The tile's town: side roads and the terminal apron, flat across, following the road's grade.
    auto onGround = [&](eng::Vec3 p, float lift) {
        p.y = layout.FlatHeight(p.x, p.z) - RoadLayout::kSideDrop + lift;
        return p;
    };
    for (const JunctionArm& a : layout.arms()) {
        if (plan.TileOf(a.root.x) != tile) continue;
        const eng::Vec3 left = LeftOf(a.out);
        std::vector<eng::Vec3> centre, lefts;
        const int steps = static_cast<int>(std::ceil((a.length - a.start) / 10.0f));
        for (int s = 0; s <= steps; ++s) {
            const float along =
                a.start + (a.length - a.start) * static_cast<float>(s) / static_cast<float>(steps);
            centre.push_back(onGround(a.Point(along), 0.0f));
            lefts.push_back(left);
        }
        const std::vector<Edge> surface = Band(centre, lefts, 0.0f, 2.0f * a.halfWidth, 0.0f);
        visual.Strip(0, surface, 4.0f);
        solid.Strip(0, surface, 4.0f);
        visual.Strip(0, Skirt(surface, true), 4.0f);
        visual.Strip(0, Skirt(surface, false), 4.0f);
        // Paint starts beyond the main road's edge.
        std::vector<eng::Vec3> paintCentre(centre.begin() + 1, centre.end()),
            paintLeft(lefts.begin() + 1, lefts.end());
        visual.Strip(1, Band(paintCentre, paintLeft, 0.0f, kLine, kPaint), 1.0f,
                     [](size_t i) { return i % 2 == 0; });
        for (float s : {1.0f, -1.0f})
            visual.Strip(1, Band(paintCentre, paintLeft, s * (w + 0.2f), kLine, kPaint), 1.0f);
    }
    for (const TerminalApron& a : layout.aprons()) {
        if (plan.TileOf(a.centre.x) != tile) continue;
        // Rows along the road, from the road side outwards, each a strip along the apron.
        constexpr int kRows = 4, kColumns = 16;
        for (int r = 0; r < kRows; ++r) {
            std::vector<Edge> row;
            for (int c = 0; c <= kColumns; ++c) {
                const float along = -a.halfLength + 2.0f * a.halfLength * static_cast<float>(c) /
                                                        static_cast<float>(kColumns);
                auto at = [&](int k) {
                    const float away = -a.halfDepth + 2.0f * a.halfDepth * static_cast<float>(k) /
                                                          static_cast<float>(kRows);
                    return onGround(a.centre + a.along * along + a.out * away, 0.0f);
                };
                row.push_back({at(r + 1), at(r)});
            }
            visual.Strip(0, row, 4.0f);
            solid.Strip(0, row, 4.0f);
            if (r == kRows - 1) visual.Strip(0, Skirt(row, true), 4.0f);
        }
    }
    return out;
}

}  // namespace trayek::content
