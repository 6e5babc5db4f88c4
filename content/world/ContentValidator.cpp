// Everything is read inside one engine batch and unloaded before the batch ends, so no component
// wakes: the checks see the objects exactly as the files describe them. The ground under a point
// comes from the tile's ground file, as the game's colliders take it: the road's triangles and the
// terrain's heightfield.
#include "content/world/ContentValidator.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <optional>
#include <queue>
#include <set>
#include <vector>

#include "content/world/RoadMesh.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/scene/SceneReader.h"
#include "engine/scene/Template.h"
#include "game/common/SceneNames.h"
#include "game/common/Tags.h"
#include "game/frontend/SceneLoader.h"
#include "game/gps/PathnetConnection.h"
#include "game/gps/PathnetNode.h"
#include "game/terrain/TileGround.h"
#include "game/terrain/TileGroundFile.h"
#include "game/traffic/TrafficPoint.h"
#include "game/trip/GameManager.h"

namespace trayek::content {
namespace {

namespace fs = std::filesystem;

// Checks a built content folder by reading its files back into scratch scenes and comparing them
// with what the trip needs. Check runs the steps in order and stops at the first fault: the
// templates, which also go into the engine's assets, then the eight tiles, the driving scene and
// the remaining scenes. Loaded owns the scratch scene of one file, and Ground rebuilds a tile's
// surface so that CheckTile and CheckPlay can measure positions against it. A fault is a text
// naming the file and, where it can, the object's path; an empty string means the check passed.
std::string Where(const eng::GameObject& o) {
    std::string path = o.name();
    for (const eng::Transform* p = o.transform().parent(); p; p = p->parent())
        path = p->gameObject().name() + "/" + path;
    return path;
}

std::string Fmt(eng::Vec3 v) {
    return fmt::format("({:.1f}, {:.1f}, {:.1f})", v.x, v.y, v.z);
}

// The ground of one tile as its colliders will be: the road's triangles over the heightfield.
class Ground {
  public:
    // Copies the heights and sorts the road's triangles into buckets for Road to search. Nothing
    // clears the triangles of an earlier call, so each Ground is loaded once.
    bool Load(const TileGroundData& d, eng::Vec3 corner, std::string& why) {
        field_.resolutionX = field_.resolutionZ = d.resolution;
        field_.size = d.size;
        field_.heights.resize(d.heights.size());
        // The stored range 0 to 65535 becomes 0 to 1: 13107 turns into 0.2 of the field's full
        // height.
        for (size_t i = 0; i < d.heights.size(); ++i)
            field_.heights[i] = static_cast<float>(d.heights[i]) / 65535.0f;
        corner_ = corner;
        const TileGroundMesh* road = d.Mesh(kRoadCollisionMesh);
        if (!road) {
            why = fmt::format("no mesh \"{}\"", kRoadCollisionMesh);
            return false;
        }
        // Every three indices make a triangle; the bound on i leaves out an incomplete group at
        // the end.
        for (const auto& sub : road->subMeshes)
            for (size_t i = 0; i + 2 < sub.size(); i += 3) {
                // The vertices stay as stored and Road compares them with world x and z, so the
                // mesh has to be in world coordinates. Only the heightfield is shifted by the
                // corner.
                const std::array<eng::Vec3, 3> t{road->vertices[sub[i]], road->vertices[sub[i + 1]],
                                                 road->vertices[sub[i + 2]]};
                const size_t index = tris_.size();
                tris_.push_back(t);
                const float lo = std::min({t[0].x, t[1].x, t[2].x}),
                            hi = std::max({t[0].x, t[1].x, t[2].x});
                const float near = std::min({t[0].z, t[1].z, t[2].z}),
                            far = std::max({t[0].z, t[1].z, t[2].z});
                // A triangle is entered in each bucket its bounding box touches: one from x 20 to
                // x 30 goes into x buckets 0 and 1. That is why Road needs to look into only one
                // bucket per point.
                for (int bx = Bucket(lo); bx <= Bucket(hi); ++bx)
                    for (int bz = Bucket(near); bz <= Bucket(far); ++bz)
                        buckets_[{bx, bz}].push_back(index);
            }
        return true;
    }
    // The road's height at (x, z), if the road is there.
    std::optional<float> Road(float x, float z) const {
        auto it = buckets_.find({Bucket(x), Bucket(z)});
        if (it == buckets_.end()) return std::nullopt;
        std::optional<float> best;
        for (size_t i : it->second) {
            const auto& t = tris_[i];
            // Twice the triangle's signed area seen from above. Near zero the triangle stands
            // upright or has collapsed, and dividing by it would give no usable height.
            const float d =
                (t[1].z - t[2].z) * (t[0].x - t[2].x) + (t[2].x - t[1].x) * (t[0].z - t[2].z);
            if (std::abs(d) < 1e-9f) continue;
            // The weights of the three corners at the point. With corners (0, 0), (10, 0) and (0,
            // 10) in x and z, the point (2, 3) gets d = 100, a = 0.5, b = 0.2 and c = 0.3; corner
            // heights 0, 10 and 20 then give y = 8.
            const float a =
                ((t[1].z - t[2].z) * (x - t[2].x) + (t[2].x - t[1].x) * (z - t[2].z)) / d;
            const float b =
                ((t[2].z - t[0].z) * (x - t[2].x) + (t[0].x - t[2].x) * (z - t[2].z)) / d;
            const float c = 1.0f - a - b;
            // A negative weight means the point is outside. The small margin keeps a point on the
            // edge between two triangles from being lost to rounding in both.
            if (a < -1e-4f || b < -1e-4f || c < -1e-4f) continue;
            const float y = a * t[0].y + b * t[1].y + c * t[2].y;
            // Where road surfaces lie above one another, the highest one counts.
            best = best ? std::max(*best, y) : y;
        }
        return best;
    }
    // The heightfield is sampled in the tile's own coordinates, and the corner's height is added
    // back to give a world height.
    float Terrain(float x, float z) const {
        return corner_.y + field_.SampleHeight(x - corner_.x, z - corner_.z);
    }
    bool Covers(float x, float z) const {
        return x >= corner_.x - 0.01f && x <= corner_.x + field_.size.x + 0.01f && z >= corner_.z &&
               z <= corner_.z + field_.size.z;
    }
    // How far a ray straight down from `p` falls before it meets the ground (negative: `p` is
    // below the ground's top).
    float Drop(eng::Vec3 p) const {
        // Road more than 5 cm above the point does not count, so a point under a bridge is
        // measured against the terrain. With p at 10 and terrain at 8, road at 10.03 gives -0.03,
        // while road at 14 is ignored and the drop is 2.
        float top = Terrain(p.x, p.z);
        if (std::optional<float> road = Road(p.x, p.z); road && *road <= p.y + 0.05f)
            top = std::max(top, *road);
        return p.y - top;
    }

