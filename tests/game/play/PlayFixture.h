// The scene "Play" as the game runs it: the content builder writes it once into a temporary
// folder, and each test starts a headless runtime (every system on its null backend, real
// physics, a real settings store in its own folder) that reads the file and plays it.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/math/Math.h"
#include "tests/common/TempDir.h"

namespace eng {
class Engine;
class GameObject;
class Runtime;
}  // namespace eng

namespace trayek {
class GameManager;
}

namespace trayek::testing {

/// The path of the HUD's controls panel.
inline const std::string kControls = "CanvasHUD/PanelSembunyi/PanelKontrol";

class PlaySceneTest : public ::testing::Test {
  protected:
    /// The built content of the whole suite (written on first use), or empty if it failed.
    static const std::filesystem::path& BuiltContent();

    PlaySceneTest();
    ~PlaySceneTest() override;

    /// Runs the runtime on the built content and loads "Play"; `settings` run on the store first,
    /// as the menu would have written it. False when something did not come up.
    bool Start(const std::vector<std::pair<std::string, std::string>>& strings = {});
    /// Runs the runtime on the built content with a fresh store and loads `scene` as the game
    /// would start in it. False when it did not load.
    bool StartFresh(const std::string& scene);
    eng::Engine& engine();
    void Step(int frames = 1);

    /// The object at a path of names from a root ("CanvasHUD/PanelTopMenu"), active or not.
    eng::GameObject* At(const std::string& path);
    /// The centre of a UI object in screen pixels.
    eng::Vec2 ScreenCentre(const std::string& path);
    /// A finger down on, moved to, and lifted from the screen, each followed by a frame.
    void Touch(eng::Vec2 at);
    void Drag(eng::Vec2 to);
    void Lift();

    /// Error lines logged since the test began.
    std::vector<std::string> Errors();

    eng::testing::TempDir dataDir;  // removed after the runtime has closed its store
    std::filesystem::path data;
    eng::ScopedLogCapture log;
    std::unique_ptr<eng::Runtime> runtime;
    GameManager* trip = nullptr;
};

}  // namespace trayek::testing
