// Routes on a 20,000-node road grid, in one run: the game's search, the literal list-scan search
// it must match, and the Boost Graph Library's A*, on the same graph and the same queries. The
// last benchmark reports the ratios between them.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/astar_search.hpp>
#include <chrono>
#include <cmath>
#include <limits>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/gps/Pathnet.h"
#include "game/gps/PathnetConnection.h"
#include "game/gps/PathnetNode.h"
#include "game/gps/PnSearch.h"
#include "tests/game/gps/LiteralPathSearch.h"

namespace {

using eng::Vec3;
using trayek::PnNodeMap;
using trayek::PnWaypoint;

constexpr int kColumns = 200, kRows = 100;  // 20,000 junctions 40 m apart: an 8 km by 4 km town
constexpr int kQueries = 24;

struct Link {
    int a, b;
    trayek::PathnetConnectionTypes type;
    bool disabled;
};

struct RoadGrid {
    std::vector<trayek::PnNode> nodes;  // in authoring order
    std::vector<Link> links;
    PnNodeMap map;
    std::vector<std::pair<int, int>> queries;  // start and target node IDs, every one with a route
    double meanExpansions = 0.0;
};

int IdAt(int column, int row) {
    return 7 * (row * kColumns + column) + 3;
}  // sparse, not slots

RoadGrid MakeGrid() {
    RoadGrid g;
    std::mt19937 rng(424242);
    std::uniform_real_distribution<float> jitter(-8.0f, 8.0f), height(0.0f, 3.0f),
        chance(0.0f, 1.0f);
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c)
            g.nodes.emplace_back(IdAt(c, r),
                                 Vec3(40.0f * static_cast<float>(c) + jitter(rng), height(rng),
                                      40.0f * static_cast<float>(r) + jitter(rng)));
    auto road = [&](int a, int b) {
        const float p = chance(rng);
        if (p < 0.08f) return;  // no road here
        Link l{a, b, trayek::PathnetConnectionTypes::Bidirectional, p < 0.11f};
        if (p > 0.94f)
            l.type = p > 0.97f ? trayek::PathnetConnectionTypes::UnidirectionalAToB
                               : trayek::PathnetConnectionTypes::UnidirectionalBToA;
        g.links.push_back(l);
    };
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c) {
            if (c + 1 < kColumns) road(IdAt(c, r), IdAt(c + 1, r));
            if (r + 1 < kRows) road(IdAt(c, r), IdAt(c, r + 1));
        }
    for (const trayek::PnNode& n : g.nodes) g.map.Put(trayek::PnNode(n.nodeID, n.position));
    for (const Link& l : g.links) {
        if (l.type != trayek::PathnetConnectionTypes::UnidirectionalBToA)
            g.map.Find(l.a)->AddConnection(l.b, l.disabled);
        if (l.type != trayek::PathnetConnectionTypes::UnidirectionalAToB)
            g.map.Find(l.b)->AddConnection(l.a, l.disabled);
    }
    // Trips of every length across town, kept only when a route exists.
    std::uniform_int_distribution<int> column(0, kColumns - 1), row(0, kRows - 1);
    trayek::PnSearch search;
    double expansions = 0.0;
    while (static_cast<int>(g.queries.size()) < kQueries) {
        const int s = IdAt(column(rng), row(rng)), t = IdAt(column(rng), row(rng));
        search.Begin(g.map, s, t);
        while (search.Running()) search.ExpandNext();
        if (!search.found()) continue;
        g.queries.emplace_back(s, t);
        expansions += search.expansions();
    }
    g.meanExpansions = expansions / kQueries;
    return g;
}

RoadGrid& Grid() {
    static RoadGrid grid = MakeGrid();
    return grid;
}

/// Seconds per route of each contender: the best of its runs (repetitions), since other work on
/// the machine only ever adds time.
std::map<std::string, double>& Seconds() {
    static std::map<std::string, double> seconds;
    return seconds;
}

