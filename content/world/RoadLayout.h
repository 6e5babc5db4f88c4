// The paved places of the world beyond the main road's own strip: the side roads of each town's
// junction (both sides at a crossroads, the +1 side at a T-junction), 200 m long with a lane each
// way, and each town's terminal apron on the +1 side, where the bus starts and can turn round.
// The road meshes, the flattened ground, the traffic, the road graph and the spawn points all
// take these shapes from here.
#pragma once
#include <optional>
#include <vector>

#include "content/world/WorldPlan.h"

namespace trayek::content {

/// A side road: from the main road's edge straight out along `out` (horizontal, unit).
struct JunctionArm {
    int city = 0;
    int side = 1;            // +1 left of eastbound, -1 right
    eng::Vec3 root{0.0f};    // the main road's centre at the junction
    eng::Vec3 out{0.0f};     // unit, horizontal, away from the road
    float start = 0.0f;      // distance from `root` where its own surface begins (road edge)
    float length = 200.0f;   // distance from `root` to its far end
    float halfWidth = 0.0f;  // one lane each way and shoulders
    eng::Vec3 Point(float along) const { return root + out * along; }
};

/// A terminal apron: a rectangle beside the road on the +1 side.
struct TerminalApron {
    int city = 0;
    eng::Vec3 centre{0.0f};             // on the ground
    eng::Vec3 along{1.0f, 0.0f, 0.0f};  // unit, the road's east direction
    eng::Vec3 out{0.0f, 0.0f, 1.0f};    // unit, away from the road
    float halfLength = 40.0f;           // along the road
    float halfDepth = 20.0f;            // away from the road
    float near = 0.0f;                  // distance of its road-side edge from the road's centre
};

class RoadLayout {
  public:
    static constexpr float kArmLength = 200.0f;
    static constexpr float kApronLength = 80.0f;
    static constexpr float kApronDepth = 40.0f;
    /// Paved side surfaces lie this little below the main road where they overlap it.
    static constexpr float kSideDrop = 0.02f;

    explicit RoadLayout(const WorldPlan& plan);
    static const RoadLayout& Built();

    const WorldPlan& plan() const { return plan_; }
    const std::vector<JunctionArm>& arms() const { return arms_; }
    const std::vector<TerminalApron>& aprons() const { return aprons_; }
    const TerminalApron& apron(int city) const { return aprons_.at(static_cast<size_t>(city - 1)); }

    /// The x on the road's centre line nearest to (x, z), and the road's height there: the
    /// height that every paved place and the flattened ground around it take.
    float FootX(float x, float z) const;
    float FlatHeight(float x, float z) const;
    /// Horizontal distance from (x, z) to the road's centre line at `footX`.
    float Lateral(float x, float z, float footX) const;
    /// True where the main road's paved strip is (not over water, not past its ends).
    bool OnMainRoad(float x, float z) const;
    /// The surface height of a paved place at (x, z), if there is one.
    std::optional<float> PavedAt(float x, float z) const;

    /// Where the bus of city n starts: in its terminal, on the apron's surface (it faces east).
    eng::Vec3 SpawnPoint(int city) const;

  private:
    const WorldPlan& plan_;
    std::vector<JunctionArm> arms_;
    std::vector<TerminalApron> aprons_;
};

}  // namespace trayek::content