  private:
    // Buckets are 25 m wide. Rounding down puts -10 in bucket -1 and 10 in bucket 0; a bare cast
    // would put both in bucket 0.
    static int Bucket(float v) { return static_cast<int>(std::floor(v / 25.0f)); }
    eng::HeightfieldData field_;
    eng::Vec3 corner_{0.0f};
    std::vector<std::array<eng::Vec3, 3>> tris_;
    // Bucket numbers in x and z lead to indices into tris_.
    std::map<std::pair<int, int>, std::vector<size_t>> buckets_;
};

// One built file read into a scratch scene that is dropped again when this ends.
class Loaded {
  public:
    Loaded(eng::Engine& engine, const std::string& name) : engine_(engine) {
        scene_ = engine.CreateScene("Periksa " + name);
    }
    // The objects go with the scene, so pointers got from Root or Each must not be used after
    // this.
    ~Loaded() { engine_.UnloadSceneNow(scene_); }
    // Returns the reader's error text, which the callers take as success when it is empty.
    std::string Read(const std::string& path) {
        eng::SceneReader reader(engine_);
        eng::ReadTarget target;
        target.scene = scene_;
        roots_ = reader.ReadFile(path, target);
        return reader.error();
    }
    std::string ReadTemplate(const eng::Template& t) {
        eng::SceneReader reader(engine_);
        eng::ReadTarget target;
        target.scene = scene_;
        roots_ = reader.Read(t.document(), target);
        return reader.error();
    }
    // Looks at top-level objects only; the first of several with the same name is returned, and
    // null when there is none.
    eng::GameObject* Root(const std::string& name) const {
        for (eng::GameObject* r : roots_)
            if (r->name() == name) return r;
        return nullptr;
    }
    template <class F>
    void Each(F f) const {
        for (eng::GameObject* r : roots_) Walk(r, f);
    }

