// Rows are laid out along the road's own x from the west end of the town, each building taking
// its width of frontage, a gap after it and a tree in the wider gaps; the keep-out stretches
// are skipped. The choice of kind follows the distance from the town's middle, drawn from a
// generator seeded by the tile, so every build lays the same town.
#include "content/city/Town.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "content/ContentAssets.h"
#include "content/ModelKit.h"
#include "content/city/BuildingShapes.h"
#include "content/city/CityAssets.h"
#include "content/city/CityNames.h"
#include "content/city/Keepout.h"
#include "content/city/RoadPlace.h"
#include "content/city/Roadside.h"
#include "content/play/AmbienceAssets.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextMesh.h"
#include "game/ambience/LampuJalan.h"
#include "game/frontend/CityManager.h"

namespace trayek::content {
namespace {

using eng::Vec3;

constexpr float kPavement = 6.0f;      // from the paved edge to a shop's front
constexpr float kFrontYard = 9.0f;     // a house stands back further
constexpr float kBackRow = 30.0f;      // the second row of houses behind the first
constexpr float kLampSpacing = 40.0f;  // along the road, alternating kerbs

const BuildingShape& ShapeNamed(const char* mesh) {
    for (const BuildingShape& s : BuildingShapes())
        if (std::string(s.mesh) == mesh) return s;
    return BuildingShapes().front();
}

// Materials of a building's slots: wall, roof, glass, trim, awning.
std::vector<std::shared_ptr<eng::Material>> Paints(ModelKit& kit, const BuildingShape& s,
                                                   int paint) {
    using namespace asset;
    const auto m = [&](const char* name) { return kit.Get<eng::Material>(name); };
    const size_t walls = std::size(WallPaints), roofs = std::size(RoofPaints);
    const size_t awnings = std::size(AwningPaints);
    const auto p = static_cast<size_t>(paint);
    switch (s.kind) {
        case BuildingKind::Mosque:
            return {m(WallPaints[1]), m(Dome), m(WindowGlass), m(Trim)};
        case BuildingKind::MarketHall:
            return {m(WallPaints[0]), m(RoofPaints[0]), m(WindowGlass), m(Wood),
                    m(AwningPaints[p % awnings])};
        case BuildingKind::Office:
            return {m(WallPaints[(p % 2) ? 6 : 1]), m(RoofPaints[1]), m(WindowGlass), m(Trim)};
        default:
            return {m(WallPaints[p % walls]), m(RoofPaints[(p / walls) % roofs]), m(WindowGlass),
                    m(Wood), m(AwningPaints[(p / 3) % awnings])};
    }
}

// Deterministic and the same on every platform, unlike the standard distributions.
class Dice {
  public:
    explicit Dice(uint32_t seed) : state_(seed * 2654435761u + 12345u) {}
    float Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(state_ & 0xFFFFFF) / static_cast<float>(0x1000000);
    }
    float Between(float a, float b) { return a + (b - a) * Next(); }
    int Below(int n) { return std::min(n - 1, static_cast<int>(Next() * static_cast<float>(n))); }

