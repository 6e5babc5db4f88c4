// Routes on a 20,000-node road grid: the game's search, the literal list-scan search it must
// match, and the Boost Graph Library's A*, on the same graph and the same queries, timed query by
// query and interleaved (the three take turns on each query, in a rotating order, so that a slow
// spell of the machine falls on all of them), each contender's time for a query being the median
// of its rounds. Queries whose goal cannot be reached are timed apart: they search the whole
// district the start can reach.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/astar_search.hpp>
#include <chrono>
#include <cmath>
#include <limits>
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
constexpr int kQueries = 24;                // with a route
constexpr int kUnreachable = 4;             // without one
constexpr int kRounds = 5;                  // timings of each query by each contender

struct Link {
    int a, b;
    trayek::PathnetConnectionTypes type;
    bool disabled;
};

struct RoadGrid {
    std::vector<trayek::PnNode> nodes;  // in authoring order
    std::vector<Link> links;
    PnNodeMap map;
    std::vector<std::pair<int, int>> queries;      // start and target node IDs, each with a route
    std::vector<std::pair<int, int>> unreachable;  // start and target node IDs, without one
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
    // Goals that cannot be reached: a node whose every road in is missing, one-way out or closed,
    // asked for from starts that reach most of the town.
    std::vector<int> roadsIn(static_cast<size_t>(g.map.size()), 0);
    for (int slot = 0; slot < g.map.size(); ++slot)
        for (const trayek::PnConnection& c : g.map.AtSlot(slot).connections())
            if (!c.disabled) ++roadsIn[static_cast<size_t>(g.map.SlotOf(c.connectedNodeID))];
    std::vector<int> cutOff;
    for (int slot = 0; slot < g.map.size(); ++slot)
        if (roadsIn[static_cast<size_t>(slot)] == 0) cutOff.push_back(g.map.AtSlot(slot).nodeID);
    std::uniform_int_distribution<size_t> pick(0, cutOff.empty() ? 0 : cutOff.size() - 1);
    for (int tries = 0;
         static_cast<int>(g.unreachable.size()) < kUnreachable && !cutOff.empty() && tries < 1000;
         ++tries) {
        const int s = IdAt(column(rng), row(rng)), t = cutOff[pick(rng)];
        search.Begin(g.map, s, t);
        while (search.Running()) search.ExpandNext();
        if (!search.found() && search.expansions() > g.map.size() / 2)
            g.unreachable.emplace_back(s, t);
    }
    return g;
}

RoadGrid& Grid() {
    static RoadGrid grid = MakeGrid();
    return grid;
}

/// The route's positions from the target back to the start; empty when there is none.
template <class Search>
std::vector<Vec3> RouteWith(Search& search, PnNodeMap& map, int s, int t) {
    search.Begin(map, s, t);
    while (search.Running()) search.ExpandNext();
    std::vector<Vec3> route;
    if (!search.found()) return route;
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

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

// ---------------------------------------------------------------- benchmarks

/// Each query of `queries` on the three searches, interleaved over kRounds rounds. Counters, for
/// the median query: each contender's median time in microseconds, and the ratios of the times
/// (taken query by query, then their median). Fails when the searches disagree on any query.
void RoutesQueryByQuery(benchmark::State& state, const std::vector<std::pair<int, int>>& queries) {
    if (queries.empty()) return state.SkipWithError("the grid gave no such queries");
    PnNodeMap& map = Grid().map;
    Boost();
    trayek::PnSearch game;
    trayek::reference::LiteralPathSearch literal;
    enum Who { kGame, kBoost, kLiteral, kWho };
    const char* names[kWho] = {"game", "boost", "literal"};
    // times[who][query][round], seconds
    std::vector<std::vector<std::vector<double>>> times(
        kWho, std::vector<std::vector<double>>(queries.size()));
    for (auto _ : state) {
        for (int round = 0; round < kRounds; ++round)
            for (size_t q = 0; q < queries.size(); ++q) {
                const auto [s, t] = queries[q];
                std::vector<Vec3> routes[kWho];
                for (int turn = 0; turn < kWho; ++turn) {
                    const int who = (turn + round + static_cast<int>(q)) % kWho;
                    const auto begin = std::chrono::steady_clock::now();
                    if (who == kGame)
                        routes[who] = RouteWith(game, map, s, t);
                    else if (who == kBoost)
                        routes[who] = BoostRoute(s, t);
                    else
                        routes[who] = RouteWith(literal, map, s, t);
                    times[who][q].push_back(
                        std::chrono::duration<double>(std::chrono::steady_clock::now() - begin)
                            .count());
                    benchmark::DoNotOptimize(routes[who].data());
                }
                if (routes[kGame] != routes[kLiteral])
                    return state.SkipWithError("game and literal routes differ");
                const float own = Length(routes[kGame]), boost = Length(routes[kBoost]);
                if (routes[kGame].empty() != routes[kBoost].empty() ||
                    std::abs(boost - own) > 1e-4f * own)
                    return state.SkipWithError("Boost found a route of another length");
            }
    }
    std::vector<double> medians[kWho];
    for (int who = 0; who < kWho; ++who)
        for (const auto& rounds : times[who]) medians[who].push_back(Median(rounds));
    for (int who = 0; who < kWho; ++who)
        state.counters[std::string(names[who]) + "_us"] = 1e6 * Median(medians[who]);
    std::vector<double> gameOverBoost, literalOverGame;
    for (size_t q = 0; q < queries.size(); ++q) {
        gameOverBoost.push_back(medians[kGame][q] / medians[kBoost][q]);
        literalOverGame.push_back(medians[kLiteral][q] / medians[kGame][q]);
    }
    state.counters["game_time_over_boost"] = Median(gameOverBoost);
    state.counters["literal_time_over_game"] = Median(literalOverGame);
    state.counters["queries"] = static_cast<double>(queries.size());
    state.counters["expansions_per_route"] = Grid().meanExpansions;
}

void BM_RoutesQueryByQuery(benchmark::State& state) {
    RoutesQueryByQuery(state, Grid().queries);
}
BENCHMARK(BM_RoutesQueryByQuery)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_UnreachableGoalsQueryByQuery(benchmark::State& state) {
    RoutesQueryByQuery(state, Grid().unreachable);
    state.counters.erase("expansions_per_route");
}
BENCHMARK(BM_UnreachableGoalsQueryByQuery)->Iterations(1)->Unit(benchmark::kMillisecond);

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

}  // namespace