  private:
    template <class F>
    static void Walk(eng::GameObject* o, F& f) {
        // A parent is visited before its children, so searches that keep their first match prefer
        // the object higher up in a branch.
        f(o);
        for (eng::Transform* c : o->transform().children()) Walk(&c->gameObject(), f);
    }
    eng::Engine& engine_;
    eng::Scene* scene_ = nullptr;
    std::vector<eng::GameObject*> roots_;
};

// The tile's ground from its ground file, or a fault.
std::string LoadGround(const Loaded& tile, const std::string& file, const std::string& dir,
                       Ground& ground) {
    TileGround* holder = nullptr;
    tile.Each([&](eng::GameObject* o) {
        if (!holder) holder = o->GetComponent<TileGround>();
    });
    if (!holder) return file + ": no object carries the tile's ground (TileGround)";
    std::string why;
    const std::string path = dir + "/" + holder->file;
    std::optional<TileGroundData> data = TileGroundFile::Read(path, why);
    if (!data)
        return fmt::format("{}: object \"{}\": ground file {}: {}", file,
                           Where(holder->gameObject()), path, why);
    // Covers each mesh the holder lists, while Ground::Load asks only for the road's collision
    // mesh.
    for (const std::string& name : holder->meshNames)
        if (!data->Mesh(name))
            return fmt::format("{}: ground file {} has no mesh \"{}\"", file, path, name);
    if (!holder->terrain || !holder->terrainCollider)
        return fmt::format("{}: object \"{}\": the ground has no terrain or no terrain collider",
                           file, Where(holder->gameObject()));
    // The holder's position serves as the tile's corner, from which the terrain heights are
    // sampled.
    if (!ground.Load(*data, holder->transform().position(), why))
        return fmt::format("{}: ground file {}: {}", file, path, why);
    return {};
}

}  // namespace

ContentValidator::ContentValidator(eng::Engine& engine, std::string contentDir)
    : engine_(engine), dir_(std::move(contentDir)) {}

// Returns the first fault, or an empty string. The steps hand their fault back and the later ones
// are skipped, so control still reaches EndBatch instead of returning with the batch open.
std::string ContentValidator::Check() {
    engine_.BeginBatch();
    std::string fault = CheckTemplates();
    for (int n = 1; n <= 8 && fault.empty(); ++n) fault = CheckTile(n);
    if (fault.empty()) fault = CheckPlay();
    // Every other scene file reads back.
    std::error_code ec;
    // With an error code the listing does not throw: if the folder cannot be opened the loop runs
    // zero times, and the error is reported below.
    for (const auto& entry : fs::directory_iterator(dir_ + "/scenes", ec)) {
        if (!fault.empty()) break;
        const std::string name = entry.path().stem().string();
        // The search from position 0 can match only at the start of the name, which makes it a
        // prefix test. The driving scene and the tiles have had their own checks above.
        if (name == SceneNames::Play || name.rfind("Terrain ", 0) == 0) continue;
        Loaded scene(engine_, name);
        fault = scene.Read(entry.path().string());
    }
    if (fault.empty() && ec)
        fault = dir_ + "/scenes: cannot list the scenes (" + ec.message() + ")";
    engine_.EndBatch();
    return fault;
}

// Works in two passes, first loading and registering all the files, then copying each template
// into a scratch scene. Nothing here takes the templates out of the engine's assets again, so they
// are still there for the scene checks that follow.
std::string ContentValidator::CheckTemplates() {
    std::error_code ec;
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(dir_ + "/templates", ec))
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    if (ec || files.empty()) return dir_ + "/templates: no templates";
    // Directory order is unspecified; sorting makes the same folder report the same first fault on
    // every run.
    std::sort(files.begin(), files.end());
    std::vector<std::shared_ptr<eng::Template>> read;
    for (const fs::path& f : files) {
        auto t = eng::Template::FromFile(f.string());
        if (!t) return f.string() + ": not a template the game reads";
        engine_.assets().Add(t);
        read.push_back(t);
    }
    // Copies are made once every template is known: templates name one another.
    for (const auto& t : read) {
        Loaded copy(engine_, t->name());
        if (std::string fault = copy.ReadTemplate(*t); !fault.empty()) return fault;
    }
    return {};
}