  private:
    uint32_t state_;
};

eng::GameObject* Tree(ModelKit& kit, eng::GameObject* parent, Vec3 at, int kind, float turn) {
    using namespace asset;
    eng::GameObject* t = kit.Empty(Trees[kind], parent, at, {0, turn, 0});
    t->AddComponent<eng::MeshFilter>()->SetMesh(kit.Get<eng::Mesh>(Trees[kind]));
    t->AddComponent<eng::MeshRenderer>()->sharedMaterials = {
        kit.Get<eng::Material>(Bark), kit.Get<eng::Material>(Leaves[(kind + 1) % 2])};
    auto* trunk = t->AddComponent<eng::BoxCollider>();
    trunk->center = Vec3(0, 2.0f, 0);
    trunk->size = Vec3(0.5f, 4.0f, 0.5f);
    return t;
}

// A lamp post on the pavement with its head out over the road; returns its lit part, which is
// switched off as built and burns while the day is dark.
eng::GameObject* Lamp(ModelKit& kit, eng::GameObject* parent, int n, const WorldPlan& plan, float x,
                      int side, bool withLight) {
    using namespace asset;
    const RoadFrame f = plan.RoadAt(x);
    eng::GameObject* post =
        kit.Empty("Lampu" + std::to_string(n), parent, Beside(plan, x, side, f.halfWidth + 0.8f),
                  {0, YawAlong(f.left * static_cast<float>(-side)) - 90.0f, 0});
    post->AddComponent<eng::MeshFilter>()->SetMesh(kit.Get<eng::Mesh>(TownLampPost));
    post->AddComponent<eng::MeshRenderer>()->SetSharedMaterial(kit.Get<eng::Material>(LampPost));
    auto* pole = post->AddComponent<eng::BoxCollider>();
    pole->center = Vec3(0, 1.5f, 0);
    pole->size = Vec3(0.4f, 3.0f, 0.4f);
    eng::GameObject* lit = kit.Empty(city::kLampLit, post, {1.9f, 7.28f, 0});
    lit->AddComponent<eng::MeshFilter>()->SetMesh(kit.Get<eng::Mesh>(LampGlow));
    lit->AddComponent<eng::MeshRenderer>()->SetSharedMaterial(
        kit.Get<eng::Material>(StreetLampGlow));
    if (withLight) {
        auto* light = lit->AddComponent<eng::Light>();
        light->type = eng::LightType::Point;
        light->color = {1.0f, 0.82f, 0.55f, 1.0f};
        light->intensity = 1.6f;
        light->range = 18.0f;
    }
    lit->SetActive(false);
    return lit;
}

eng::TextMesh* Label(ModelKit& kit, eng::GameObject* parent, const char* name, Vec3 at, float yaw,
                     const std::string& text, float size) {
    auto* t = kit.Empty(name, parent, at, {0, yaw, 0})->AddComponent<eng::TextMesh>();
    t->text = text;
    t->characterSize = size;
    t->anchor = eng::TextAnchor::MiddleCenter;
    t->alignment = eng::TextAlignment::Center;
    return t;
}

// A green board on two posts; its texts read from -z (front) and +z (back).
eng::GameObject* Board(ModelKit& kit, eng::GameObject* parent, const std::string& name, Vec3 at,
                       float yaw) {
    using namespace asset;
    eng::GameObject* sign = kit.Empty(name, parent, at, {0, yaw, 0});
    sign->AddComponent<eng::MeshFilter>()->SetMesh(kit.Get<eng::Mesh>(EntrySign));
    sign->AddComponent<eng::MeshRenderer>()->sharedMaterials = {kit.Get<eng::Material>(Trim),
                                                                kit.Get<eng::Material>(SignGreen)};
    for (float x : {-3.4f, 3.4f}) {
        auto* post = sign->AddComponent<eng::BoxCollider>();
        post->center = Vec3(x, 1.5f, 0);
        post->size = Vec3(0.3f, 3.0f, 0.3f);
    }
    return sign;
}

// The sign at a town entry, read by the traffic heading into the town: "Selamat Datang" and the
// stored name of the tile's city, which its CityManager writes on both faces.
void CityEntry(ModelKit& kit, eng::GameObject* parent, int n, const WorldPlan& plan, float x,
               int heading) {
    const RoadFrame f = plan.RoadAt(x);
    const int side = plan.DrivingSide(heading);
    const Vec3 at = Beside(plan, x, side, f.halfWidth + 3.0f);
    eng::GameObject* sign = Board(kit, parent, city::kEntrySign + std::to_string(n), at,
                                  YawAlong(f.forward * static_cast<float>(heading)));
    Label(kit, sign, "Sambutan", {0, 4.2f, -0.1f}, 0.0f, "Selamat Datang di", 0.35f);
    auto* names = sign->AddComponent<CityManager>();
    names->signText1 = Label(kit, sign, "NamaDepan", {0, 3.45f, -0.1f}, 0.0f, "", 0.6f);
    names->signText2 = Label(kit, sign, "NamaBelakang", {0, 3.7f, 0.1f}, 180.0f, "", 0.6f);
}

// The terminal on its apron (the +1 side at the terminal's x): platform and shelter at the back
// of the apron, the terminal's name on a board at its entrance, flags before the platform and
// the station building behind.
void Terminal(ModelKit& kit, eng::GameObject* parent, const WorldPlan& plan,
              const WorldCity& city) {
    using namespace asset;
    const float x = city.terminalX;
    const RoadFrame f = plan.RoadAt(x);
    // Local +z runs east along the road, -x away from it across the apron.
    eng::GameObject* t = kit.Empty(city::kTerminal, parent, Beside(plan, x, 1, f.halfWidth),
                                   {0, YawAlong(f.forward), 0});
    eng::GameObject* platform =
        kit.Solid("Peron", t, Box, Pavement, {-33.0f, 0.12f, 0}, {10.0f, 0.24f, 34.0f});
    platform->AddComponent<eng::BoxCollider>();
    eng::GameObject* roof = kit.Empty("Atap", t, {-33.0f, 0.24f, 0}, {0, 90, 0});
    roof->AddComponent<eng::MeshFilter>()->SetMesh(kit.Get<eng::Mesh>(TerminalShelter));
    roof->AddComponent<eng::MeshRenderer>()->sharedMaterials = {
        kit.Get<eng::Material>(Trim), kit.Get<eng::Material>(RoofPaints[2])};
    eng::GameObject* board = Board(kit, t, "PapanTerminal", {-3.0f, 0, -44.0f}, 90.0f);
    const std::string name = "Terminal " + city.name;
    Label(kit, board, "NamaDepan", {0, 3.7f, -0.1f}, 0.0f, name, 0.7f);
    Label(kit, board, "NamaBelakang", {0, 3.7f, 0.1f}, 180.0f, name, 0.7f);
    eng::GameObject* flags = kit.Empty("Bendera", t);
    eng::Transform* frames = FlagFrames(kit, flags);
    for (int i = 0; i < 4; ++i)
        Flag(kit, flags, i + 1, {-27.0f, 0, -12.0f + 8.0f * static_cast<float>(i)}, frames);
    PlaceBuilding(kit, plan, parent, Offices[0], x, 1, f.halfWidth + 44.0f, 1)
        ->SetName("GedungTerminal");
}

}  // namespace

