// The world description the build uses, and the faults a hand-edited description can hold.
#include "content/world/WorldPlan.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace trayek::content {
namespace {

// Reads the whole world file as text. If it can't be opened the result is empty, and the JSON
// parse in the calling test then throws.
std::string BuiltText() {
    std::ifstream in(WorldPlan::BuiltPath());
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(WorldPlanTest, TheBuiltWorldRunsThroughEveryTileEdgeAndHoldsEveryCity) {
    const WorldPlan& plan = WorldPlan::Built();
    ASSERT_EQ(plan.cities().size(), 8u);
    // Visits the inner edges only, where tile k meets tile k + 1. The road must cross each at the
    // shared z and head almost straight along x; 0.99 allows about 8 degrees.
    for (int k = 1; k < WorldPlan::kTiles; ++k) {
        const RoadFrame f = plan.RoadAt(plan.tileSize() * static_cast<float>(k));
        EXPECT_NEAR(f.centre.z, plan.edgeZ(), 0.5f) << "edge " << k;
        EXPECT_GT(f.forward.x, 0.99f);
    }
    for (const WorldCity& c : plan.cities()) EXPECT_EQ(plan.TileOf(c.terminalX), c.number);
    // Four lanes over at least two whole tiles.
    float fourLaneLength = 0.0f;
    // Length is added up in samples of 10, so each change of lane count can put the sum off by up
    // to one step.
    for (float x = plan.roadStart(); x < plan.roadEnd(); x += 10.0f)
        if (plan.LanesAt(x) == 4) fourLaneLength += 10.0f;
    EXPECT_GE(fourLaneLength, 2.0f * plan.tileSize());
    // At least three stops in every tile, on alternating kerbs.
    for (int tile = 1; tile <= WorldPlan::kTiles; ++tile) {
        // Both values restart for each tile, so alternation is checked within a tile but not
        // across its edge. A lastSide of 0 is no real side, since the parser refuses it, so the
        // first stop passes.
        int count = 0, lastSide = 0;
        for (const WorldStop& s : plan.stops())
            if (plan.TileOf(s.x) == tile) {
                EXPECT_NE(s.side, lastSide) << "tile " << tile << " stop at " << s.x;
                lastSide = s.side;
                ++count;
            }
        EXPECT_GE(count, 3) << "tile " << tile;
    }
    EXPECT_FALSE(plan.railways().empty());
    EXPECT_FALSE(plan.ferries().empty());
}

TEST(WorldPlanTest, TheRoadIsSmoothAndTheLanesKeepToTheMapsSide) {
    const WorldPlan& plan = WorldPlan::Built();
    // No kink: the heading turns by less than 3 degrees per 10 m (a radius above 190 m), and no
    // grade above 8 %.
    eng::Vec3 previous = plan.RoadAt(plan.roadStart()).forward;
    for (float x = plan.roadStart() + 10.0f; x <= plan.roadEnd(); x += 10.0f) {
        const eng::Vec3 forward = plan.RoadAt(x).forward;
        // The dot product of two unit headings is the cosine of the angle between them, so it must
        // stay above cos 3°. Turning 3 degrees, or 0.0524 radians, over 10 m gives a radius of
        // about 191 m.
        EXPECT_GT(glm::dot(forward, previous), std::cos(glm::radians(3.0f))) << "at x " << x;
        // For a unit vector y is the sine of the slope, which at 0.08 hardly differs from the
        // grade.
        EXPECT_LT(std::abs(forward.y), 0.08f) << "at x " << x;
        previous = forward;
    }
    // Keeping left: eastbound traffic drives on the +z side, westbound on the -z side.
    const float x = plan.city(4).terminalX;
    const float centreZ = plan.RoadAt(x).centre.z;
    EXPECT_GT(plan.LanePoint(x, +1).z, centreZ);
    EXPECT_LT(plan.LanePoint(x, -1).z, centreZ);
    // Lanes count outwards from the centre line, so lane 2 lies one lane width beyond lane 1.
    // Comparing z alone works because the road runs nearly along x here.
    EXPECT_NEAR(plan.LanePoint(x, +1, 2).z - plan.LanePoint(x, +1, 1).z, plan.laneWidth(), 0.1f);
    EXPECT_NEAR(plan.KerbPoint(x, 1).z - centreZ, plan.RoadAt(x).halfWidth, 0.5f);
}

TEST(WorldPlanTest, AFaultyDescriptionIsRefusedWithOneLineNamingThePlace) {
    const nlohmann::json good = nlohmann::json::parse(BuiltText());
    // The lambdas capture nothing and so convert to plain function pointers. The place is the text
    // the error must begin with.
    struct Case {
        const char* what;
        void (*spoil)(nlohmann::json&);
        const char* place;
    };
    // Several rows lean on the contents of the built world: there must be eight cities for
    // erase(7) to remove the last, and x 17400 must lie on water. Editing that file may mean
    // changing these numbers too.
    const Case cases[] = {
        {"unknown side", [](nlohmann::json& d) { d["traffic"] = "Tengah"; },
         "world.json: traffic:"},
        {"seven cities", [](nlohmann::json& d) { d["cities"].erase(7); }, "world.json: cities:"},
        {"wrong word", [](nlohmann::json& d) { d["cities"][2]["word"] = "Dua"; },
         "world.json: cities[2].word:"},
        {"terminal outside its tile", [](nlohmann::json& d) { d["cities"][1]["terminalX"] = 100; },
         "world.json: cities[1].terminalX:"},
        {"x going back", [](nlohmann::json& d) { d["road"]["points"][5][0] = 100; },
         "world.json: road.points[5]:"},
        {"edge missed", [](nlohmann::json& d) { d["road"]["points"][7][1] = 1300; },
         "world.json: road.points: must cross the tile edge"},
        {"three lanes", [](nlohmann::json& d) { d["road"]["lanes"][0]["lanes"] = 3; },
         "world.json: road.lanes[0].lanes:"},
        {"side zero", [](nlohmann::json& d) { d["stops"][4]["side"] = 0; },
         "world.json: stops[4].side:"},
        {"crowded stop", [](nlohmann::json& d) { d["stops"][0]["passengers"] = 9; },
         "world.json: stops[0].passengers:"},
        {"stop on the water", [](nlohmann::json& d) { d["stops"][1]["x"] = 17400; },
         "world.json: stops[1].x:"},
        {"text for a number", [](nlohmann::json& d) { d["laneWidth"] = "wide"; },
         "world.json: laneWidth: must be a number"},
        {"missing road", [](nlohmann::json& d) { d.erase("road"); }, "world.json: road:"},
    };
    for (const Case& c : cases) {
        // Each case spoils its own copy, so faults don't add up and the error can be traced to a
        // single change.
        nlohmann::json spoilt = good;
        c.spoil(spoilt);
        std::string error;
        EXPECT_FALSE(WorldPlan::Parse(spoilt.dump(), "world.json", error)) << c.what;
        // Searching backwards from position 0 can only match at the start, so this is a "begins
        // with" test.
        EXPECT_EQ(error.rfind(c.place, 0), 0u) << c.what << ": " << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << c.what;
    }
    std::string error;
    // The text breaks off after a key; Parse must turn that into an error line and not let a JSON
    // exception escape.
    EXPECT_FALSE(WorldPlan::Parse("{\"traffic\": ", "world.json", error));
    EXPECT_EQ(error.rfind("world.json: not JSON", 0), 0u) << error;
    // The unspoilt description still parses after the same dump, which shows that the refusals
    // above come from the spoiling.
    EXPECT_TRUE(WorldPlan::Parse(good.dump(), "world.json", error)) << error;
}

}  // namespace
}  // namespace trayek::content
