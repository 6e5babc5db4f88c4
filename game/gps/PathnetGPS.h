// The GPS route line: every frame asks the road graph for a route from the bus to the trip's
// destination city and draws the latest answer on its line, with the bus's live position at the
// head and the destination point at the tail.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "game/gps/PnJob.h"

namespace eng {
class LineRenderer;
}

namespace trayek {

class GameManager;

class PathnetGPS : public eng::Component {
  public:
    // ---- filled when the component starts ----
    GameManager* gameManager = nullptr;
    eng::GameObject* startPoint = nullptr;   // the bus
    eng::GameObject* finishPoint = nullptr;  // the destination city's point, the trip's spawn
    eng::LineRenderer* lineRenderer = nullptr;
    /// The last route received; none until the first answer.
    std::optional<std::vector<PnWaypoint>> waypoints;

    /// The graph's answer: a route replaces the waypoints; nothing keeps the old ones.
    void FindPathCallback(const PnPath& path);

    void Start() override;
    void Update() override;

  private:
    void DrawLine();

    // Lets a pending answer find out that this component is gone.
    std::shared_ptr<PathnetGPS*> self_ = std::make_shared<PathnetGPS*>(this);
    // The bus and the city point may be destroyed while the line lives; their IDs tell.
    int64_t startId_ = 0, finishId_ = 0;
    bool warnedNoGraph_ = false;
};

}  // namespace trayek
