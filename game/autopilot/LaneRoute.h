// The line the autopilot steers along: the lane of the road the bus is in, taken from the traffic
// lanes that run the way the GPS route goes, and beyond them the GPS route itself moved over to
// the keep side by a lane's width. Rebuilt from the live route and lanes; holds no scene state.
#pragma once
#include <vector>

#include "engine/math/Math.h"
#include "game/common/LajurTraffic.h"

namespace trayek {

class PathnetGPS;
class TrafficManager;

class LaneRoute {
  public:
    /// How far the bus's lane lies from the route's middle line when no traffic lane says it.
    static constexpr float kDefaultLaneOffset = 1.9f;
    /// A traffic lane farther than this from the bus is not the bus's lane.
    static constexpr float kLaneCatch = 4.0f;
    /// A traffic lane that strays this far from the route leaves it (a turn the route skips).
    static constexpr float kLaneLeave = 9.0f;

    /// The GPS route as a polyline from the bus to the destination (bus position first, the
    /// finish last), or just the two when the route has not been answered yet.
    static std::vector<eng::Vec3> RouteLine(const PathnetGPS* gps, const eng::Vec3& bus,
                                            const eng::Vec3* finish);

    /// Builds the lane line ahead of `bus` over `length` metres.
    void Build(const std::vector<eng::Vec3>& route, const std::vector<TrafficManager*>& lanes,
               const eng::Vec3& bus, const eng::Vec3& busForward, LajurTraffic side, float length);

    /// The point `distance` metres along the lane line from the bus's place on it.
    eng::Vec3 PointAhead(float distance) const;
    /// Heading change in degrees between the line's direction at the bus and `distance` ahead.
    float TurnWithin(float distance) const;
    /// Whether the line came from a traffic lane at the bus.
    bool onTrafficLane() const { return onTrafficLane_; }
    const std::vector<eng::Vec3>& points() const { return points_; }

    /// Horizontal right-hand side of a direction (the engine's y-up, z-forward frame).
    static eng::Vec3 RightOf(const eng::Vec3& direction);
    /// Length of a polyline, horizontally.
    static float Length(const std::vector<eng::Vec3>& line);

  private:
    std::vector<eng::Vec3> points_;  // starting at the bus's place on the line
    bool onTrafficLane_ = false;
};

}  // namespace trayek
