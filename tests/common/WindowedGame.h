// The window tests' shared start: the game's types, the content the build wrote (read from
// TRAYEK_CONTENT_DIR, never written), a data folder and screenshots in a fresh temporary folder,
// and the runtime in a real window under Xvfb. A test sets what the menu would have stored
// between StartWindow and loading its scene. Header-only: the tests that use it link the game,
// the other test binaries do not.
#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/GameSetup.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/platform/PlatformSystem.h"
#include "engine/render/Image.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneManager.h"
#include "game/GameTypes.h"

namespace trayek::testing {

class WindowedGame : public ::testing::Test {
  protected:
    /// Opens the window titled after `what`; use under ASSERT_NO_FATAL_FAILURE.
    void StartWindow(const std::string& what) {
        ASSERT_NE(std::getenv("DISPLAY"), nullptr)
            << "window tests need a display: run them under xvfb-run";
        const char* built = std::getenv("TRAYEK_CONTENT_DIR");
        ASSERT_TRUE(built && *built && std::filesystem::is_directory(built))
            << "window tests read the built content: run them through ctest, which names it in "
               "TRAYEK_CONTENT_DIR";
        std::string pattern =
            (std::filesystem::temp_directory_path() / ("trayek-" + what + "-window-XXXXXX"))
                .string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        temp = pattern;
        eng::RegisterEngineTypes();
        RegisterPackageTypes();
        RegisterGameTypes();
        eng::RuntimeOptions o;
        o.headless = false;
        o.title = "Trayek " + what + " window test";
        o.vsync = false;
        o.contentDir = built;
        o.dataDir = (temp / "data").string();
        o.registerAssets = RegisterGameAssets;
        runtime = std::make_unique<eng::Runtime>(o);
        ASSERT_TRUE(runtime->Start());
        platform = engine().GetSystem<eng::PlatformSystem>();
        ASSERT_NE(platform, nullptr);
    }
    void TearDown() override {
        runtime.reset();
        std::error_code ec;
        if (!temp.empty() && !std::getenv("TRAYEK_KEEP_SCREENSHOT"))
            std::filesystem::remove_all(temp, ec);
    }

    eng::Engine& engine() { return runtime->engine(); }
    bool LoadPlay() { return engine().GetSystem<eng::SceneManager>()->LoadNow("Play") != nullptr; }
    // Desktop frames take the time they take; this runs until `seconds` of game time have passed.
    // Seconds of simulated physics: on a loaded machine slow frames drop fixed steps past the
    // cap, so game time alone would leave the bus short of the distance it drives.
    void Run(float seconds) {
        const double until = engine().time().fixedTime + seconds;
        while (engine().time().fixedTime < until) runtime->Frame();
    }
    /// A root object by name, or an object under one by its path ("CanvasHUD/PanelKontrol").
    eng::GameObject* At(const std::string& path) {
        const std::string root = path.substr(0, path.find('/'));
        for (const auto& o : engine().objects()) {
            if (o->destroyed() || o->transform().parent() || o->name() != root) continue;
            if (root == path) return o.get();
            if (eng::Transform* t = o->transform().Find(path.substr(root.size() + 1)))
                return &t->gameObject();
        }
        return nullptr;
    }
    /// The next frame as drawn, also kept as `name`.png in the temporary folder.
    eng::Image Shot(const std::string& name) {
        runtime->Frame();
        const std::string path = (temp / (name + ".png")).string();
        eng::Image img;
        EXPECT_TRUE(runtime->Screenshot(path));
        EXPECT_TRUE(eng::LoadPng(path, img));
        return img;
    }

    eng::ScopedLogCapture log;
    std::filesystem::path temp;
    std::unique_ptr<eng::Runtime> runtime;
    eng::PlatformSystem* platform = nullptr;
};

}  // namespace trayek::testing