template <class Body>
void TimeRoutes(benchmark::State& state, const char* who, Body&& body) {
    double total = 0.0;
    int64_t routes = 0;
    for (auto _ : state) {
        const auto begin = std::chrono::steady_clock::now();
        for (const auto& [s, t] : Grid().queries) benchmark::DoNotOptimize(body(s, t));
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        routes += kQueries;
    }
    state.SetItemsProcessed(routes);
    state.counters["expansions_per_route"] = Grid().meanExpansions;
    const double perRoute = total / static_cast<double>(routes);
    auto [it, added] = Seconds().try_emplace(who, perRoute);
    if (!added) it->second = std::min(it->second, perRoute);
}

template <class Search>
std::vector<Vec3> RouteWith(Search& search, PnNodeMap& map, int s, int t) {
    search.Begin(map, s, t);
    while (search.Running()) search.ExpandNext();
    std::vector<Vec3> route;
    for (int id = search.currentNodeID(); id != -1; id = map.Find(id)->parentNodeID)
        route.push_back(map.Find(id)->position);
    return route;
}

// ---------------------------------------------------------------- the Boost Graph Library

using BoostGraph =
    boost::adjacency_list<boost::vecS, boost::vecS, boost::directedS, boost::no_property,
                          boost::property<boost::edge_weight_t, float>>;
using Vertex = boost::graph_traits<BoostGraph>::vertex_descriptor;

struct BoostSide {
    // The same directed edges as the game's graph, minus the disabled ones, weighed by length.
    explicit BoostSide(const PnNodeMap& map) : graph(static_cast<size_t>(map.size())) {
        for (int slot = 0; slot < map.size(); ++slot) {
            const trayek::PnNode& n = map.AtSlot(slot);
            positions.push_back(n.position);
            for (const trayek::PnConnection& c : n.connections())
                if (!c.disabled) {
                    const int to = map.SlotOf(c.connectedNodeID);
                    boost::add_edge(static_cast<Vertex>(slot), static_cast<Vertex>(to),
                                    trayek::PnDistance(n.position, map.AtSlot(to).position), graph);
                }
        }
        predecessor.resize(positions.size());
        distance.resize(positions.size());
        cost.resize(positions.size());
        color.resize(positions.size());
    }
    BoostGraph graph;
    std::vector<Vec3> positions;
    std::vector<Vertex> predecessor;
    std::vector<float> distance, cost;
    std::vector<boost::default_color_type> color;
};

BoostSide& Boost() {
    static BoostSide side(Grid().map);
    return side;
}

struct StraightLine : boost::astar_heuristic<BoostGraph, float> {
    const std::vector<Vec3>* positions;
    Vertex goal;
    StraightLine(const std::vector<Vec3>& p, Vertex g) : positions(&p), goal(g) {}
    float operator()(Vertex v) const {
        return trayek::PnDistance((*positions)[v], (*positions)[goal]);
    }
};
struct GoalReached {};
struct StopAtGoal : boost::default_astar_visitor {
    Vertex goal;
    explicit StopAtGoal(Vertex g) : goal(g) {}
    void examine_vertex(Vertex u, const BoostGraph&) const {
        if (u == goal) throw GoalReached{};
    }
};

std::vector<Vec3> BoostRoute(int s, int t) {
    BoostSide& b = Boost();
    const Vertex start = static_cast<Vertex>(Grid().map.SlotOf(s)),
                 goal = static_cast<Vertex>(Grid().map.SlotOf(t));
    std::vector<Vec3> route;
    try {
        boost::astar_search(b.graph, start, StraightLine(b.positions, goal),
                            boost::visitor(StopAtGoal(goal))
                                .predecessor_map(b.predecessor.data())
                                .distance_map(b.distance.data())
                                .rank_map(b.cost.data())
                                .color_map(b.color.data()));
    } catch (const GoalReached&) {
        for (Vertex v = goal;; v = b.predecessor[v]) {
            route.push_back(b.positions[v]);
            if (v == start) break;
        }
    }
    return route;
}

float Length(const std::vector<Vec3>& route) {
    float sum = 0.0f;
    for (size_t i = 1; i < route.size(); ++i) sum += trayek::PnDistance(route[i - 1], route[i]);
    return sum;
}

