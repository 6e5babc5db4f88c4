// Arms and aprons are laid square to the road at their point, so every point of them lies on one
// of the road's normals and takes the road's height at its foot: the junction and the terminal are
// flat across and follow the road's grade along it.
#include "content/world/RoadLayout.h"

#include <algorithm>
#include <cmath>

namespace trayek::content {
namespace {

eng::Vec3 Flat(eng::Vec3 v) {
    v.y = 0.0f;
    return glm::normalize(v);
}

}  // namespace

RoadLayout::RoadLayout(const WorldPlan& plan) : plan_(plan) {
    const float armHalf = plan.laneWidth() + plan.shoulder();
    for (const WorldCity& c : plan.cities()) {
        const RoadFrame j = plan.RoadAt(c.junction.x);
        for (int side : {1, -1}) {
            if (side < 0 && c.junction.kind == JunctionKind::Pertigaan) continue;
            JunctionArm arm;
            arm.city = c.number;
            arm.side = side;
            arm.root = j.centre;
            arm.out = j.left * static_cast<float>(side);
            arm.start = j.halfWidth - 0.5f;  // tucked under the road's edge: no seam
            arm.length = kArmLength;
            arm.halfWidth = armHalf;
            arms_.push_back(arm);
        }
        const RoadFrame t = plan.RoadAt(c.terminalX);
        TerminalApron a;
        a.city = c.number;
        a.along = Flat(t.forward);
        a.out = t.left;
        a.halfLength = 0.5f * kApronLength;
        a.halfDepth = 0.5f * kApronDepth;
        a.near = t.halfWidth - 0.5f;
        a.centre = t.centre + a.out * (a.near + a.halfDepth);
        aprons_.push_back(a);
    }
}

const RoadLayout& RoadLayout::Built() {
    static const RoadLayout layout(WorldPlan::Built());
    return layout;
}

float RoadLayout::FootX(float x, float z) const {
    // Two Newton steps on the squared distance; the road bends gently (radius above 190 m), so
    // this is exact to millimetres within a few hundred metres of the line.
    float fx = x;
    for (int i = 0; i < 2; ++i) {
        const RoadFrame f = plan_.RoadAt(fx);
        const float dzdx = f.forward.z / f.forward.x;
        fx -= ((fx - x) + (f.centre.z - z) * dzdx) / (1.0f + dzdx * dzdx);
    }
    return std::clamp(fx, plan_.roadStart(), plan_.roadEnd());
}

float RoadLayout::FlatHeight(float x, float z) const {
    return plan_.RoadAt(FootX(x, z)).centre.y;
}

float RoadLayout::Lateral(float x, float z, float footX) const {
    const eng::Vec3 c = plan_.RoadAt(footX).centre;
    return std::hypot(x - c.x, z - c.z);
}

bool RoadLayout::OnMainRoad(float x, float z) const {
    const float fx = FootX(x, z);
    if (fx <= plan_.roadStart() || fx >= plan_.roadEnd() || plan_.OverWater(fx)) return false;
    return Lateral(x, z, fx) <= plan_.RoadAt(fx).halfWidth;
}

std::optional<float> RoadLayout::PavedAt(float x, float z) const {
    if (OnMainRoad(x, z)) return plan_.RoadAt(FootX(x, z)).centre.y;
    const eng::Vec3 p(x, 0.0f, z);
    for (const JunctionArm& a : arms_) {
        eng::Vec3 d = p - a.root;
        d.y = 0.0f;
        const float along = glm::dot(d, a.out);
        const float across = std::abs(glm::dot(d, glm::cross(a.out, eng::Vec3(0, 1, 0))));
        if (along >= a.start && along <= a.length && across <= a.halfWidth)
            return FlatHeight(x, z) - kSideDrop;
    }
    for (const TerminalApron& a : aprons_) {
        eng::Vec3 d = p - a.centre;
        d.y = 0.0f;
        if (std::abs(glm::dot(d, a.along)) <= a.halfLength &&
            std::abs(glm::dot(d, a.out)) <= a.halfDepth)
            return FlatHeight(x, z) - kSideDrop;
    }
    return std::nullopt;
}

eng::Vec3 RoadLayout::SpawnPoint(int city) const {
    const TerminalApron& a = apron(city);
    // Towards the apron's west end and its road side, so that the bus has the apron ahead of it
    // to turn out onto the road, and the origin stop stands on the apron at its kerb side.
    eng::Vec3 p = a.centre - a.along * (a.halfLength - 10.0f) - a.out * (a.halfDepth - 9.0f);
    p.y = PavedAt(p.x, p.z).value_or(FlatHeight(p.x, p.z));
    return p;
}

}  // namespace trayek::content
