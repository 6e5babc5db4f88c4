// Heights include the roof; a shop-house is 3.3 m a floor plus its parapet, an office 3.5 m.
#include "content/city/BuildingShapes.h"

#include "content/city/CityAssets.h"

namespace trayek::content {

// Holds the building table in a function-local static, filled on the first call and shared by
// later ones. ShapesOf hands out pointers into it, which stay good because the vector is const.
const std::vector<BuildingShape>& BuildingShapes() {
    using K = BuildingKind;
    // Mesh recipes derive floor counts from these heights: 10.7 less a 0.8 parapet, over 3.3,
    // gives three floors; 18.5 less 1, over 3.5, gives five.
    static const std::vector<BuildingShape> shapes = {
        {asset::Houses[0], K::House, 0, 8.0f, 9.0f, 5.4f},
        {asset::Houses[1], K::House, 1, 10.0f, 8.0f, 5.2f},
        {asset::Houses[2], K::House, 2, 7.0f, 10.0f, 8.4f},
        {asset::Houses[3], K::House, 3, 12.0f, 9.0f, 5.8f},
        {asset::ShopHouses[0], K::ShopHouse, 0, 6.0f, 14.0f, 7.4f},
        {asset::ShopHouses[1], K::ShopHouse, 1, 8.0f, 14.0f, 10.7f},
        {asset::ShopHouses[2], K::ShopHouse, 2, 12.0f, 12.0f, 7.4f},
        {asset::Offices[0], K::Office, 0, 16.0f, 14.0f, 18.5f},
        {asset::Offices[1], K::Office, 1, 12.0f, 12.0f, 29.0f},
        {asset::Mosque, K::Mosque, 0, 26.0f, 26.0f, 22.0f},
        {asset::MarketHall, K::MarketHall, 0, 30.0f, 20.0f, 9.5f},
    };
    return shapes;
}

std::vector<const BuildingShape*> ShapesOf(BuildingKind kind) {
    std::vector<const BuildingShape*> out;
    for (const BuildingShape& s : BuildingShapes())
        if (s.kind == kind) out.push_back(&s);
    return out;
}

}  // namespace trayek::content