// ---------------------------------------------------------------- benchmarks

void BM_RouteGame(benchmark::State& state) {
    trayek::PnSearch search;
    PnNodeMap& map = Grid().map;
    TimeRoutes(state, "game", [&](int s, int t) { return RouteWith(search, map, s, t); });
}
BENCHMARK(BM_RouteGame)->Unit(benchmark::kMicrosecond);

void BM_RouteLiteralReference(benchmark::State& state) {
    trayek::reference::LiteralPathSearch search;
    PnNodeMap& map = Grid().map;
    TimeRoutes(state, "reference", [&](int s, int t) { return RouteWith(search, map, s, t); });
}
BENCHMARK(BM_RouteLiteralReference)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_RouteBoostAStar(benchmark::State& state) {
    Boost();
    TimeRoutes(state, "boost", [](int s, int t) { return BoostRoute(s, t); });
}
BENCHMARK(BM_RouteBoostAStar)->Unit(benchmark::kMicrosecond);

// The game's graph component as a scene uses it: built from 20,000 node objects, answering one
// request per frame with no frame limit (two nearest-node scans, the search and the answer).
void BM_RouteThroughPathnetComponent(benchmark::State& state) {
    eng::Log::SetTerminalEnabled(false);
    eng::Engine engine;
    eng::GameObject* root = eng::GameObject::Create("Pathnet");
    auto child = [](eng::GameObject* parent, std::string name) {
        eng::GameObject* o = eng::GameObject::Create(std::move(name));
        o->transform().SetParent(&parent->transform(), false);
        return o;
    };
    eng::GameObject* nodes = child(root, "Nodes");
    eng::GameObject* connections = child(root, "Connections");
    for (const trayek::PnNode& n : Grid().nodes) {
        eng::GameObject* o = child(nodes, "Node");
        o->transform().SetPosition(n.position);
        o->AddComponent<trayek::PathnetNode>()->SetNodeID(n.nodeID);
    }
    for (const Link& l : Grid().links) {
        auto* c = child(connections, "Connection")->AddComponent<trayek::PathnetConnection>();
        c->SetConnectionData(l.a, l.b, l.type);
        c->disabled = l.disabled;
    }
    auto* net = root->AddComponent<trayek::Pathnet>();
    net->pathfindFrameLimit = 0;
    engine.RunFrames(1);
    int answered = 0, index = 0;
    for (auto _ : state) {
        const auto& [s, t] = Grid().queries[static_cast<size_t>(index++ % kQueries)];
        net->PathFind(net->nodes.Find(s)->position, net->nodes.Find(t)->position,
                      [&](const trayek::PnPath& path) { answered += path.has_value(); });
        engine.RunFrames(1);
    }
    if (answered != static_cast<int>(state.iterations()))
        state.SkipWithError("a request went unanswered");
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_RouteThroughPathnetComponent)->Unit(benchmark::kMicrosecond);

// Runs last: the three contenders must agree, then their times are compared.
void BM_Ratios(benchmark::State& state) {
    PnNodeMap& map = Grid().map;
    trayek::PnSearch game;
    trayek::reference::LiteralPathSearch literal;
    for (const auto& [s, t] : Grid().queries) {
        const std::vector<Vec3> mine = RouteWith(game, map, s, t);
        if (mine != RouteWith(literal, map, s, t))
            return state.SkipWithError("game and literal routes differ");
        const float boost = Length(BoostRoute(s, t)), own = Length(mine);
        if (std::abs(boost - own) > 1e-4f * own)
            return state.SkipWithError("Boost found a route of another length");
    }
    auto& sec = Seconds();
    if (!sec.count("game") || !sec.count("reference") || !sec.count("boost"))
        return state.SkipWithError("run the three route benchmarks in the same run");
    for (auto _ : state) benchmark::DoNotOptimize(sec.size());
    state.counters["reference_time_over_game"] = sec["reference"] / sec["game"];
    state.counters["game_time_over_boost"] = sec["game"] / sec["boost"];
}
BENCHMARK(BM_Ratios)->Iterations(1);

}  // namespace
