// A driving scene built in code for the traffic soak test and benchmark: a closed four-lane loop
// (two straights joined by half circles) around the bus, a crossroads with lights on one straight,
// pools of three car kinds, the trip controller switching the high-density traffic group on, and
// the junction-light sets of both traffic sides. Header-only, so the benchmark shares it.
#pragma once
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/Template.h"
#include "engine/store/PlayerPrefs.h"
#include "game/common/CommonTypes.h"
#include "game/common/LajurTraffic.h"
#include "game/common/SettingsKeys.h"
#include "game/common/Tags.h"
#include "game/pooling/PoolingTypes.h"
#include "game/pooling/RecyclerManager.h"
#include "game/traffic/CarAIController.h"
#include "game/traffic/MovePath.h"
#include "game/traffic/Perempatan.h"
#include "game/traffic/TrafficLightManager.h"
#include "game/traffic/TrafficManager.h"
#include "game/traffic/TrafficTypes.h"
#include "game/trip/GameManager.h"
#include "game/trip/TripTypes.h"
#include "packages/carmotor/CarMotor.h"
#include "packages/vehicle/BusChassis.h"
#include "packages/vehicle/RegisterVehicleTypes.h"

namespace trayek::testing {

/// Horizontal distance from `p` to lane `lane` of `path` (its polyline, closed on a loop); with
/// `nearColumn` > 0 only the segments within three of that column are measured.
inline float LaneDistance(const TrafficManager& path, int lane, eng::Vec3 p, int nearColumn = 0) {
    const int n = path.getPointsTotal(0) - 2;
    const eng::Vec3 q(p.x, 0.0f, p.z);
    float best = std::numeric_limits<float>::infinity();
    const int segments = path.loopPath ? n : n - 1;
    const bool window = nearColumn > 0 && segments > 7;
    for (int k = 0; k < (window ? 7 : segments); ++k) {
        int i = window ? nearColumn - 1 + k - 3 : k;
        if (window) {
            if (path.loopPath)
                i = ((i % n) + n) % n;
            else if (i < 0 || i >= segments)
                continue;
        }
        eng::Vec3 a = path.getNextPoint(lane, 1 + i), b = path.getNextPoint(lane, 1 + (i + 1) % n);
        a.y = b.y = 0.0f;
        const eng::Vec3 ab = b - a;
        const float len2 = glm::dot(ab, ab);
        const float t = len2 > 0.0f ? std::clamp(glm::dot(q - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
        best = std::min(best, glm::length(q - (a + ab * t)));
    }
    return best;
}

/// Whether the body boxes of two cars overlap by more than `slack` on the ground plane
/// (separating axes of the two rectangles).
inline bool CarsOverlap(const eng::GameObject& a, const eng::GameObject& b, float slack) {
    struct Rect {
        eng::Vec3 c, ax, az;
        float hx, hz;
    };
    auto rect = [slack](const eng::GameObject& o) {
        const auto* box = o.GetComponent<eng::BoxCollider>();
        const eng::Transform& t = o.transform();
        Rect r;
        r.c = t.TransformPoint(box->center);
        r.ax = eng::math::NormalizedOrZero(eng::Vec3(t.right().x, 0, t.right().z));
        r.az = eng::math::NormalizedOrZero(eng::Vec3(t.forward().x, 0, t.forward().z));
        r.hx = std::max(0.0f, box->size.x * 0.5f - slack * 0.5f);
        r.hz = std::max(0.0f, box->size.z * 0.5f - slack * 0.5f);
        return r;
    };
    const Rect r1 = rect(a), r2 = rect(b);
    eng::Vec3 d = r2.c - r1.c;
    d.y = 0.0f;
    for (const eng::Vec3& axis : {r1.ax, r1.az, r2.ax, r2.az}) {
        const float p1 =
            r1.hx * std::fabs(glm::dot(r1.ax, axis)) + r1.hz * std::fabs(glm::dot(r1.az, axis));
        const float p2 =
            r2.hx * std::fabs(glm::dot(r2.ax, axis)) + r2.hz * std::fabs(glm::dot(r2.az, axis));
        if (std::fabs(glm::dot(d, axis)) > p1 + p2) return false;
    }
    return true;
}

struct TrafficLoopOptions {
    LajurTraffic side = LajurTraffic::LajurKiri;
    int carsPerLabel = 8;     // 20 labels: at most 160 cars
    float straight = 500.0f;  // length of each straight: the outer lanes end beyond 450
    float radius = 200.0f;    // of the half circles (and half the distance between straights)
    float pointSpacing = 20.0f;
    bool crossTraffic = true;  // a two-lane open road through the crossroads, with its traffic
};

class TrafficLoopScene {
  public:
    static constexpr int kCarLayer = 15;

    /// Builds the scene in `engine` (which needs its PhysicsSystem) and wakes it: the trip
    /// controller switches the traffic group on, and the spawner starts on the next frame. A
    /// settings store should be installed (PlayerPrefs) for the trip controller.
    TrafficLoopScene(eng::Engine& engine, const TrafficLoopOptions& options = {})
        : engine_(engine), options_(options) {
        eng::RegisterPhysicsTypes();
        pkg::RegisterCarMotorTypes();
        eng::RegisterRenderTypes();
        pkg::RegisterVehicleTypes();
        RegisterCommonTypes();
        RegisterTripTypes();
        RegisterPoolingTypes();
        RegisterTrafficTypes();
        eng::PlayerPrefs::SetString(SettingsKeys::Traffic, SettingsKeys::kTrafficHigh);

        eng::GameObject* ground = engine_.CreateObject("Ground");
        ground->transform().SetPosition(eng::Vec3(0, -0.5f, 0));
        auto* slab = ground->AddComponent<eng::BoxCollider>();
        slab->size = eng::Vec3(1200, 1, 1200);
        slab->friction = 1.0f;

        bus = pkg::BuildBusChassis();
        bus->transform().SetPosition(eng::Vec3(0, 0.02f, 0));

        MakePools();
        MakeTraffic();
        MakeLights();

        engine_.BeginBatch();
        eng::GameObject* controller = engine_.CreateObject("GameManager");
        controller->SetTag(tag::GameController);
        gameManager = controller->AddComponent<GameManager>();
        gameManager->lajurTraffic = options_.side;
        gameManager->TrafficLow = trafficLow;
        gameManager->TrafficMedium = trafficMedium;
        gameManager->TrafficHight = trafficHigh;
        engine_.EndBatch();
    }

    /// The loop's points in travel order, left turns seen from above, from the middle of the
    /// straight at x = -radius: down it, round the near half circle, up the straight at
    /// x = +radius (through the crossroads), round the far half circle and down to the start.
    /// The first and last points lie near the bus: of the two spawn spots whose cars keep the
    /// rotation they were handed out with, the first point's backward cars are filled facing the
    /// right way (+z) and the last point is never filled (the initial fill skips it).
    std::vector<eng::Vec3> LoopPoints() const {
        const float R = options_.radius, L = options_.straight, s = options_.pointSpacing;
        const int half = static_cast<int>(std::lround(L / 2 / s));
        const int arcSteps = static_cast<int>(std::lround(eng::math::kPi * R / s));
        const float step = L / 2 / static_cast<float>(half);
        std::vector<eng::Vec3> pts;
        for (int i = 0; i < half; ++i) pts.emplace_back(-R, 0, -step * static_cast<float>(i));
        for (int i = 0; i < arcSteps; ++i) {
            const float a = eng::math::kPi + eng::math::kPi * static_cast<float>(i) / arcSteps;
            pts.emplace_back(R * std::cos(a), 0, -L / 2 + R * std::sin(a));
        }
        for (int i = 0; i < 2 * half; ++i)
            pts.emplace_back(R, 0, -L / 2 + step * static_cast<float>(i));
        for (int i = 0; i < arcSteps; ++i) {
            const float a = eng::math::kPi * static_cast<float>(i) / arcSteps;
            pts.emplace_back(R * std::cos(a), 0, L / 2 + R * std::sin(a));
        }
        for (int i = 0; i < half; ++i)
            pts.emplace_back(-R, 0, L / 2 - step * static_cast<float>(i));
        return pts;
    }

    /// Cars out on the road now.
    std::vector<CarAIController*> Drivers() const {
        std::vector<CarAIController*> out;
        for (const auto& o : engine_.objects())
            if (o->activeInHierarchy() && !o->destroyed() && o->CompareTag(tag::Car))
                for (auto* d : o->GetComponents<CarAIController>())
                    if (d->enabled()) out.push_back(d);
        return out;
    }

    eng::GameObject* bus = nullptr;
    GameManager* gameManager = nullptr;
    RecyclerManager* pools = nullptr;
    TrafficManager* loop = nullptr;
    TrafficManager* cross = nullptr;  // the crossing road, when it carries traffic
    Perempatan* junctionKiri = nullptr;
    Perempatan* junctionKanan = nullptr;
    TrafficLightManager* lights = nullptr;
    eng::GameObject *trafficLow = nullptr, *trafficMedium = nullptr, *trafficHigh = nullptr;

  private:
    std::shared_ptr<eng::Template> CarKind(const std::string& name, eng::Vec3 size) {
        eng::GameObject* car = engine_.CreateObject(name);
        car->SetTag(tag::Car);
        car->SetLayer(kCarLayer);
        auto* box = car->AddComponent<eng::BoxCollider>();
        box->size = size;
        box->center = eng::Vec3(0, 0.2f + size.y * 0.5f, 0);
        car->AddComponent<pkg::CarMotor>();
        auto t = eng::Template::FromObject(*car);
        t->SetName(name);
        engine_.assets().Add(t);
        engine_.DestroyImmediate(car);
        return t;
    }

    void MakePools() {
        const std::array<std::shared_ptr<eng::Template>, 3> kinds{
            CarKind("Sedan", eng::Vec3(1.8f, 1.4f, 4.2f)),
            CarKind("Hatch", eng::Vec3(1.7f, 1.5f, 3.6f)),
            CarKind("Van", eng::Vec3(2.0f, 1.9f, 4.8f))};
        engine_.BeginBatch();
        eng::GameObject* o = engine_.CreateObject("RecyclerManager");
        pools = o->AddComponent<RecyclerManager>();
        eng::GameObject* parent = engine_.CreateObject("CarPool");
        for (int i = 1; i <= 20; ++i) {
            RecycleBin bin;
            bin.label = "Car" + std::to_string(i);
            bin.Template = kinds[static_cast<size_t>(i % 3)];
            bin.MaxItems = options_.carsPerLabel;
            bin.PreAllocateCount = 2;
            bin.PoolParent = &parent->transform();
            pools->Pools.push_back(bin);
        }
        engine_.EndBatch();
    }

    void MakeTraffic() {
        trafficLow = engine_.CreateObject("TrafficLow");
        trafficMedium = engine_.CreateObject("TrafficMedium");
        trafficHigh = engine_.CreateObject("TrafficHight");
        for (eng::GameObject* g : {trafficLow, trafficMedium, trafficHigh}) g->SetActive(false);
        engine_.BeginBatch();
        eng::GameObject* o = engine_.CreateObject("JalanLingkar");
        o->transform().SetParent(&trafficHigh->transform(), false);
        loop = o->AddComponent<TrafficManager>();
        loop->numberOfWays = 4;
        loop->lineSpacing = 3.0f;
        loop->loopPath = true;
        const auto pts = LoopPoints();
        for (size_t i = 0; i < pts.size(); ++i) {
            eng::GameObject* p = engine_.CreateObject("Titik" + std::to_string(i));
            p->transform().SetParent(&o->transform(), false);
            p->transform().SetPosition(pts[i]);
            loop->pathPoint.push_back(p);
        }
        if (options_.crossTraffic) {
            // Out from near the bus, across the straight at x = +radius, to 440 from it.
            eng::GameObject* c = engine_.CreateObject("JalanSilang");
            c->transform().SetParent(&trafficHigh->transform(), false);
            cross = c->AddComponent<TrafficManager>();
            cross->numberOfWays = 2;
            cross->lineSpacing = 3.0f;
            for (float px = options_.radius - 160.0f; px <= 440.0f; px += options_.pointSpacing) {
                eng::GameObject* p = engine_.CreateObject("Silang" + std::to_string(int(px)));
                p->transform().SetParent(&c->transform(), false);
                p->transform().SetPosition(eng::Vec3(px, 0, 0));
                cross->pathPoint.push_back(p);
            }
        }
        engine_.EndBatch();
    }

    /// A red head: a trigger box tagged "LampuMerah", 3 tall, standing on the road.
    eng::GameObject* RedHead(const std::string& name, eng::Transform& parent, eng::Vec2 center,
                             eng::Vec2 size) {
        eng::GameObject* red = engine_.CreateObject(name);
        red->transform().SetParent(&parent, false);
        red->SetTag(tag::LampuMerah);
        red->transform().SetPosition(eng::Vec3(center.x, 1.5f, center.y));
        auto* box = red->AddComponent<eng::BoxCollider>();
        box->size = eng::Vec3(size.x, 3.0f, size.y);
        box->isTrigger = true;
        return red;
    }

    /// One light set of the crossroads at (radius, 0): heads 1 and 3 for the loop going up (+z)
    /// and down, heads 2 and 4 for the crossing road going out (+x) and in. `left` is the traffic
    /// side: each head covers the two lanes of its direction, 1 deep, 12 before the crossing.
    Perempatan* LightSet(const std::string& name, bool left) {
        eng::GameObject* set = engine_.CreateObject(name);
        const float x = options_.radius, w = 10.0f, h = w * 0.5f;
        // On a left-hand road traffic going up keeps to the lower x, traffic going out to +z.
        const float up = left ? -h : h, out = left ? h : -h;
        auto* j = set->AddComponent<Perempatan>();
        j->Merah1 = RedHead("Merah1", set->transform(), {x + up, -12.5f}, {w, 1.0f});
        j->Merah2 = RedHead("Merah2", set->transform(), {x - 12.5f, out}, {1.0f, w});
        j->Merah3 = RedHead("Merah3", set->transform(), {x - up, 12.5f}, {w, 1.0f});
        j->Merah4 = RedHead("Merah4", set->transform(), {x + 12.5f, -out}, {1.0f, w});
        for (int k = 1; k <= 4; ++k) {
            eng::GameObject* g = engine_.CreateObject("Hijau" + std::to_string(k));
            g->transform().SetParent(&set->transform(), false);
            (k == 1 ? j->Hijau1 : k == 2 ? j->Hijau2 : k == 3 ? j->Hijau3 : j->Hijau4) = g;
        }
        return j;
    }

    void MakeLights() {
        junctionKiri = LightSet("PerempatanKiri", true);
        junctionKanan = LightSet("PerempatanKanan", false);
        eng::GameObject* o = engine_.CreateObject("TrafficLightManager");
        lights = o->AddComponent<TrafficLightManager>();
        lights->PerempatanKiri = &junctionKiri->gameObject();
        lights->PerempatanKanan = &junctionKanan->gameObject();
    }

    eng::Engine& engine_;
    TrafficLoopOptions options_;
};

}  // namespace trayek::testing