TownExtent TownOf(const WorldCity& city) {
    return {city.terminalX - 400.0f, city.junction.x + 400.0f};
}

eng::GameObject* PlaceBuilding(ModelKit& kit, const WorldPlan& plan, eng::GameObject* parent,
                               const char* mesh, float x, int side, float setback, int paint) {
    const BuildingShape& s = ShapeNamed(mesh);
    eng::GameObject* b = kit.Empty(s.mesh, parent, Beside(plan, x, side, setback + 0.5f * s.depth),
                                   {0, YawTowardRoad(plan, x, side), 0});
    b->AddComponent<eng::MeshFilter>()->SetMesh(kit.Get<eng::Mesh>(s.mesh));
    b->AddComponent<eng::MeshRenderer>()->sharedMaterials = Paints(kit, s, paint);
    auto* box = b->AddComponent<eng::BoxCollider>();
    box->center = Vec3(0, 0.5f * s.height, 0);
    box->size = Vec3(s.width, s.height, s.depth);
    return b;
}

void BuildTown(ModelKit& kit, const WorldPlan& plan, const WorldCity& city, const Keepout& keep,
               eng::GameObject* root) {
    using namespace asset;
    const TownExtent town = TownOf(city);
    const float middle = 0.5f * (city.terminalX + city.junction.x);
    Dice dice(static_cast<uint32_t>(city.number));
    eng::GameObject* buildings = kit.Empty(city::kBuildings, root);
    eng::GameObject* trees = kit.Empty(city::kTrees, root);
    const auto shops = ShapesOf(BuildingKind::ShopHouse);
    const auto houses = ShapesOf(BuildingKind::House);
    const auto offices = ShapesOf(BuildingKind::Office);

    for (int side : {1, -1}) {
        bool special = false;  // the mosque on one side, the market hall on the other
        float s = town.from + 40.0f;
        while (s < town.to - 40.0f) {
            const float away = std::abs(s - middle);
            const BuildingShape* shape = nullptr;
            if (!special &&
                ((side == -1 && s > middle - 80.0f) || (side == 1 && s > city.terminalX + 90.0f)))
                shape = &ShapeNamed(side == -1 ? Mosque : MarketHall);
            else if (away < 130.0f && dice.Next() < 0.22f)
                shape = offices[static_cast<size_t>(dice.Below(2))];
            else if (away < 420.0f && dice.Next() < 0.75f)
                shape = shops[static_cast<size_t>(dice.Below(3))];
            else
                shape = houses[static_cast<size_t>(dice.Below(4))];
            if (keep.Blocked(s, s + shape->width, side)) {
                s += 6.0f;
                continue;
            }
            if (shape->kind == BuildingKind::Mosque || shape->kind == BuildingKind::MarketHall)
                special = true;
            const RoadFrame f = plan.RoadAt(s);
            const bool house = shape->kind == BuildingKind::House;
            PlaceBuilding(kit, plan, buildings, shape->mesh, s + 0.5f * shape->width, side,
                          f.halfWidth + (house ? kFrontYard : kPavement), dice.Below(28));
            const bool row = shape->kind == BuildingKind::ShopHouse && away < 300.0f;
            const float gap = row ? dice.Between(0.3f, 1.5f) : dice.Between(3.0f, 10.0f);
            s += shape->width + gap;
            if (gap > 6.0f)
                Tree(kit, trees,
                     Beside(plan, s - 0.5f * gap, side, f.halfWidth + kFrontYard + 2.0f),
                     dice.Below(2), dice.Between(0.0f, 360.0f));
        }
        // Houses behind the first row, thinning out towards the town's ends.
        for (float x = town.from + 60.0f; x < town.to - 60.0f; x += dice.Between(16.0f, 26.0f)) {
            const BuildingShape* shape = houses[static_cast<size_t>(dice.Below(4))];
            if (dice.Next() < 0.35f || keep.Blocked(x - 10.0f, x + shape->width + 10.0f, side))
                continue;
            PlaceBuilding(kit, plan, buildings, shape->mesh, x + 0.5f * shape->width, side,
                          plan.RoadAt(x).halfWidth + kBackRow, dice.Below(28));
        }
    }

    eng::GameObject* lamps = kit.Empty(city::kStreetLamps, root);
    auto* switcher = lamps->AddComponent<LampuJalan>();
    int n = 0;
    for (float x = town.from + 30.0f; x < town.to - 30.0f; x += kLampSpacing / 2.0f) {
        const int side = (n % 2) ? -1 : 1;
        if (!keep.Blocked(x - 4.0f, x + 4.0f, side))
            switcher->lamps.push_back(Lamp(kit, lamps, n + 1, plan, x, side, n % 4 < 2));
        ++n;
    }

    Terminal(kit, root, plan, city);
    // Each entry sign stands at the town's end, or further in where the end is taken (the ferry's
    // quay, the railway).
    for (auto [entry, heading] : {std::pair{1, 1}, std::pair{2, -1}}) {
        const int side = plan.DrivingSide(heading);
        float x = heading > 0 ? town.from + 15.0f : town.to - 15.0f;
        while (keep.Blocked(x - 12.0f, x + 12.0f, side)) x += 10.0f * static_cast<float>(heading);
        CityEntry(kit, root, entry, plan, x, heading);
    }
}

}  // namespace trayek::content
