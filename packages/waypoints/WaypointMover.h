// The waypoint follower: walks its object along a path at a speed, turning toward the direction of
// travel, and sends named methods to its own object on arrival at and departure from each point.
// It moves passengers, pedestrians, animals and the ferry; it runs while enabled.
#pragma once
#include <string>

#include "engine/core/Component.h"

namespace pkg {

class WaypointPath;

class WaypointMover : public eng::Component {
  public:
    static void Register();

    // ---- authored ----
    WaypointPath* path = nullptr;
    float speed = 1.5f;        // metres per second along the path
    float turnSpeed = 360.0f;  // degrees per second toward the travel direction; <= 0: at once
    bool loop = false;         // after the last point go on to the first; otherwise stop there
    std::string reachMethod;   // sent (with the point index) on arrival at every point
    std::string leaveMethod;   // sent (with the point index) on departure from every point
    bool passenger = false;    // take the seat path of `seat` from the bus when starting
    int seat = 0;              // 1..10; anything else keeps `path`

    /// True when the follower moved along its path during its last step.
    bool isMoving() const { return moving_; }
    /// True once a non-looping follower has arrived at its last point.
    bool finished() const { return finished_; }
    /// The point being walked to, or stood at.
    int currentIndex() const { return target_; }
    /// True while standing at `currentIndex()` (arrived, not yet left).
    bool atWaypoint() const { return atPoint_; }

    /// Goes back to the start of the path (walking to its first point).
    void Restart();
    /// Follows another path from its first point.
    void SetPath(WaypointPath* newPath);
    /// Advances by `dt` seconds; Update calls it with the frame time.
    void Step(float dt);

    void Start() override;
    void OnDisable() override;
    void Update() override;

  private:
    void ChooseSeatPath();
    // Sends a point's own action and then the follower-wide one; false if that switched us off.
    bool Notify(const std::string& pointMethod, const std::string& everyMethod, int index);
    void TurnToward(const eng::Vec3& direction, float dt);

    int target_ = 0;
    bool atPoint_ = false;
    float waitLeft_ = 0.0f;
    bool moving_ = false;
    bool finished_ = false;
    bool reportedNoPath_ = false;
};

/// Registers the follower, paths, points and the seat holder; safe to call twice.
void RegisterWaypointTypes();

}  // namespace pkg
