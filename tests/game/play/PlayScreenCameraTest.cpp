// The running driving scene draws the world on the screen through one camera, the driving rig's:
// every other camera of "Play", of the bus and of the loaded tile draws into a picture of its own
// (the minimap, the mirrors). A second screen camera would paint over the driving view, and one
// kept switched off shows nothing but black when it is switched on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "tests/game/play/PlayFixture.h"

namespace trayek::testing {
namespace {

class PlayScreenCameraTest : public PlaySceneTest {};

TEST_F(PlayScreenCameraTest, OnlyTheDrivingRigsCameraDrawsOnTheScreen) {
    ASSERT_TRUE(Start()) << ::testing::PrintToString(Errors());
    Step(30);  // the tile and the bus are in
    eng::GameObject* rig = At("MainCamera");
    ASSERT_NE(rig, nullptr);
    std::vector<std::string> onScreen, pictures;
    for (const auto& o : engine().objects()) {
        if (o->destroyed()) continue;
        for (eng::Camera* camera : o->GetComponents<eng::Camera>()) {
            if (camera->targetTexture) {
                pictures.push_back(o->name());
                continue;
            }
            onScreen.push_back(o->name());
            EXPECT_TRUE(camera->enabled()) << o->name() << " is a screen camera switched off";
            EXPECT_EQ(o->transform().parent(), &rig->transform())
                << o->name() << " draws on the screen but is not the driving rig's";
        }
    }
    ASSERT_EQ(onScreen.size(), 1u) << ::testing::PrintToString(onScreen);
    EXPECT_EQ(eng::Camera::main(),
              At("MainCamera/" + onScreen.front())->GetComponent<eng::Camera>());
    EXPECT_GE(pictures.size(), 2u) << "the minimap's two cameras";
}

}  // namespace
}  // namespace trayek::testing