// Checks tile n, from 1 to 8: first the children of its data object, then the ground file, the
// arrival points, and last the sensors and stops, which need the ground. The tile stays loaded
// until the return, as the pointers used throughout lead into it.
std::string ContentValidator::CheckTile(int n) {
    const std::string name = SceneNames::Terrain(n);
    const std::string file = dir_ + "/scenes/" + name + ".json";
    Loaded tile(engine_, name);
    if (std::string fault = tile.Read(file); !fault.empty()) return fault;

    // The data object: the trip takes its children by index.
    const std::string dataName = SceneNames::TerrainData(n);
    eng::GameObject* data = tile.Root(dataName);
    if (!data) return fmt::format("{}: no object \"{}\" at the top", file, dataName);
    static const char* kChildren[] = {"Crane",     "Teleport1", "Teleport2",
                                      "Teleport3", "Teleport4", "CinematicParent"};
    const auto& children = data->transform().children();
    // The count has to be settled first, because the code below indexes children 0 to 5 directly.
    if (children.size() != 6)
        return fmt::format(
            "{}: object \"{}\": has {} children; the trip takes six, in order: Crane, Teleport1 .. "
            "Teleport4, CinematicParent",
            file, dataName, children.size());
    for (size_t i = 0; i < 6; ++i)
        if (children[i]->gameObject().name() != kChildren[i])
            return fmt::format("{}: object \"{}\": child {} is \"{}\", not \"{}\"", file, dataName,
                               i, children[i]->gameObject().name(), kChildren[i]);
    // The last child holds the viewpoints; more than six are accepted.
    if (children[5]->children().size() < 6)
        return fmt::format("{}: object \"{}/CinematicParent\": {} viewpoints, fewer than six", file,
                           dataName, children[5]->children().size());

    Ground ground;
    if (std::string fault = LoadGround(tile, file, dir_, ground); !fault.empty()) return fault;

    // Arrival points: shifted as the trip shifts them (keep-left), the bus lands on the road.
    const float zShift[] = {0.0f, 3.0f, -2.0f, 3.0f, -3.0f};
    // The first five children are the arrival points, and zShift follows their order: Crane is not
    // moved, and Teleport2 at z 50 is tested at z 48.
    for (int i = 0; i < 5; ++i) {
        const eng::GameObject& p = children[static_cast<size_t>(i)]->gameObject();
        eng::Vec3 at = p.transform().position();
        at.z += zShift[i];
        const float drop = ground.Drop(at);
        // The road is asked for separately because Drop alone would also accept bare terrain. The
        // bus may start from 5 cm below the surface to 1.5 m above it.
        if (!ground.Road(at.x, at.z) || drop < -0.05f || drop > 1.5f)
            return fmt::format(
                "{}: object \"{}\": the bus would land at {} off the road ({:.2f} m above the "
                "ground)",
                file, Where(p), Fmt(at), drop);
    }

    // Four sensors on the road, ids 1..4, 1 and 3 leading back.
    std::set<int> ids;
    std::string fault;
    tile.Each([&](eng::GameObject* o) {
        // The walk cannot be stopped early, so after a fault the remaining objects are passed over
        // and the first message is kept.
        if (!fault.empty()) return;
        if (o->tag() == tag::Sensor) {
            auto* loader = o->GetComponent<SceneLoader>();
            if (!loader) {
                fault = fmt::format("{}: object \"{}\": tagged \"Sensor\" without a SceneLoader",
                                    file, Where(*o));
                return;
            }
            // The range is tested before the insert, so only IDs 1 to 4 enter the set, and a
            // failed insert means a repeated ID. `before` has to be true for 1 and 3 and false for
            // 2 and 4.
            if (loader->sensorID < 1 || loader->sensorID > 4 ||
                !ids.insert(loader->sensorID).second ||
                loader->before != (loader->sensorID % 2 == 1)) {
                fault = fmt::format(
                    "{}: object \"{}\": sensor id {} (before {}) is not one of the four", file,
                    Where(*o), loader->sensorID, loader->before);
                return;
            }
            const eng::Vec3 at = o->transform().position();
            const float drop = ground.Drop(at);
            // A sensor may hang up to 8 m above the surface but not below it, and road must lie
            // under it.
            if (!ground.Road(at.x, at.z) || drop < 0.0f || drop > 8.0f)
                fault = fmt::format("{}: object \"{}\": the sensor at {} is not over the road",
                                    file, Where(*o), Fmt(at));
        } else if (o->tag() == tag::Penumpang) {
            const eng::Vec3 at = o->transform().position();
            const float drop = ground.Drop(at);
            // A stop may stand beside the road, so it only has to be within the tile, from 0.5 m
            // below the ground to 4 m above it.
            if (!ground.Covers(at.x, at.z) || drop < -0.5f || drop > 4.0f)
                fault = fmt::format("{}: object \"{}\": the stop at {} is {:.2f} m from the ground",
                                    file, Where(*o), Fmt(at), drop);
        }
    });
    if (!fault.empty()) return fault;
    // The IDs are distinct and within 1 to 4 by now, so a count of four means each one is present.
    if (ids.size() != 4)
        return fmt::format("{}: {} map-change sensors, not four", file, ids.size());
    return {};
}

