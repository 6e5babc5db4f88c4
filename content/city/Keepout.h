// Stretches of the roadside where nothing of the town may stand: the junction's arms, the
// terminal's apron, the stops and pick-ups, the railway and the ferry's quays.
#pragma once
#include <vector>

namespace trayek::content {

class WorldPlan;
struct WorldCity;

class Keepout {
  public:
    /// Blocks world x from `from` to `to` on `side` (+1, -1, or 0 for both sides).
    void Add(float from, float to, int side);
    /// Whether any of [from, to] on `side` is blocked.
    bool Blocked(float from, float to, int side) const;

    /// Everything the plan puts beside the road in tile `tile`, with room around each.
    static Keepout ForTile(const WorldPlan& plan, int tile);

  private:
    struct Span {
        float from, to;
        int side;
    };
    std::vector<Span> spans_;
};

}  // namespace trayek::content
