// The road graph of a driving scene. It reads its authored node and connection objects when it
// starts, queues route requests and answers them one at a time with an A* search spread over
// frames (at most pathfindFrameLimit node expansions per frame).
#pragma once
#include <deque>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "game/gps/PnJob.h"
#include "game/gps/PnNodeMap.h"
#include "game/gps/PnSearch.h"

namespace trayek {

class Pathnet : public eng::Component {
  public:
    /// The graph of the running scene: the most recently created one, null when none lives.
    static Pathnet* instance;
    /// The most requests waiting at once; beyond it a request is refused with a warning.
    static constexpr int kMaxPendingJobs = 256;

    // ---- scene settings ----
    eng::Color nodeColor{0.050980393f, 0.6117647f, 0.9254902f, 1.0f};
    float nodeSize = 15.0f;
    float arrowSize = 10.0f;
    int pathfindFrameLimit = 250;
    int editorNodeCounter = 0;

    // ---- the graph and its queue ----
    PnNodeMap nodes;
    /// Pending requests, oldest first; the running job stays at the front until it ends.
    std::deque<PnJob> jobs;
    std::optional<PnJob> activeJob;
    /// Node being expanded; after a successful search, the target node.
    int currentNodeID = -1;
    /// Search frontier in insertion order, and the expanded nodes, of the latest search.
    std::vector<int> openNodes() const { return search_.OpenNodeIDs(); }
    const std::vector<int>& closedNodes() const { return search_.ClosedNodeIDs(); }

    /// Queues a request on `instance`. False when it was not queued: no graph, the requester's
    /// previous request is still pending, or the queue is full.
    static bool FindPath(const eng::Vec3& origin, const eng::Vec3& targetPosition,
                         PnCallback callback, const void* requester = nullptr);
    /// Appends a job; the callback runs in a later step. Same refusals as FindPath.
    bool PathFind(const eng::Vec3& origin, const eng::Vec3& targetPosition, PnCallback callback,
                  const void* requester = nullptr);
    /// True while a request of this requester waits or runs.
    bool HasPendingJob(const void* requester) const;
    /// The node nearest to the position (the first added wins a tie); -1 for an empty graph.
    int ClosestNodeID(const eng::Vec3& position) const;
    /// Straight-line distance between two nodes joined by a connection from -> to.
    float CalculatePathLength(int nodeIDFrom, int nodeIDTo) const;
    /// The answer: start node, intermediate nodes, the given node, then targetPosition.
    std::vector<PnWaypoint> TracePath(const eng::Vec3& targetPosition, int nodeID) const;
    /// A drawing position just above the given one.
    static eng::Vec3 RaiseHeight(const eng::Vec3& position);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    void BuildGraph();
    eng::Routine Search();
    void EndJob(const PnPath& answer);

    PnSearch search_;
    bool queueFullReported_ = false;
};

}  // namespace trayek
