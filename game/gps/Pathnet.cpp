// Graph building from the authored objects, the request queue and the frame-sliced search.
#include "game/gps/Pathnet.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/gps/PathnetConnection.h"
#include "game/gps/PathnetNode.h"

namespace trayek {

// Turns the authored child objects into a node graph at Start, then answers route requests from a
// queue. FindPath hands a request to the live instance, PathFind queues it, and Update starts
// Search for the front job when none is active. Search picks the nodes nearest to both ends, lets
// search_ expand one node at a time with pauses between frames, and passes the route from
// TracePath, or nothing, to EndJob, which calls back and removes the job. The jobs share one
// search_ and one set of node costs, so they must run one after another.
Pathnet* Pathnet::instance = nullptr;

void Pathnet::Awake() {
    instance = this;
}

void Pathnet::Start() {
    BuildGraph();
}

void Pathnet::OnDestroy() {
    // A newer graph may already have taken over instance in its Awake; destroying the older one
    // must not clear that.
    if (instance == this) instance = nullptr;
}

void Pathnet::OnDisable() {
    // The engine stops the running search with the component; the job stays at the front of
    // the queue and is searched again from the start once the graph is enabled again.
    activeJob.reset();
}

void Pathnet::BuildGraph() {
    // Either early return below leaves the graph empty, so ClosestNodeID gives -1 and queued
    // requests are answered with no route.
    nodes.Clear();
    eng::Transform* nodeRoot = transform().Find("Nodes");
    eng::Transform* connectionRoot = transform().Find("Connections");
    if (!nodeRoot) {
        eng::Log::Error("Missing Pathnet child object 'Nodes'.");
        return;
    }
    if (!connectionRoot) {
        eng::Log::Error("Missing Pathnet child object 'Connections'.");
        return;
    }

    for (eng::Transform* child : nodeRoot->children()) {
        const std::string& name = child->gameObject().name();
        auto* node = child->gameObject().GetComponent<PathnetNode>();
        if (!node) {
            eng::Log::Error("Pathnet node object '" + name +
                            "' has no PathnetNode; it is left out.");
            continue;
        }
        // -1 means no node in ClosestNodeID and in parentNodeID, so a real node with that ID would
        // be mistaken for none.
        if (node->nodeID == -1) {
            eng::Log::Error("Pathnet node object '" + name +
                            "' has no node ID (-1); it is left out.");
            continue;
        }
        const eng::Vec3 position = child->position();
        // A NaN position in the first node would give ClosestNodeID a NaN best distance; no later
        // d < bestDistance could hold, and that node would win whatever the position asked about.
        if (!eng::math::IsFinite(position)) {
            eng::Log::Error("Pathnet node object '" + name +
                            "' has a position that is not a number; it is left out.");
            continue;
        }
        if (nodes.Contains(node->nodeID))
            eng::Log::Warning("Pathnet node object '" + name + "' reuses node ID " +
                              std::to_string(node->nodeID) + "; it replaces the earlier node.");
        nodes.Put(PnNode(node->nodeID, position));
    }

    for (eng::Transform* child : connectionRoot->children()) {
        const std::string& name = child->gameObject().name();
        auto* link = child->gameObject().GetComponent<PathnetConnection>();
        if (!link) {
            eng::Log::Error("Pathnet connection object '" + name +
                            "' has no PathnetConnection; it is left out.");
            continue;
        }
        // These pointers stay valid because the nodes were put in by the loop above; another Put
        // could move the storage.
        PnNode* a = nodes.Find(link->nodeIDA);
        PnNode* b = nodes.Find(link->nodeIDB);
        if (!a || !b) {
            eng::Log::Error("Pathnet connection object '" + name + "' joins node " +
                            std::to_string(link->nodeIDA) + " to node " +
                            std::to_string(link->nodeIDB) + ", and node " +
                            std::to_string(a ? link->nodeIDB : link->nodeIDA) +
                            " is not in the graph; it is left out.");
            continue;
        }
        switch (link->connectionType) {
            case PathnetConnectionTypes::Bidirectional:
                // AddConnection keeps one link per target node, so if two objects join nodes 1 and
                // 2 the same way, the later one's disabled flag counts.
                a->AddConnection(b->nodeID, link->disabled);
                b->AddConnection(a->nodeID, link->disabled);
                break;
            case PathnetConnectionTypes::UnidirectionalAToB:
                a->AddConnection(b->nodeID, link->disabled);
                break;
            case PathnetConnectionTypes::UnidirectionalBToA:
                b->AddConnection(a->nodeID, link->disabled);
                break;
            default:
                eng::Log::Error(
                    "Pathnet connection object '" + name + "' has unknown connection type " +
                    std::to_string(static_cast<int>(link->connectionType)) + "; it adds nothing.");
                break;
        }
    }
}

bool Pathnet::FindPath(const eng::Vec3& origin, const eng::Vec3& targetPosition,
                       PnCallback callback, const void* requester) {
    if (!instance) {
        eng::Log::Error("No Pathnet in the scene to answer a route request.");
        return false;
    }
    return instance->PathFind(origin, targetPosition, std::move(callback), requester);
}

bool Pathnet::HasPendingJob(const void* requester) const {
    if (!requester) return false;
    for (const PnJob& job : jobs)
        if (job.requester == requester) return true;
    return false;
}

bool Pathnet::PathFind(const eng::Vec3& origin, const eng::Vec3& targetPosition,
                       PnCallback callback, const void* requester) {
    // Checked before the queue limit, so a requester that asks again while waiting is turned away
    // without the full-queue warning. A refused callback is dropped and never called.
    if (HasPendingJob(requester)) return false;
    if (static_cast<int>(jobs.size()) >= kMaxPendingJobs) {
        if (!queueFullReported_)
            eng::Log::Warning("Pathnet route queue is full (" + std::to_string(kMaxPendingJobs) +
                              " pending); further requests are refused until it drains.");
        queueFullReported_ = true;
        return false;
    }
    // An accepted request rearms the warning, so it is logged once per spell of a full queue.
    queueFullReported_ = false;
    jobs.push_back(PnJob{origin, targetPosition, std::move(callback), requester});
    return true;
}

int Pathnet::ClosestNodeID(const eng::Vec3& position) const {
    int best = -1;
    float bestDistance = 0.0f;
    for (const PnNode& n : nodes) {
        const float d = PnDistance(position, n.position);
        if (best == -1 || d < bestDistance) {
            best = n.nodeID;
            bestDistance = d;
        }
    }
    return best;
}

float Pathnet::CalculatePathLength(int nodeIDFrom, int nodeIDTo) const {
    const PnNode* from = nodes.Find(nodeIDFrom);
    const PnNode* to = nodes.Find(nodeIDTo);
    // Looks only at links leaving the from node, so a one-way road fails in reverse; a disabled
    // link still counts. A result of 0 can also mean two nodes at the same point.
    if (!from || !to || !from->FindConnection(nodeIDTo)) {
        eng::Log::Error("Pathnet has no connection from node " + std::to_string(nodeIDFrom) +
                        " to node " + std::to_string(nodeIDTo) + ".");
        return 0.0f;
    }
    return PnDistance(from->position, to->position);
}

std::vector<PnWaypoint> Pathnet::TracePath(const eng::Vec3& targetPosition, int nodeID) const {
    // Built backwards from the target by following parents: for a route 1, 2, 3 and nodeID 3, the
    // loop adds 3 and 2, the code after it adds the parentless 1, and the reversal returns 1, 2,
    // 3, target.
    std::vector<PnWaypoint> path{PnWaypoint{targetPosition}};
    if (nodeID != -1) {
        const PnNode* node = nodes.Find(nodeID);
        // Parents of one search form a tree; the bound only guards against values set by hand.
        for (int steps = 0; node && node->parentNodeID != -1; ++steps) {
            if (steps > nodes.size()) {
                eng::Log::Error("Pathnet route from node " + std::to_string(nodeID) +
                                " loops; it is cut short.");
                break;
            }
            path.push_back(PnWaypoint{node->position});
            const PnNode* parent = nodes.Find(node->parentNodeID);
            if (!parent)
                eng::Log::Error("Pathnet node " + std::to_string(node->nodeID) +
                                " names missing parent node " + std::to_string(node->parentNodeID) +
                                ".");
            node = parent;
        }
        // node is null here if the ID was unknown or a parent was missing; the second case was
        // logged in the loop, so only the first is reported.
        if (node)
            path.push_back(PnWaypoint{node->position});
        else if (!nodes.Find(nodeID))
            eng::Log::Error("Pathnet has no node " + std::to_string(nodeID) +
                            " to trace a route from.");
    }
    return {path.rbegin(), path.rend()};
}

eng::Vec3 Pathnet::RaiseHeight(const eng::Vec3& position) {
    return position + eng::Vec3(0.0f, 0.01f, 0.0f);
}

void Pathnet::Update() {
    if (!jobs.empty() && !activeJob) StartRoutine(Search());
}

eng::Routine Pathnet::Search() {
    // A copy, because the queued job must stay for HasPendingJob and for a restart after
    // OnDisable.
    activeJob = jobs.front();
    const int start = ClosestNodeID(activeJob->origin);
    const int target = ClosestNodeID(activeJob->targetPosition);
    if (start == -1 || target == -1) {
        EndJob(std::nullopt);
        co_return;
    }
    search_.Begin(nodes, start, target);
    currentNodeID = -1;
    int64_t counter = 1;
    while (search_.Running()) {
        search_.ExpandNext();
        currentNodeID = search_.currentNodeID();
        // Read every step: the scene may change the limit while a search runs.
        const int64_t limit = std::llabs(static_cast<int64_t>(pathfindFrameLimit));
        // counter starts at 1, so a limit of 250 pauses after expansions 250, 500 and so on; 0
        // runs the whole search without a pause, and -250 acts like 250.
        if (limit != 0 && counter % limit == 0) co_await eng::NextFrame();
        ++counter;
    }
    if (search_.found())
        EndJob(TracePath(activeJob->targetPosition, currentNodeID));
    else
        EndJob(std::nullopt);
}

void Pathnet::EndJob(const PnPath& answer) {
    // The job leaves the queue only after its callback, so a request made inside the callback
    // still waits behind it. The callback runs from a copy: it may switch the graph off, which
    // lets go of the active job.
    const PnCallback callback = activeJob->callback;
    // While the callback runs, HasPendingJob still finds this job, so the same non-null requester
    // cannot queue its next request from inside it.
    if (callback) callback(answer);
    if (!jobs.empty()) jobs.pop_front();
    activeJob.reset();
}

}  // namespace trayek
