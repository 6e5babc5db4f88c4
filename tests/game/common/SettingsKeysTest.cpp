// Key names and defaults the menu and the driving scene must agree on.
#include <gtest/gtest.h>

#include "game/common/SettingsKeys.h"

namespace trayek {
namespace {

// The number follows the name unpadded, and 0 still writes its digit. Two-digit numbers such as 10
// and 12 must come through whole, or vehicles would share a key.
TEST(SettingsKeys, NumberedKeysHaveNoLeadingZeros) {
    struct Case {
        std::string key, expected;
    } cases[] = {
        {SettingsKeys::Car(0), "Car0"},
        {SettingsKeys::Car(10), "Car10"},
        {SettingsKeys::Car(12), "Car12"},
        {SettingsKeys::Kota(3), "Kota3"},
        {SettingsKeys::Kota(9), "Kota9"},
        {SettingsKeys::CamberFL(2), "CamberFL2"},
        {SettingsKeys::CamberFR(2), "CamberFR2"},
        {SettingsKeys::CamberRL(7), "CamberRL7"},
        {SettingsKeys::CamberRR(11), "CamberRR11"},
        {SettingsKeys::AirSus(0), "AirSus0"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.key, c.expected);
}

// Values are saved under these names, so renaming one would leave what players already stored
// unread. STREQ compares the characters; EQ on two C strings would compare their addresses.
TEST(SettingsKeys, FixedNamesAndDefaults) {
    EXPECT_STREQ(SettingsKeys::Currency, "Currency");
    EXPECT_STREQ(SettingsKeys::CarID, "CarID");
    EXPECT_STREQ(SettingsKeys::Setir, "Setir");
    EXPECT_STREQ(SettingsKeys::Traffic, "Traffic");
    EXPECT_STREQ(SettingsKeys::Graphic, "Graphic");
    EXPECT_STREQ(SettingsKeys::Origin, "Origin");
    EXPECT_STREQ(SettingsKeys::OriginID, "OriginID");
    EXPECT_STREQ(SettingsKeys::Destination, "Destination");
    EXPECT_STREQ(SettingsKeys::DestinationID, "DestinationID");
    EXPECT_EQ(SettingsKeys::kStartingCurrency, 4000);
    EXPECT_EQ(SettingsKeys::kCarOwned, 3);
    EXPECT_EQ(SettingsKeys::kDefaultGraphic, 3);
    // The defaults are city words, matched exactly and with case by the city table, where they are
    // cities 1 and 2, so the default trip joins two different cities.
    EXPECT_STREQ(SettingsKeys::kDefaultOrigin, "Satu");
    EXPECT_STREQ(SettingsKeys::kDefaultDestination, "Dua");
}

}  // namespace
}  // namespace trayek
