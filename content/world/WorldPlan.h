// The world as the description file lays it out (content/world/world.json): the cities with
// their terminals and junctions, the main road's centre line through the eight tiles, its lane
// counts, the passenger stops, the goods pick-ups, the railway and the ferry crossings. Every
// builder of the world places its objects from here, so that the road, the towns, the traffic,
// the road graph and the tiles' points agree. World x runs east along the road; a `side` of +1
// is the left of a bus driving east (+z), -1 its right.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "game/common/LajurTraffic.h"

namespace trayek::content {

enum class JunctionKind { Perempatan, Pertigaan };  // crossroads, T-junction

struct WorldJunction {
    float x = 0.0f;
    JunctionKind kind = JunctionKind::Perempatan;
};

struct WorldCity {
    int number = 0;          // 1..8, also its tile
    std::string word;        // "Satu" .. "Delapan"
    std::string name;        // display name
    float terminalX = 0.0f;  // the bus terminal beside the road, holding the spawn point
    WorldJunction junction;  // the town's lit junction
};

struct WorldStop {
    float x = 0.0f;
    int side = 1;  // kerb: +1 left of eastbound traffic, -1 right
    int passengers = 1;
};

struct WorldPickup {
    float x = 0.0f;
    int side = 1;
};

struct WorldRailway {
    float x = 0.0f;  // where the track crosses the road at right angles
};

struct WorldFerry {
    float from = 0.0f, to = 0.0f;  // the two quays along the road line; water between
    float water = 0.0f;            // height of the water surface
};

struct WorldLanes {
    float from = 0.0f, to = 0.0f;
    int lanes = 2;  // both directions together: 2 or 4
};

/// The road at one world x: its centre on the ground, the unit direction towards the east end,
/// the unit direction to its left (+1 side) on the ground plane, the lane count and the half
/// width of the paved surface (lanes and shoulders).
struct RoadFrame {
    eng::Vec3 centre{0.0f};
    eng::Vec3 forward{1.0f, 0.0f, 0.0f};
    eng::Vec3 left{0.0f, 0.0f, 1.0f};
    int lanes = 2;
    float halfWidth = 0.0f;
};

class WorldPlan {
  public:
    static constexpr int kTiles = 8;

    /// Reads and checks a description. On a fault: nothing, and `error` holds one line naming the
    /// file and the place ("world.json: stops[4].side: must be 1 or -1, not 0").
    static std::optional<WorldPlan> Load(const std::string& path, std::string& error);
    static std::optional<WorldPlan> Parse(const std::string& text, const std::string& fileName,
                                          std::string& error);
    /// The description the build uses (the file the content tool was built with); the process
    /// stops with its error line when it does not read, since no world can be built then.
    static const WorldPlan& Built();
    /// Where the build's description lives.
    static std::string BuiltPath();

    LajurTraffic traffic() const { return traffic_; }
    float tileSize() const { return tileSize_; }
    float edgeZ() const { return edgeZ_; }
    float laneWidth() const { return laneWidth_; }
    float shoulder() const { return shoulder_; }
    const std::vector<WorldCity>& cities() const { return cities_; }
    const WorldCity& city(int number) const { return cities_.at(static_cast<size_t>(number - 1)); }
    const std::vector<WorldStop>& stops() const { return stops_; }
    const std::vector<WorldPickup>& pickups() const { return pickups_; }
    const std::vector<WorldRailway>& railways() const { return railways_; }
    const std::vector<WorldFerry>& ferries() const { return ferries_; }
    const std::vector<WorldLanes>& laneStretches() const { return lanes_; }

    /// The tile (1..8) holding world x, and the world x where tile n begins.
    int TileOf(float x) const;
    float TileOrigin(int tile) const { return static_cast<float>(tile - 1) * tileSize_; }

    /// West and east ends of the road.
    float roadStart() const { return points_.front().x; }
    float roadEnd() const { return points_.back().x; }
    /// The road at world x (clamped to its ends). The centre line is a smooth curve through the
    /// control points: z and the height are cubic in x between them, with the slopes of a
    /// Catmull-Rom curve, so the road has no kinks.
    RoadFrame RoadAt(float x) const;
    int LanesAt(float x) const;
    /// Centre of lane `lane` (1 = next to the centre line) of the traffic heading east
    /// (`direction` +1) or west (-1), on the road's surface; keeps to the map's side.
    eng::Vec3 LanePoint(float x, int direction, int lane = 1) const;
    /// A point `outward` metres beyond the paved edge on `side` (+1 left of eastbound, -1 right).
    eng::Vec3 KerbPoint(float x, int side, float outward = 0.0f) const;
    /// True where the road line crosses water (between the quays of a ferry).
    bool OverWater(float x) const;
    /// The side of the road (+1 or -1) on which traffic heading `direction` drives.
    int DrivingSide(int direction) const;

  private:
    struct Point {
        float x, z, y;
    };
    void Slopes();
    bool Check(const std::string& fileName, std::string& error) const;

    LajurTraffic traffic_ = LajurTraffic::LajurKiri;
    float tileSize_ = 3000.0f;
    float edgeZ_ = 1000.0f;
    float laneWidth_ = 3.5f;
    float shoulder_ = 1.5f;
    std::vector<WorldCity> cities_;
    std::vector<Point> points_;
    std::vector<float> slopeZ_, slopeY_;  // dz/dx and dy/dx at each control point
    std::vector<WorldLanes> lanes_;
    std::vector<WorldStop> stops_;
    std::vector<WorldPickup> pickups_;
    std::vector<WorldRailway> railways_;
    std::vector<WorldFerry> ferries_;
};

}  // namespace trayek::content