// Checks the driving scene against the grounds of all eight tiles: the spawn points, then the
// traffic points, then the routes between the spawn points. The scene stays loaded to the end
// because the trip controller and the spawns are pointers into it.
std::string ContentValidator::CheckPlay() {
    const std::string file = dir_ + "/scenes/" + SceneNames::Play + ".json";
    Loaded play(engine_, SceneNames::Play);
    if (std::string fault = play.Read(file); !fault.empty()) return fault;
    GameManager* trip = nullptr;
    play.Each([&](eng::GameObject* o) {
        // A tagged object without a GameManager leaves `trip` null, so the search goes on to the
        // next one.
        if (!trip && o->tag() == tag::GameController) trip = o->GetComponent<GameManager>();
    });
    if (!trip) return file + ": no object tagged \"GameController\" with a GameManager";

    // The tiles' grounds, read once.
    std::vector<Ground> grounds(8);
    // Each tile's scene is dropped at the end of its round. Ground keeps its own copies of the
    // heights and triangles, so the grounds outlive the scenes they came from.
    for (int n = 1; n <= 8; ++n) {
        Loaded tile(engine_, SceneNames::Terrain(n));
        const std::string tileFile = dir_ + "/scenes/" + SceneNames::Terrain(n) + ".json";
        if (std::string fault = tile.Read(tileFile); !fault.empty()) return fault;
        if (std::string fault =
                LoadGround(tile, tileFile, dir_, grounds[static_cast<size_t>(n - 1)]);
            !fault.empty())
            return fault;
    }
    auto groundOf = [&](float x) -> const Ground& {
        // The tile follows from x alone; the clamp keeps the index within the eight grounds even
        // for a point beyond the first or last tile.
        const int n = std::clamp(static_cast<int>(SceneNames::TileOf(x)), 1, 8);
        return grounds[static_cast<size_t>(n - 1)];
    };

    eng::GameObject* spawns[] = {trip->Spawn1, trip->Spawn2, trip->Spawn3, trip->Spawn4,
                                 trip->Spawn5, trip->Spawn6, trip->Spawn7, trip->Spawn8};
    for (int i = 0; i < 8; ++i) {
        if (!spawns[i]) return fmt::format("{}: GameManager.Spawn{} is not set", file, i + 1);
        const eng::Vec3 at = spawns[i]->transform().position();
        // Compared without the clamp, so a spawn point outside the tiles is reported here instead
        // of being measured against the nearest end tile.
        if (static_cast<int>(SceneNames::TileOf(at.x)) != i + 1)
            return fmt::format("{}: object \"{}\": at x {:.1f}, in tile {}, not in tile {}", file,
                               Where(*spawns[i]), at.x, SceneNames::TileOf(at.x), i + 1);
        const float drop = groundOf(at.x).Drop(at);
        // Terrain is accepted as well as road here; the spawn point may be from 5 cm below the
        // ground to 1 m above it.
        if (drop < -0.05f || drop > 1.0f)
            return fmt::format(
                "{}: object \"{}\": a ray down from {} meets the ground {:.2f} m below", file,
                Where(*spawns[i]), Fmt(at), drop);
    }

    // Traffic paths on the road surface.
    std::string fault;
    size_t points = 0;
    for (eng::GameObject* group : {trip->TrafficLow, trip->TrafficMedium, trip->TrafficHight}) {
        if (!group) return file + ": a GameManager traffic group is not set";
        for (TrafficPoint* p : group->GetComponentsInChildren<TrafficPoint>(true)) {
            const eng::Vec3 at = p->transform().position();
            const std::optional<float> road = groundOf(at.x).Road(at.x, at.z);
            ++points;
            // Unlike the spawn points, these need road beneath them, with the point at most 0.3 m
            // above or below its surface.
            if (!road || std::abs(*road - at.y) > 0.3f)
                return fmt::format(
                    "{}: object \"{}\": the traffic point at {} is not on the road surface", file,
                    Where(p->gameObject()), Fmt(at));
        }
    }
    // Groups without any points would pass the loop above unnoticed, so the points are counted.
    if (points == 0) return file + ": no traffic paths";

    // The road graph joins every spawn point to every other.
    eng::GameObject* net = play.Root("Pathnet");
    if (!net) return file + ": no object \"Pathnet\" at the top";
    eng::Transform* nodes = net->transform().Find("Nodes");
    eng::Transform* links = net->transform().Find("Connections");
    if (!nodes || !links)
        return file + ": object \"Pathnet\": needs the children \"Nodes\" and \"Connections\"";
    std::map<int, eng::Vec3> at;
    std::map<int, std::vector<int>> next;
    // Children without a PathnetNode are passed over. If two nodes share an ID, the position of
    // the later one is kept.
    for (eng::Transform* c : nodes->children())
        if (auto* node = c->gameObject().GetComponent<PathnetNode>())
            at[node->nodeID] = c->position();
    for (eng::Transform* c : links->children()) {
        auto* link = c->gameObject().GetComponent<PathnetConnection>();
        // A disabled connection is treated as absent, so a route that depends on it counts as
        // missing.
        if (!link || link->disabled) continue;
        if (!at.count(link->nodeIDA) || !at.count(link->nodeIDB))
            return fmt::format("{}: object \"{}\": joins node {} and {}, which are not both there",
                               file, Where(c->gameObject()), link->nodeIDA, link->nodeIDB);
        // `next` lists where each node leads. A two-way link between 0 and 1 enters 1 under 0 and
        // 0 under 1; a one-way link makes just one of these entries.
        if (link->connectionType != PathnetConnectionTypes::UnidirectionalBToA)
            next[link->nodeIDA].push_back(link->nodeIDB);
        if (link->connectionType != PathnetConnectionTypes::UnidirectionalAToB)
            next[link->nodeIDB].push_back(link->nodeIDA);
    }
    // Spawn points carry no node ID, so each is matched to the closest node by straight distance,
    // height included. The map runs in ID order and the comparison is strict, so the lower ID wins
    // a tie.
    auto nearest = [&](eng::Vec3 p) {
        int best = -1;
        float d = 1e30f;
        for (const auto& [id, q] : at)
            if (glm::distance(p, q) < d) {
                d = glm::distance(p, q);
                best = id;
            }
        return best;
    };
    // Searches outward from each spawn point in turn, since with one-way links a route from 1 to 2
    // does not prove one from 2 to 1.
    for (int a = 0; a < 8; ++a) {
        std::set<int> seen{nearest(spawns[a]->transform().position())};
        std::queue<int> open;
        open.push(*seen.begin());
        while (!open.empty()) {
            const int id = open.front();
            open.pop();
            for (int m : next[id])
                if (seen.insert(m).second) open.push(m);
        }
        // Two spawn points matched to the same node count as joined, as the starting node is in
        // `seen` from the outset.
        for (int b = 0; b < 8; ++b)
            if (!seen.count(nearest(spawns[b]->transform().position())))
                return fmt::format("{}: object \"Pathnet\": no route from Spawn{} to Spawn{}", file,
                                   a + 1, b + 1);
    }
    return {};
}

}  // namespace trayek::content
