// The town bus of the built content leaves its trailer lamps empty and has no strobe bar: a trip
// in it works every lamp switch without a fault, the bus's own surfaces change as on any bus, and
// the strobe switch lands on the placeholder.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "game/trip/GameManager.h"
#include "tests/game/e2e/DrivingContentFixture.h"

namespace trayek::testing {
namespace {

constexpr int kTownBus = 2;

class BusWithoutTrailerLampsTest : public DrivingContentTest {};

TEST_F(BusWithoutTrailerLampsTest, EveryLampSwitchWorksTheBusAndLeavesTheMissingLampsAlone) {
    ASSERT_TRUE(StartTrip(1, 2, kTownBus)) << ::testing::PrintToString(Errors());
    EXPECT_EQ(bus->name().rfind("Bus2", 0), 0u) << bus->name();
    Step(2);  // the trip controller copies the bus's parts on its first frame
    ASSERT_NE(trip->LampuBelakang, nullptr);
    EXPECT_EQ(trip->LampuBelakangG, nullptr);
    EXPECT_EQ(trip->LampuRetingKiriG, nullptr);
    EXPECT_EQ(trip->LampuRetingKananG, nullptr);
    ASSERT_NE(trip->StroboLamp, nullptr);
    EXPECT_EQ(trip->StroboLamp->gameObject().name(), "Dummy");

    auto wears = [](eng::Renderer* r, const std::shared_ptr<eng::Material>& m) {
        return r && r->sharedMaterial() == m;
    };
    trip->TombolLampuUtama();
    EXPECT_TRUE(wears(trip->LampuBelakang, trip->LampuMerah));
    EXPECT_TRUE(wears(trip->LampuDepan, trip->LampuPutih));
    trip->TombolLampuRem();
    trip->TombolLampuRemMati();
    trip->TombolLampuMundur();
    EXPECT_TRUE(wears(trip->LampuBelakang, trip->LampuPutih));
    trip->TombolLampuMundurMati();
    EXPECT_TRUE(wears(trip->LampuBelakang, trip->LampuMerah));
    trip->TombolLampuKiri();
    EXPECT_TRUE(wears(trip->LampuRetingKiri, trip->LampuKuning));
    trip->TombolLampuKanan();
    EXPECT_TRUE(wears(trip->LampuRetingKanan, trip->LampuKuning));
    EXPECT_TRUE(wears(trip->LampuRetingKiri, trip->LampuMati));
    trip->TombolLampuHazard();
    EXPECT_TRUE(wears(trip->LampuRetingKiri, trip->LampuKuning));
    trip->TombolLampuHazard();
    trip->TombolLampuStrobo();
    EXPECT_TRUE(wears(trip->StroboLamp, trip->LampuStroboOn));
    trip->TombolLampuStrobo();
    trip->TombolLampuUtama();
    EXPECT_TRUE(wears(trip->LampuBelakang, trip->LampuMati));
    Step(60);  // the blink routines run and end
    EXPECT_TRUE(Errors().empty()) << ::testing::PrintToString(Errors());
}

}  // namespace
}  // namespace trayek::testing
