// A traffic path's lane grid and its spawner. The grid is built once; spawn passes test each
// candidate point by distance before the (dearer) overlap test.
#include "game/traffic/TrafficManager.h"

#include <fmt/format.h>
#include <cmath>
#include <unordered_set>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/render/LineRenderer.h"
#include "game/common/Tags.h"
#include "game/pooling/RecyclerManager.h"
#include "game/traffic/CarAIController.h"
#include "game/traffic/MovePath.h"
#include "game/traffic/TrafficPoint.h"
#include "game/trip/GameManager.h"

namespace trayek {
namespace {

// Turns the path's points into parallel lanes and keeps cars appearing on them around the player.
// Awake builds the grid; Start launches a routine that looks up the trip controller and the
// player, fills the near area once and then repeats spawn passes. Both kinds of spawning go
// through SpawnCarAt, which gives the car a lane record and a driver. The grid lives in points and
// pointLength[0]: real points take columns 1 to n, and columns 0 and n + 1 are padding. Lane
// records read it back through getNextPoint and getPointsTotal, so that numbering must stay the
// same everywhere.
constexpr int kLabelCount = 20;
constexpr float kNearRadius = 350.0f;  // the initial fill stays inside it
constexpr float kFarRadius = 450.0f;   // periodic passes fill the ring between the two
constexpr float kSlowSpeed = 15.0f, kMidSpeed = 22.0f, kFastSpeed = 26.0f;

// A quarter turn about the vertical axis, (x, y, z) -> (z, y, -x), normalised.
eng::Vec3 SideOf(const eng::Vec3& c) {
    // Keeps the length of c, so it can be normalised directly. The length test avoids dividing by
    // zero; a zero result puts all lanes of that point on the path point itself.
    eng::Vec3 s(c.z, c.y, -c.x);
    float len = glm::length(s);
    return len > 0.00001f ? s / len : eng::Vec3(0.0f);
}

}  // namespace

// Labels run from Car1 to Car20 but are picked by index from 0, so the range 0 to 14 in the spawn
// rules means Car1 to Car15.
TrafficManager::TrafficManager() {
    PoolLabels.reserve(kLabelCount);
    for (int i = 1; i <= kLabelCount; ++i) PoolLabels.push_back("Car" + std::to_string(i));
}

// The grid has to exist before SpawnLoop uses it. If the path has fewer than two points here,
// pointLength[0] stays 0 and each spawn pass tries the build again.
void TrafficManager::Awake() {
    DrawCurved(false);
}

void TrafficManager::Start() {
    StartRoutine(SpawnLoop());
}

// ------------------------------------------------------------------ the lane grid

void TrafficManager::DrawCurved(bool draw) {
    std::vector<eng::Vec3> P;
    P.reserve(pathPoint.size());
    // Empty entries are dropped, not kept as holes, so columns count the remaining points and may
    // differ from pathPoint indexes. The warning is given once, although the build can run many
    // times.
    for (size_t i = 0; i < pathPoint.size(); ++i) {
        if (pathPoint[i]) {
            P.push_back(pathPoint[i]->transform().position());
        } else if (!warnedGaps_) {
            warnedGaps_ = true;
            eng::Log::Warning(fmt::format(
                "TrafficManager '{}': pathPoint {} is empty; the lanes leave it out", name(), i));
        }
    }
    const int n = static_cast<int>(P.size());
    // A single point gives no direction to offset lanes from. The zero length marks the grid as
    // unbuilt for the spawn code.
    if (n < 2) {
        points.clear();
        pointLength[0] = 0;
        return;
    }
    if (numberOfWays != 1 && numberOfWays != 2 && numberOfWays != 4 && !warnedLayout_) {
        warnedLayout_ = true;
        eng::Log::Warning(fmt::format(
            "TrafficManager '{}': {} lanes have no lane layout (1, 2 and 4 do); its lanes are not "
            "laid along the path and periodic passes spawn no cars",
            name(), numberOfWays));
    }
    const int lanes = std::max(numberOfWays, 0);
    // Two extra columns hold the padding. A path of 5 points gives rows of 7, with the real points
    // in columns 1 to 5.
    points.assign(static_cast<size_t>(lanes), std::vector<eng::Vec3>(static_cast<size_t>(n + 2)));
    pointLength[0] = n + 2;
    const float L = lineSpacing;
    for (int i = 0; i < n; ++i) {
        // Both vectors point backwards along the path: a spans the segment before the point, b the
        // one after. An open path's end has only one of them and the other stays zero; a closed
        // path uses the closing segment from last to first point.
        eng::Vec3 a(0.0f), b(0.0f);
        if (i > 0)
            a = P[i - 1] - P[i];
        else if (loopPath)
            a = P[n - 1] - P[0];
        if (i < n - 1)
            b = P[i] - P[i + 1];
        else if (loopPath)
            b = P[n - 1] - P[0];
        // Adding both segments turns the offset gradually through a bend. For a path along +z the
        // sum points to -z and s is (-1, 0, 0), so with a spacing of 4 and four lanes, lanes 0 to
        // 3 lie at x = -4, 4, -10 and 10.
        const eng::Vec3 s = SideOf(a + b);
        const size_t col = static_cast<size_t>(i + 1);
        switch (numberOfWays) {
            case 1:
                points[0][col] = P[i];
                break;
            case 2:
                points[0][col] = P[i] + L * s;
                points[1][col] = P[i] - L * s;
                break;
            case 4:
                points[0][col] = P[i] + L * s;
                points[1][col] = P[i] - L * s;
                points[2][col] = P[i] + 2.5f * L * s;
                points[3][col] = P[i] - 2.5f * L * s;
                break;
            case 3:
                break;  // no layout: every point stays at the world origin
            default:
                // Other counts alternate sides outward from lane 0, which gets no point itself.
                for (int k = 1; k < lanes; ++k) {
                    const float side = (k % 2 == 0) ? 1.0f : -1.0f;
                    const float steps = static_cast<float>((k + 1) / 2);
                    points[k][col] = points[0][col] + s * (L * side * steps);
                }
                break;
        }
    }
    // The end columns repeat their neighbours, so reading column - 1 or column + 1 from a real
    // column stays inside the row. They do not wrap round on a closed path.
    for (auto& lane : points) {
        lane[0] = lane[1];
        lane[static_cast<size_t>(n + 1)] = lane[static_cast<size_t>(n)];
    }
    if (draw) DrawLanes();
}

void TrafficManager::DrawLanes() {
    const int columns = pointLength[0];
    for (size_t k = 0; k < points.size(); ++k) {
        const std::string laneName = "Lane " + std::to_string(k);
        // Looking the child up by name lets a repeated draw reuse its line instead of adding
        // another object.
        eng::Transform* child = transform().Find(laneName);
        if (!child) {
            eng::GameObject* o = gameObject().engine().CreateObject(laneName, gameObject().scene());
            o->transform().SetParent(&transform(), false);
            child = &o->transform();
        }
        auto* line = child->gameObject().GetComponent<eng::LineRenderer>();
        if (!line) line = child->gameObject().AddComponent<eng::LineRenderer>();
        line->useWorldSpace = true;
        line->loop = loopPath;
        line->startWidth = line->endWidth = 0.5f;
        // Lanes with the point order show green, lanes against it red.
        const eng::Color c = LaneRunsForward(static_cast<int>(k)) ? eng::Color(0.2f, 0.8f, 0.2f, 1)
                                                                  : eng::Color(0.8f, 0.2f, 0.2f, 1);
        line->startColor = line->endColor = c;
        // Leaves out both padding columns, whose repeated points would add zero-length segments.
        std::vector<eng::Vec3> lane(points[k].begin() + 1, points[k].begin() + (columns - 1));
        line->SetPositions(std::move(lane));
    }
}

// Out-of-range requests return the world origin, which a caller cannot tell from a real point
// there.
eng::Vec3 TrafficManager::getNextPoint(int lane, int column) const {
    if (lane < 0 || lane >= static_cast<int>(points.size())) return eng::Vec3(0.0f);
    const auto& row = points[static_cast<size_t>(lane)];
    if (column < 0 || column >= static_cast<int>(row.size())) return eng::Vec3(0.0f);
    return row[static_cast<size_t>(column)];
}

eng::Vec3 TrafficManager::getStartPoint(int lane) const {
    return getNextPoint(lane, 1);
}

// Only entry 0 is filled by the grid build, and it counts the padding; MovePath asks for lane 0
// and subtracts 2 to get the real points.
int TrafficManager::getPointsTotal(int lane) const {
    return lane >= 0 && lane < static_cast<int>(pointLength.size())
               ? pointLength[static_cast<size_t>(lane)]
               : 0;
}

// Changing the traffic side reverses the lanes' directions without moving them. Until SpawnLoop
// has found the trip controller, or if there is none, even lanes run with the point order.
bool TrafficManager::LaneRunsForward(int lane) const {
    const GameManager* gm = gameManager.get();
    const bool kanan = gm && gm->lajurTraffic == LajurTraffic::LajurKanan;
    const bool odd = lane % 2 != 0;
    return kanan ? odd : !odd;
}

// ------------------------------------------------------------------ path authoring

void TrafficManager::AddWaypoint(eng::GameObject* point) {
    // Only extends the list; a grid that is already built does not include the point until
    // DrawCurved runs again.
    pathPoint.push_back(point);
}

void TrafficManager::CreateWaypoint(const eng::Vec3& position, const std::string& pointName) {
    eng::GameObject* o = gameObject().engine().CreateObject(pointName, gameObject().scene());
    o->transform().SetParent(&transform(), true);
    o->transform().SetPosition(position);
    AddWaypoint(o);
    o->AddComponent<TrafficPoint>();
}

void TrafficManager::Clean() {
    // Entries are plain pointers: an entry exists when a live object still sits at that address.
    std::unordered_set<const eng::GameObject*> live;
    for (const auto& o : gameObject().engine().objects())
        if (!o->destroyed()) live.insert(o.get());
    // Entries are compared by address and never dereferenced, since they may point to objects
    // already freed. The lanes keep their shape until the next DrawCurved.
    std::erase_if(pathPoint, [&](eng::GameObject* p) { return !p || !live.count(p); });
}

// SpawnCarAt writes moveSpeed itself, so changing these three presets does not alter the cars it
// spawns.
void TrafficManager::CarInitializeSlow(CarAIController* driver) {
    if (driver) driver->moveSpeed = kSlowSpeed;
}
void TrafficManager::CarInitializeMid(CarAIController* driver) {
    if (driver) driver->moveSpeed = kMidSpeed;
}
void TrafficManager::CarInitializeFast(CarAIController* driver) {
    if (driver) driver->moveSpeed = kFastSpeed;
}

// ------------------------------------------------------------------ spawning

eng::Routine TrafficManager::SpawnLoop() {
    // The controller must be found before the first car is placed, because LaneRunsForward decides
    // each car's heading from it.
    eng::GameObject* controller = eng::GameObject::FindWithTag(tag::GameController);
    gameManager =
        eng::Ref<GameManager>(controller ? controller->GetComponent<GameManager>() : nullptr);
    player = eng::GameObject::FindWithTag(tag::Player);
    // Runs once only: if no player exists yet, the near area is not filled later, and the passes
    // supply just the outer ring.
    InitialFill();
    for (;;) {
        SpawnPass();
        co_await eng::WaitSeconds(spawnPeriod + eng::Time::deltaTime());
    }
}

bool TrafficManager::FindPlayer() {
    // A bus created after the spawner started is picked up by the next pass.
    if (!player) player = eng::GameObject::FindWithTag(tag::Player);
    return static_cast<bool>(player);
}

bool TrafficManager::SpotFree(const eng::Vec3& at, float radius) const {
    return !eng::Physics::CheckSphere(at, radius, layerMask);
}

void TrafficManager::InitialFill() {
    if (pointLength[0] == 0) DrawCurved(false);
    const int n = pointLength[0] - 2;
    if (n < 2 || !FindPlayer()) return;
    const eng::Vec3 bus = player->transform().position();
    const int lanes = std::min(numberOfWays, static_cast<int>(points.size()));
    for (int k = 0; k < lanes && k < 4; ++k) {
        const bool inner = k < 2;
        // Stops one short of the last real point, on open and closed paths alike.
        for (int c = 1; c <= n - 1; ++c) {
            const eng::Vec3& at = points[static_cast<size_t>(k)][static_cast<size_t>(c)];
            if (!(eng::math::Distance(at, bus) < kNearRadius)) continue;
            if (!SpotFree(at, inner ? 10.0f : 5.0f)) continue;
            if (inner)
                SpawnCarAt(k, c, 0, 14, kFastSpeed);
            else
                SpawnCarAt(k, c, 11, 19, kSlowSpeed);
        }
    }
}

void TrafficManager::SpawnPass() {
    if (pointLength[0] == 0) DrawCurved(false);
    if (pointLength[0] == 0) return;
    // N is one larger on a closed path, so its last point can also receive cars. With 5 points,
    // columns 1 to 4 are tried on an open path and 1 to 5 on a closed one.
    const int N = loopPath ? pointLength[0] - 1 : pointLength[0] - 2;
    if (loopPath ? N < 2 : N <= 1) return;
    if (numberOfWays != 1 && numberOfWays != 2 && numberOfWays != 4) return;
    // numberOfWays can change after the grid was built; this keeps the rules from indexing lanes
    // that do not exist.
    if (static_cast<int>(points.size()) < numberOfWays || !FindPlayer()) return;
    const eng::Vec3 bus = player->transform().position();
    struct Rule {
        int lane, first, last;
        float radius, speed;
    };
    // Each rule gives the lane, the first and last label index, the clearance radius and the
    // speed.
    static const std::vector<Rule> one{{0, 11, 19, 25.0f, kSlowSpeed}};
    static const std::vector<Rule> two{{0, 0, 14, 25.0f, kMidSpeed}, {1, 0, 14, 10.0f, kMidSpeed}};
    static const std::vector<Rule> four{{0, 0, 14, 25.0f, kFastSpeed},
                                        {1, 0, 14, 25.0f, kFastSpeed},
                                        {2, 10, 19, 8.0f, kSlowSpeed},
                                        {3, 10, 19, 8.0f, kSlowSpeed}};
    const auto& rules = numberOfWays == 1 ? one : numberOfWays == 2 ? two : four;
    for (int c = 1; c <= N - 1; ++c) {
        for (const Rule& r : rules) {
            const eng::Vec3& at = points[static_cast<size_t>(r.lane)][static_cast<size_t>(c)];
            const float d = eng::math::Distance(at, bus);
            // Both limits are exclusive: a point 400 away qualifies, one at exactly 350 or 450
            // does not.
            if (!(d > kNearRadius && d < kFarRadius)) continue;
            if (!SpotFree(at, r.radius)) continue;
            SpawnCarAt(r.lane, c, r.first, r.last, r.speed);
        }
    }
}

eng::GameObject* TrafficManager::SpawnCarAt(int lane, int column, int firstLabel, int lastLabel,
                                            float speed) {
    if (lane < 0 || lane >= static_cast<int>(points.size()) || column < 1 ||
        column > pointLength[0] - 2)
        return nullptr;
    // The + 1 is there so that lastLabel itself can be drawn. The check after it covers a
    // PoolLabels list shorter than the rules assume.
    const int pick = eng::Random::Range(firstLabel, lastLabel + 1);
    if (pick < 0 || pick >= static_cast<int>(PoolLabels.size())) return nullptr;
    const auto& row = points[static_cast<size_t>(lane)];
    const eng::Vec3 at = row[static_cast<size_t>(column)];
    eng::GameObject* car =
        RecyclerManager::Spawn(PoolLabels[static_cast<size_t>(pick)], at, eng::math::kIdentity);
    if (!car) return nullptr;
    auto* record = car->AddComponent<MovePath>();
    auto* driver = car->AddComponent<CarAIController>();
    driver->movePath = record;
    driver->moveSpeed = speed;
    // Must be set before InitStartPosition, which reads the grid through it; otherwise the point
    // count would be 0 and the target the world origin.
    record->trafficManager = eng::Ref<TrafficManager>(this);
    const bool fwd = LaneRunsForward(lane);
    record->InitStartPosition(lane, column, loopPath, fwd);
    // The car was spawned unrotated, so it is turned to its neighbour in the travel direction:
    // from column 5, towards 6 going forward and 4 going backward.
    car->transform().LookAt(row[static_cast<size_t>(fwd ? column + 1 : column - 1)]);
    return car;
}

// Changes to lineSpacing and pathPoint show only after DrawCurved. The spawn code also reads
// numberOfWays and loopPath directly, so rebuild after changing them to keep grid and passes in
// step.
void TrafficManager::Register() {
    eng::Reflect<TrafficManager>("TrafficManager")
        .Field("numberOfWays", &TrafficManager::numberOfWays)
        .Field("lineSpacing", &TrafficManager::lineSpacing)
        .Field("loopPath", &TrafficManager::loopPath)
        .Field("pathPoint", &TrafficManager::pathPoint)
        .Field("layerMask", &TrafficManager::layerMask)
        .Field("PoolLabels", &TrafficManager::PoolLabels)
        .Field("spawnPeriod", &TrafficManager::spawnPeriod)
        .Method("DrawCurved", &TrafficManager::DrawCurved)
        .Method("Clean", &TrafficManager::Clean);
}

}  // namespace trayek
