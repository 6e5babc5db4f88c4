// A traffic path: turns its ordered path points into a grid of lane points (one row per lane,
// offset sideways from the path), fills the lanes near the bus with pooled cars at start, and
// then tops up a ring around the bus once per spawn period.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "game/common/ObjectRef.h"

namespace trayek {

class CarAIController;
class GameManager;

class TrafficManager : public eng::Component {
  public:
    // ---- set in the scene per path ----
    int numberOfWays = 1;                     // lanes; layouts exist for 1, 2 and 4
    float lineSpacing = 3.0f;                 // sideways spacing unit between lanes
    bool loopPath = false;                    // the last point connects back to the first
    std::vector<eng::GameObject*> pathPoint;  // in travel order

    // ---- fixed values and run-time state ----
    std::array<int, 2> pointLength{0, 0};        // [0]: grid columns (path points + 2)
    std::vector<std::vector<eng::Vec3>> points;  // [lane][column]
    int layerMask = 32768;                       // layers that make a spawn spot occupied
    eng::Ref<GameManager> gameManager;           // gives the traffic side
    std::vector<std::string> PoolLabels;         // "Car1" ... "Car20"
    ObjectRef player;                            // the bus, found at start
    float spawnPeriod = 5.0f;                    // seconds between periodic spawn passes

    TrafficManager();

    /// Builds the lane grid from pathPoint; `draw` also lays a line along every lane to show it.
    void DrawCurved(bool draw);
    /// points[lane][column] (the origin for a point outside the grid).
    eng::Vec3 getNextPoint(int lane, int column) const;
    /// The lane's first real point, column 1.
    eng::Vec3 getStartPoint(int lane) const;
    /// pointLength[lane]; only element 0 is filled.
    int getPointsTotal(int lane) const;
    /// Appends a path point.
    void AddWaypoint(eng::GameObject* point);
    /// Path authoring: a new child object at `position`, appended as a path point, with a
    /// TrafficPoint marker.
    void CreateWaypoint(const eng::Vec3& position, const std::string& name);
    /// Path authoring: drops path points whose objects no longer exist, keeping the order.
    void Clean();
    /// Driver speeds 15, 22 and 26.
    void CarInitializeSlow(CarAIController* driver);
    void CarInitializeMid(CarAIController* driver);
    void CarInitializeFast(CarAIController* driver);

    /// Whether cars on `lane` travel towards higher columns, by the traffic side.
    bool LaneRunsForward(int lane) const;
    /// The initial fill and one periodic pass (the start routine calls them).
    void InitialFill();
    void SpawnPass();
    /// Spawns one car at lane `lane`, column `column` as both passes do: a label drawn from
    /// PoolLabels[firstLabel..lastLabel], a fresh lane record and driver with `speed`, facing the
    /// next point of its direction. Null when the pools give nothing.
    eng::GameObject* SpawnCarAt(int lane, int column, int firstLabel, int lastLabel, float speed);

    void Awake() override;
    void Start() override;

    static void Register();

  private:
    eng::Routine SpawnLoop();
    bool SpotFree(const eng::Vec3& at, float radius) const;
    void DrawLanes();
    bool FindPlayer();

    bool warnedLayout_ = false;
    bool warnedGaps_ = false;
};

}  // namespace trayek
