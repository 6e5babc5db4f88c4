// The door and wiper assemblies: door pivots by name with the placeholder for absent doors, the
// hand-set double-door leaves untouched, wiper parts by name and the wiper sound off at creation.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/render/Renderer.h"
#include "game/frontend/VehicleDoors.h"
#include "game/frontend/VehicleWiper.h"
#include "tests/game/frontend/AssemblyFixture.h"

namespace trayek::testing {
namespace {

using VehicleDoorsTest = AssemblyTest;

// The field names and the part names do not match one to one: PintuAtas takes "Pintu_Mesin" and
// PintuBawah takes "Pintu_Bagasi". The doors sit under Body, so the search has to go deeper than
// the root's direct children.
TEST_F(VehicleDoorsTest, GenerateBindsTheFourLookedUpDoorsAndLeavesTheDoubleDoorToTheAuthor) {
    BeginModel();
    eng::GameObject* body = Part("Body");
    eng::Transform* kiri = &Part("Pintu_Kiri", body)->transform();
    eng::Transform* kanan = &Part("Pintu_Kanan", body)->transform();
    eng::Transform* mesin = &Part("Pintu_Mesin", body)->transform();
    eng::Transform* bagasi = &Part("Pintu_Bagasi", body)->transform();
    eng::Transform* leaf1 = &Part("Daun1", body)->transform();
    eng::Transform* leaf2 = &Part("Daun2", body)->transform();
    // The placeholder is present although no door is missing, which shows that a found door wins
    // over it.
    Surface("Dummy");
    auto* doors = root->AddComponent<VehicleDoors>();
    // The double-door leaves are set by hand and have names Generate does not look for, so they
    // must come through both runs unchanged.
    doors->PintuDouble1 = leaf1;
    doors->PintuDouble2 = leaf2;

    doors->Generate();
    EXPECT_EQ(doors->PintuKiri, kiri);
    EXPECT_EQ(doors->PintuKanan, kanan);
    EXPECT_EQ(doors->PintuAtas, mesin);
    EXPECT_EQ(doors->PintuBawah, bagasi);
    EXPECT_EQ(doors->PintuDouble1, leaf1);
    EXPECT_EQ(doors->PintuDouble2, leaf2);

    doors->Generate();  // again: the same pivots
    EXPECT_EQ((std::vector<eng::Transform*>{doors->PintuKiri, doors->PintuKanan, doors->PintuAtas,
                                            doors->PintuBawah}),
              (std::vector<eng::Transform*>{kiri, kanan, mesin, bagasi}));
    EXPECT_EQ(world.ErrorCount(), 0);
}

// Three kinds of absence end alike: a door that was never made, one whose field already pointed
// elsewhere, and one that exists but is inactive.
TEST_F(VehicleDoorsTest, EveryAbsentDoorIsBoundToThePlaceholder) {
    BeginModel();
    eng::Transform* kiri = &Part("Pintu_Kiri")->transform();
    eng::Transform* dummy = &Surface("Dummy")->transform();
    eng::Transform* bagasi = &Part("Pintu_Bagasi")->transform();
    bagasi->gameObject().SetActive(false);  // switched off counts as absent
    auto* doors = root->AddComponent<VehicleDoors>();
    doors->PintuKanan = kiri;  // overwritten: the placeholder stands for a missing door

    doors->Generate();
    EXPECT_EQ(doors->PintuKiri, kiri);
    EXPECT_EQ(doors->PintuKanan, dummy);
    EXPECT_EQ(doors->PintuAtas, dummy);
    EXPECT_EQ(doors->PintuBawah, dummy);
    EXPECT_EQ(world.ErrorCount(), 0);
}

TEST_F(VehicleDoorsTest, WithoutThePlaceholderAbsentDoorsKeepTheirFieldsAndOneErrorSaysSo) {
    BeginModel();
    eng::Transform* kiri = &Part("Pintu_Kiri")->transform();
    auto* doors = root->AddComponent<VehicleDoors>();
    // A value already in the field, to show that a failed lookup leaves it alone; PintuKanan was
    // never set and stays null.
    doors->PintuAtas = kiri;
    doors->Generate();
    EXPECT_EQ(doors->PintuKiri, kiri);
    EXPECT_EQ(doors->PintuKanan, nullptr);
    EXPECT_EQ(doors->PintuAtas, kiri);
    // Three doors are absent here, but the missing placeholder is reported once and not once for
    // each door.
    EXPECT_EQ(world.ErrorCount(), 1);
}

using VehicleWiperTest = AssemblyTest;

TEST_F(VehicleWiperTest, GenerateFindsTheArmsAndTheSoundAndKeepsFieldsOfMissingParts) {
    BeginModel();
    eng::GameObject* kiri = Part("wiper-kiri");
    eng::GameObject* suara = Part("wiper_Suara");
    // Its name is not one Generate looks for, so it can only remain in WiperKanan by being left
    // there.
    eng::GameObject* handSet = Part("LenganKanan");
    auto* wiper = root->AddComponent<VehicleWiper>();
    wiper->WiperKanan = handSet;  // "wiper-kanan" is missing from this model

    wiper->Generate();
    EXPECT_EQ(wiper->WiperKiri, kiri);
    EXPECT_EQ(wiper->WiperKanan, handSet);
    EXPECT_EQ(wiper->SuaraWiper, suara);
    // A missing wiper part is no error, unlike a missing door without its placeholder.
    EXPECT_EQ(world.ErrorCount(), 0);
}

// Generate only binds the sound object; it is switched off as the bus wakes. The arms are checked
// as well, because they are bound by the same call and must stay visible.
TEST_F(VehicleWiperTest, TheWiperSoundIsSwitchedOffWhenTheBusIsMadeAndTheArmsStay) {
    BeginModel();
    Part("wiper-kiri");
    Part("wiper-kanan");
    Part("wiper_Suara");
    auto* wiper = root->AddComponent<VehicleWiper>();
    wiper->Generate();
    EndModel();
    EXPECT_FALSE(wiper->SuaraWiper->activeSelf());
    EXPECT_TRUE(wiper->WiperKiri->activeSelf());
    EXPECT_TRUE(wiper->WiperKanan->activeSelf());
}

TEST_F(VehicleWiperTest, ABusWithoutAWiperSoundWakesQuietly) {
    BeginModel();
    // Generate is not called, so all three fields are null, and the component has to cope with
    // that on waking and in the frames that follow.
    root->AddComponent<VehicleWiper>();
    EndModel();
    world.StepFrames(2);
    EXPECT_EQ(world.ErrorCount(), 0);
}

}  // namespace
}  // namespace trayek::testing
