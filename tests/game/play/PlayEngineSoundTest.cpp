// The bus's engine in the built driving scene: its source carries the engine sound, which plays
// the muffled cabin clip from the driver's seat and the open clip from every outside view.
#include <gtest/gtest.h>

#include "content/ContentAssets.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "game/camera/CameraController.h"
#include "game/common/Tags.h"
#include "game/input/EngineSound.h"
#include "packages/vehicle/VehicleSound.h"
#include "tests/game/play/PlayFixture.h"

namespace trayek::testing {
namespace {

// Reaches the engine source from the tagged bus through its VehicleSound, then takes the
// EngineSound that sits on the same object and checks its two clips by asset name. The loop
// afterwards sets the camera controller's mode, runs frames and compares the clip the source then
// holds. The asserts before it matter because the loop dereferences the pointers they check.
TEST_F(PlaySceneTest, TheEngineSoundsMuffledFromTheDriversSeatOnly) {
    ASSERT_TRUE(Start()) << ::testing::PrintToString(Errors());
    eng::GameObject* bus = engine().FindWithTag(tag::Player);
    ASSERT_NE(bus, nullptr);
    auto* vehicleSound = bus->GetComponent<pkg::VehicleSound>();
    ASSERT_TRUE(vehicleSound && vehicleSound->engineSource);
    eng::AudioSource* source = vehicleSound->engineSource;
    auto* engineSound = source->gameObject().GetComponent<EngineSound>();
    ASSERT_NE(engineSound, nullptr);
    ASSERT_TRUE(engineSound->audioClipInt && engineSound->audioClipExt);
    EXPECT_EQ(engineSound->audioClipInt->name(), content::asset::EngineInterior);
    EXPECT_EQ(engineSound->audioClipExt->name(), content::asset::EngineLoop);

    eng::GameObject* camera = engine().FindObject(EngineSound::kCameraName);
    ASSERT_NE(camera, nullptr);
    auto* controller = camera->GetComponent<CameraController>();
    ASSERT_NE(controller, nullptr);
    // Driver comes a second time after Orbit, so the change from the open clip back to the muffled
    // one is checked as well as the way out.
    const struct {
        CameraController::Mode mode;
        bool inside;
    } cases[] = {{CameraController::Driver, true},
                 {CameraController::Follow, false},
                 {CameraController::Orbit, false},
                 {CameraController::Driver, true},
                 {CameraController::Cinematic, false}};
    for (const auto& c : cases) {
        controller->mode = c.mode;
        // The mode is set as a bare field, so the source gets two frames to take up the new clip
        // before it is compared.
        Step(2);
        EXPECT_EQ(source->clip, c.inside ? engineSound->audioClipInt : engineSound->audioClipExt)
            << "mode " << static_cast<int>(c.mode);
    }
}

}  // namespace
}  // namespace trayek::testing
