// The description is small and hand-written, so every fault is caught here with the place it sits
// at: a builder that met a bad number later would make a broken world without saying where.
#include "content/world/WorldPlan.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "engine/core/OutsideFile.h"
#include "game/common/Cities.h"

#ifndef TRAYEK_WORLD_FILE
#error "TRAYEK_WORLD_FILE names the world description the content is built from"
#endif

namespace trayek::content {
namespace {

using Json = nlohmann::json;
// The reader gets this limit, 1,048,576 bytes, along with the path.
constexpr size_t kMaxFileBytes = 1 << 20;

// Reading with the place of every value, so a fault names it: "stops[4].side".
class Reader {
  public:
    // Keeps a reference to the caller's error text, which must outlive the reader; the file name
    // is its own copy.
    Reader(std::string fileName, std::string& error) : file_(std::move(fileName)), error_(error) {}

    bool ok() const { return ok_; }
    bool Fail(const std::string& where, const std::string& what) {
        if (ok_) error_ = fmt::format("{}: {}: {}", file_, where, what);
        ok_ = false;
        return false;
    }

    // Null means absent or already failed; only a missing required member is a fault. After a
    // fault every further read ends here, so callers can read on without testing each value. The
    // pointer leads into the parsed document and lives no longer than it.
    const Json* Member(const Json& object, const std::string& where, const char* key,
                       bool required = true) {
        if (!ok_) return nullptr;
        auto found = object.find(key);
        if (found == object.end()) {
            if (required) Fail(Join(where, key), "is missing");
            return nullptr;
        }
        return &*found;
    }
    // A failed read gives 0, which is also a possible value, so only ok() tells the two apart.
    float Number(const Json& object, const std::string& where, const char* key) {
        const Json* v = Member(object, where, key);
        if (!v) return 0.0f;
        if (!v->is_number() || !std::isfinite(v->get<double>())) {
            Fail(Join(where, key), "must be a number");
            return 0.0f;
        }
        return v->get<float>();
    }
    int Integer(const Json& object, const std::string& where, const char* key) {
        const Json* v = Member(object, where, key);
        if (!v) return 0;
        // The test is on how the number is written: 2 passes, 2.0 is refused.
        if (!v->is_number_integer()) {
            Fail(Join(where, key), "must be a whole number");
            return 0;
        }
        return v->get<int>();
    }
    std::string Text(const Json& object, const std::string& where, const char* key) {
        const Json* v = Member(object, where, key);
        if (!v) return {};
        if (!v->is_string()) {
            Fail(Join(where, key), "must be a text");
            return {};
        }
        return v->get<std::string>();
    }
    // Null stands for an absent optional list as well as for a wrong type; only the second clears
    // ok().
    const Json* Array(const Json& object, const std::string& where, const char* key,
                      bool required = true) {
        const Json* v = Member(object, where, key, required);
        if (v && !v->is_array()) {
            Fail(Join(where, key), "must be a list");
            return nullptr;
        }
        return v;
    }
    bool IsObject(const Json& v, const std::string& where) {
        // Fail returns false, so the right side records the fault and also gives the result.
        return v.is_object() || Fail(where, "must be an object");
    }

    static std::string Join(const std::string& where, const char* key) {
        // Members of the top object come with an empty place and get no leading dot: "tileSize",
        // but "stops[4].side".
        return where.empty() ? key : where + "." + key;
    }
    static std::string At(const std::string& where, size_t i) {
        return fmt::format("{}[{}]", where, i);
    }

