// Terrain tile numbering and names, and the number formats of the HUD.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "game/common/NumberFormat.h"
#include "game/common/SceneNames.h"

namespace trayek {
namespace {

// A tile includes its eastern edge: 6000 / 3000 is exactly 2, while 6000.5 already rounds up to 3.
// Only x = 0 and points less than 3000 west of it give tile 0.
TEST(SceneNames, TileOfAWorldXIsItsCeilingInThousandsOfThree) {
    struct Case {
        double x, tile;
    } cases[] = {{4500.0, 2}, {6000.0, 2},  {6000.5, 3}, {1.0, 1},
                 {3000.0, 1}, {24000.0, 8}, {0.0, 0},    {-10.0, 0}};
    for (const auto& c : cases) EXPECT_EQ(SceneNames::TileOf(c.x), c.tile) << "x = " << c.x;
    // The ceiling of -10 / 3000 is a floating-point negative zero, which compares equal to 0 and
    // so passes the table above. The cast to an integer drops its sign before the name is built.
    EXPECT_EQ(SceneNames::Terrain(static_cast<long long>(SceneNames::TileOf(-10.0))), "Terrain 0")
        << "no \"Terrain -0\" for a point just west of the world";
}

TEST(SceneNames, TileScenesAndTheirDataObjects) {
    EXPECT_EQ(SceneNames::Terrain(2), "Terrain 2");
    EXPECT_EQ(SceneNames::TerrainData(3), "Terrain 3 Data");
    EXPECT_STREQ(SceneNames::Play, "Play");
    EXPECT_STREQ(SceneNames::Menu, "Menu");
    EXPECT_STREQ(SceneNames::MainCamera, "MainCamera");
}

// The sign is not counted as a digit, so -100000 has no comma after the minus. The smallest
// int64_t is included because its magnitude does not fit in the same type, so simply negating it
// would overflow.
TEST(NumberFormat, MoneyIsGroupedInThreesWithCommas) {
    struct Case {
        int64_t value;
        const char* text;
    } cases[] = {{0, "0"},
                 {7, "7"},
                 {999, "999"},
                 {1000, "1,000"},
                 {4000, "4,000"},
                 {12345, "12,345"},
                 {999999, "999,999"},
                 {1234567, "1,234,567"},
                 {-5, "-5"},
                 {-1234, "-1,234"},
                 {-100000, "-100,000"},
                 {std::numeric_limits<int64_t>::min(), "-9,223,372,036,854,775,808"}};
    for (const auto& c : cases) EXPECT_EQ(NumberFormat::Grouped(c.value), c.text);
}

// Unlike Grouped, no commas are put in: 2000 stays "2000".
TEST(NumberFormat, FaresArePlainIntegers) {
    EXPECT_EQ(NumberFormat::Plain(2000), "2000");
    EXPECT_EQ(NumberFormat::Plain(0), "0");
    EXPECT_EQ(NumberFormat::Plain(-500), "-500");
}

}  // namespace
}  // namespace trayek