  private:
    std::string file_;
    std::string& error_;
    bool ok_ = true;
};

// Hermite cubic between two control points.
float Hermite(float p0, float p1, float m0, float m1, float h, float t) {
    // m0 and m1 are slopes per metre and t runs from 0 to 1, so the slopes are scaled by the
    // piece's length h. At t = 0 this gives p0, at t = 1 p1. With p0 = 0, p1 = 10, m0 = 0.1, m1 =
    // 0, h = 100 and t = 0.5 it is 5 + 1.25 = 6.25.
    const float t2 = t * t, t3 = t2 * t;
    return (2 * t3 - 3 * t2 + 1) * p0 + (t3 - 2 * t2 + t) * h * m0 + (-2 * t3 + 3 * t2) * p1 +
           (t3 - t2) * h * m1;
}
float HermiteSlope(float p0, float p1, float m0, float m1, float h, float t) {
    // The derivative by t, divided by h to make it a slope per metre. At the ends it is exactly m0
    // and m1, so two pieces that share a point's slope join without a kink.
    const float t2 = t * t;
    return ((6 * t2 - 6 * t) * p0 + (3 * t2 - 4 * t + 1) * h * m0 + (-6 * t2 + 6 * t) * p1 +
            (3 * t2 - 2 * t) * h * m1) /
           h;
}

}  // namespace

std::optional<WorldPlan> WorldPlan::Load(const std::string& path, std::string& error) {
    std::string text, why;
    // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so the whole path is the
    // name.
    const std::string name = path.substr(path.find_last_of('/') + 1);
    if (!eng::OutsideFile::Read(path, kMaxFileBytes, text, why)) {
        error = path + ": " + why;
        return std::nullopt;
    }
    return Parse(text, name, error);
}

std::optional<WorldPlan> WorldPlan::Parse(const std::string& text, const std::string& fileName,
                                          std::string& error) {
    // The nesting is judged on the raw text, before the parser builds anything from it.
    if (std::string deep = eng::OutsideFile::JsonNestingError(text); !deep.empty()) {
        error = fileName + ": " + deep;
        return std::nullopt;
    }
    Json root;
    try {
        root = Json::parse(text);
    } catch (const Json::parse_error& e) {
        error = fmt::format("{}: not JSON ({})", fileName, e.what());
        return std::nullopt;
    }
    // This reader and the one inside Check write to the same error text.
    Reader r(fileName, error);
    WorldPlan plan;
    if (!r.IsObject(root, "the top")) return std::nullopt;

    const std::string side = r.Text(root, "", "traffic");
    if (side == "LajurKiri")
        plan.traffic_ = LajurTraffic::LajurKiri;
    else if (side == "LajurKanan")
        plan.traffic_ = LajurTraffic::LajurKanan;
    else if (r.ok())
        r.Fail("traffic", fmt::format("must be \"LajurKiri\" or \"LajurKanan\", not \"{}\"", side));
    // No test is needed between these reads: after a fault they return 0 and leave the first
    // message alone, and the plan is dropped at the end.
    plan.tileSize_ = r.Number(root, "", "tileSize");
    plan.edgeZ_ = r.Number(root, "", "edgeZ");
    plan.laneWidth_ = r.Number(root, "", "laneWidth");
    plan.shoulder_ = r.Number(root, "", "shoulder");

    if (const Json* cities = r.Array(root, "", "cities")) {
        for (size_t i = 0; i < cities->size() && r.ok(); ++i) {
            const std::string at = Reader::At("cities", i);
            const Json& c = (*cities)[i];
            if (!r.IsObject(c, at)) break;
            WorldCity city;
            city.number = r.Integer(c, at, "number");
            city.word = r.Text(c, at, "word");
            city.name = r.Text(c, at, "name");
            city.terminalX = r.Number(c, at, "terminalX");
            if (const Json* j = r.Member(c, at, "junction");
                j && r.IsObject(*j, at + ".junction")) {
                city.junction.x = r.Number(*j, at + ".junction", "x");
                const std::string kind = r.Text(*j, at + ".junction", "kind");
                if (kind == "Perempatan")
                    city.junction.kind = JunctionKind::Perempatan;
                else if (kind == "Pertigaan")
                    city.junction.kind = JunctionKind::Pertigaan;
                else if (r.ok())
                    r.Fail(
                        at + ".junction.kind",
                        fmt::format("must be \"Perempatan\" or \"Pertigaan\", not \"{}\"", kind));
            }
            // A half-read city may land here after a fault; the loop then stops and the plan is
            // never returned.
            plan.cities_.push_back(city);
        }
    }
    if (const Json* road = r.Member(root, "", "road"); road && r.IsObject(*road, "road")) {
        if (const Json* points = r.Array(*road, "road", "points")) {
            for (size_t i = 0; i < points->size() && r.ok(); ++i) {
                const Json& p = (*points)[i];
                // The order in the file is x, z, height, not x, y, z.
                if (!p.is_array() || p.size() != 3 || !p[0].is_number() || !p[1].is_number() ||
                    !p[2].is_number()) {
                    r.Fail(Reader::At("road.points", i), "must be [x, z, height], three numbers");
                    break;
                }
                plan.points_.push_back({p[0].get<float>(), p[1].get<float>(), p[2].get<float>()});
            }
        }
        // This list may be absent: LanesAt answers 2 wherever no stretch applies.
        if (const Json* lanes = r.Array(*road, "road", "lanes", false)) {
            for (size_t i = 0; i < lanes->size() && r.ok(); ++i) {
                const std::string at = Reader::At("road.lanes", i);
                if (!r.IsObject((*lanes)[i], at)) break;
                // Values in braces are read from left to right, so the first bad one in this order
                // is the one reported.
                plan.lanes_.push_back({r.Number((*lanes)[i], at, "from"),
                                       r.Number((*lanes)[i], at, "to"),
                                       r.Integer((*lanes)[i], at, "lanes")});
            }
        }
    }
    // Reads one optional list of objects and hands each entry with its place to `add`; an absent
    // list leaves the plan's own list empty.
    auto sided = [&](const char* key, auto add) {
        if (const Json* list = r.Array(root, "", key, false))
            for (size_t i = 0; i < list->size() && r.ok(); ++i) {
                const std::string at = Reader::At(key, i);
                if (!r.IsObject((*list)[i], at)) break;
                add((*list)[i], at);
            }
    };
    sided("stops", [&](const Json& s, const std::string& at) {
        plan.stops_.push_back(
            {r.Number(s, at, "x"), r.Integer(s, at, "side"), r.Integer(s, at, "passengers")});
    });
    sided("pickups", [&](const Json& s, const std::string& at) {
        plan.pickups_.push_back({r.Number(s, at, "x"), r.Integer(s, at, "side")});
    });
    sided("railway", [&](const Json& s, const std::string& at) {
        plan.railways_.push_back({r.Number(s, at, "x")});
    });
    sided("ferry", [&](const Json& s, const std::string& at) {
        plan.ferries_.push_back(
            {r.Number(s, at, "from"), r.Number(s, at, "to"), r.Number(s, at, "water")});
    });
    // The first Check must come before Slopes, which divides by the distance between points and so
    // needs x to grow. It must also be skipped after a read fault, as its fresh reader would
    // overwrite the message.
    if (!r.ok() || !plan.Check(fileName, error)) return std::nullopt;
    plan.Slopes();
    if (!plan.Check(fileName, error)) return std::nullopt;  // the edges need the curve
    return plan;
}

// The order of the tests matters: TileOf divides by tileSize_, and the road's points must be sound
// before places on the road are judged. The test of the tile edges runs only once Slopes has
// filled the slopes.
bool WorldPlan::Check(const std::string& fileName, std::string& error) const {
    Reader r(fileName, error);
    if (tileSize_ < 500.0f) return r.Fail("tileSize", "must be at least 500");
    if (laneWidth_ < 2.5f || laneWidth_ > 5.0f) return r.Fail("laneWidth", "must be 2.5 to 5");
    if (shoulder_ < 0.0f || shoulder_ > 5.0f) return r.Fail("shoulder", "must be 0 to 5");
    if (cities_.size() != kTiles)
        return r.Fail("cities", fmt::format("must list {} cities, not {}", kTiles, cities_.size()));
    if (points_.size() < 4) return r.Fail("road.points", "must hold at least four points");
    // Points must be more than 1 m apart in x, which keeps the divisors in Slopes and RoadAt above
    // zero: 101 after 100 is refused, 101.5 passes.
    for (size_t i = 1; i < points_.size(); ++i)
        if (points_[i].x <= points_[i - 1].x + 1.0f)
            return r.Fail(Reader::At("road.points", i),
                          fmt::format("x must grow along the road ({} after {})", points_[i].x,
                                      points_[i - 1].x));
    // Places keep 50 m away from both ends of the road.
    auto onRoad = [&](float x) { return x >= roadStart() + 50.0f && x <= roadEnd() - 50.0f; };
    if (roadStart() < 0.0f || roadEnd() > tileSize_ * kTiles)
        return r.Fail("road.points", "must stay inside the eight tiles");
    for (size_t i = 0; i < cities_.size(); ++i) {
        const WorldCity& c = cities_[i];
        const std::string at = Reader::At("cities", i);
        // List position and number must agree, so the city of tile n is at index n - 1.
        const int n = static_cast<int>(i) + 1;
        if (c.number != n) return r.Fail(at + ".number", fmt::format("must be {}, in order", n));
        if (c.word != Cities::WordOf(n))
            return r.Fail(at + ".word", fmt::format("must be \"{}\"", Cities::WordOf(n)));
        if (c.name.empty()) return r.Fail(at + ".name", "must not be empty");
        // TileOf clamps to the first and last tile, so an x outside the world would still get a
        // number; onRoad is what refuses it.
        for (auto [key, x] : {std::pair{"terminalX", c.terminalX}, {"junction.x", c.junction.x}})
            if (TileOf(x) != n || !onRoad(x) || OverWater(x))
                return r.Fail(at + "." + key,
                              fmt::format("{} is not on the road inside tile {}", x, n));
        if (std::abs(c.junction.x - c.terminalX) < 150.0f)
            return r.Fail(at + ".junction.x", "must lie at least 150 m from the terminal");
    }
    for (size_t i = 0; i < lanes_.size(); ++i) {
        const std::string at = Reader::At("road.lanes", i);
        // RoadAt gives each direction half of the lanes, so the count has to be even.
        if (lanes_[i].lanes != 2 && lanes_[i].lanes != 4)
            return r.Fail(at + ".lanes", "must be 2 or 4");
        if (lanes_[i].from >= lanes_[i].to) return r.Fail(at, "from must lie before to");
    }
    // Shared by stops and pickups. Side 1 is the left of an eastbound driver and -1 the right, as
    // KerbPoint multiplies it with the road's left vector.
    auto checkSided = [&](const char* key, size_t i, float x, int side) {
        const std::string at = Reader::At(key, i);
        if (side != 1 && side != -1)
            return r.Fail(at + ".side", fmt::format("must be 1 or -1, not {}", side));
        if (!onRoad(x) || OverWater(x))
            return r.Fail(at + ".x", fmt::format("{} is not on the road", x));
        return true;
    };
    for (size_t i = 0; i < stops_.size(); ++i) {
        if (!checkSided("stops", i, stops_[i].x, stops_[i].side)) return false;
        if (stops_[i].passengers < 1 || stops_[i].passengers > 6)
            return r.Fail(Reader::At("stops", i) + ".passengers", "must be 1 to 6");
    }
    for (size_t i = 0; i < pickups_.size(); ++i)
        if (!checkSided("pickups", i, pickups_[i].x, pickups_[i].side)) return false;
    for (size_t i = 0; i < railways_.size(); ++i)
        if (!onRoad(railways_[i].x) || OverWater(railways_[i].x))
            return r.Fail(Reader::At("railway", i) + ".x", "is not on the road");
    for (size_t i = 0; i < ferries_.size(); ++i) {
        const WorldFerry& f = ferries_[i];
        const std::string at = Reader::At("ferry", i);
        if (f.from + 100.0f > f.to) return r.Fail(at, "the quays must lie at least 100 m apart");
        // A tile owns its east edge but not its west one: with tiles of 3000 m, quays at 3000 and
        // 3200 lie in tiles 1 and 2 and are refused.
        if (!onRoad(f.from) || !onRoad(f.to) || TileOf(f.from) != TileOf(f.to))
            return r.Fail(at, "both quays must be on the road inside one tile");
    }
    // Empty slopes mean the first pass, when RoadAt cannot be used yet.
    if (!slopeZ_.empty())
        for (int k = 1; k < kTiles; ++k) {
            const float edge = tileSize_ * static_cast<float>(k);
            if (edge <= roadStart() || edge >= roadEnd())
                return r.Fail("road.points", fmt::format("must run through the edge x = {}", edge));
            // The limits allow half a metre sideways and, as forward has length 1, a heading about
            // 1.1 degrees off east.
            const RoadFrame f = RoadAt(edge);
            if (std::abs(f.centre.z - edgeZ_) > 0.5f || std::abs(f.forward.z) > 0.02f)
                return r.Fail("road.points",
                              fmt::format("must cross the tile edge x = {} at z = {} heading east "
                                          "(it is at z = {:.1f})",
                                          edge, edgeZ_, f.centre.z));
        }
    return true;
}

// Each point's slope is that of the line between its two neighbours; the first and last point use
// their single neighbour. For z = 0, 10, 40 at x = 0, 100, 200 the slopes are 0.1, 0.2 and 0.3.
void WorldPlan::Slopes() {
    const size_t n = points_.size();
    slopeZ_.assign(n, 0.0f);
    slopeY_.assign(n, 0.0f);
    for (size_t i = 0; i < n; ++i) {
        const Point& a = points_[i == 0 ? 0 : i - 1];
        const Point& b = points_[i + 1 == n ? n - 1 : i + 1];
        slopeZ_[i] = (b.z - a.z) / (b.x - a.x);
        slopeY_[i] = (b.y - a.y) / (b.x - a.x);
    }
}

int WorldPlan::TileOf(float x) const {
    // Rounding up puts an edge into the tile west of it: with 3000 m tiles, 3000 is in tile 1 and
    // 3001 in tile 2. An x of 0 would give tile 0 and is clamped to 1.
    const int tile = static_cast<int>(std::ceil(static_cast<double>(x) / tileSize_));
    return std::clamp(tile, 1, kTiles);
}

RoadFrame WorldPlan::RoadAt(float x) const {
    // Beyond the road's ends the answer is the frame at the nearer end, so terrain and other
    // callers may ask for any x.
    x = std::clamp(x, roadStart(), roadEnd());
    // Finds the first point beyond x; the piece starts one point earlier. An x exactly on an inner
    // point therefore opens the next piece at t = 0.
    auto next = std::upper_bound(points_.begin(), points_.end(), x,
                                 [](float v, const Point& p) { return v < p.x; });
    size_t i = static_cast<size_t>(std::max<std::ptrdiff_t>(next - points_.begin(), 1)) - 1;
    // At the road's very end no point lies beyond x: with five points the index is 4, which has no
    // successor, so it becomes 3 and t is 1.
    i = std::min(i, points_.size() - 2);
    const Point& a = points_[i];
    const Point& b = points_[i + 1];
    const float h = b.x - a.x, t = (x - a.x) / h;
    RoadFrame f;
    f.centre = {x, Hermite(a.y, b.y, slopeY_[i], slopeY_[i + 1], h, t),
                Hermite(a.z, b.z, slopeZ_[i], slopeZ_[i + 1], h, t)};
    const float dz = HermiteSlope(a.z, b.z, slopeZ_[i], slopeZ_[i + 1], h, t);
    const float dy = HermiteSlope(a.y, b.y, slopeY_[i], slopeY_[i + 1], h, t);
    f.forward = glm::normalize(eng::Vec3(1.0f, dy, dz));
    // Left of an eastbound driver in the engine's left-handed frame: +z when heading +x.
    f.left = glm::normalize(eng::Vec3(-dz, 0.0f, 1.0f));
    f.lanes = LanesAt(x);
    // Half of the lanes and one shoulder: four lanes of 3.5 m with a shoulder of 1 m give 8 m.
    f.halfWidth = laneWidth_ * static_cast<float>(f.lanes / 2) + shoulder_;
    return f;
}

int WorldPlan::LanesAt(float x) const {
    // Both ends of a stretch count, and where stretches overlap the first in the list wins.
    for (const WorldLanes& l : lanes_)
        if (x >= l.from && x <= l.to) return l.lanes;
    return 2;
}

int WorldPlan::DrivingSide(int direction) const {
    // The result is a factor for RoadFrame::left, which is taken for eastbound travel. With
    // LajurKiri an eastbound bus gets 1 and a westbound one -1; a direction of 0 counts as
    // eastbound.
    const int keep = traffic_ == LajurTraffic::LajurKiri ? 1 : -1;
    return direction >= 0 ? keep : -keep;
}

eng::Vec3 WorldPlan::LanePoint(float x, int direction, int lane) const {
    const RoadFrame f = RoadAt(x);
    // Lanes count from 1 at the centre line, and this is the lane's middle: at 3.5 m, lane 1 lies
    // 1.75 m out and lane 2 5.25 m. The lane is not compared with LanesAt, so the caller must pass
    // one that exists there.
    const float across = laneWidth_ * (static_cast<float>(lane) - 0.5f);
    return f.centre + f.left * (static_cast<float>(DrivingSide(direction)) * across);
}

eng::Vec3 WorldPlan::KerbPoint(float x, int side, float outward) const {
    // `outward` counts from the paved edge, shoulder included; a negative value lies on the
    // paving. The height stays that of the centre line, since `left` is level.
    const RoadFrame f = RoadAt(x);
    return f.centre + f.left * (static_cast<float>(side) * (f.halfWidth + outward));
}

bool WorldPlan::OverWater(float x) const {
    // The quays themselves count as land, so a place exactly at `from` or `to` is not over water.
    for (const WorldFerry& f : ferries_)
        if (x > f.from && x < f.to) return true;
    return false;
}

std::string WorldPlan::BuiltPath() {
    return TRAYEK_WORLD_FILE;
}

const WorldPlan& WorldPlan::Built() {
    // Read once, on first use, and shared until the program ends. A faulty description ends the
    // program with the message, so callers never see a partial plan.
    static const WorldPlan plan = [] {
        std::string error;
        std::optional<WorldPlan> read = Load(BuiltPath(), error);
        if (!read) {
            std::fprintf(stderr, "content: %s\n", error.c_str());
            std::exit(1);
        }
        return *read;
    }();
    return plan;
}

}  // namespace trayek::content
