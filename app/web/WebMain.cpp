// trayek in a browser: the same game as the desktop window, started once and then stepped one
// frame per call of the browser's main loop (a page must never block). The page's script has
// mounted the persistent folder and preloaded the built content before main runs.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/DesktopControls.h"
#include "app/GameSetup.h"
#include "app/SampleScene.h"
#include "app/StatsOverlay.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/RectTransform.h"
#include "game/GameTypes.h"
#include "game/autopilot/ObjectPath.h"
#include "game/common/SettingsKeys.h"
#include "game/input/ControlBindings.h"

namespace {

// Where the page's script puts things (see web/shell.js).
constexpr const char* kContentDir = "/content";
constexpr const char* kDataDir = "/trayek";

struct WebGame {
    std::unique_ptr<eng::Runtime> runtime;
    int height = 720;
};

WebGame* theGame = nullptr;

eng::GameObject* FindNamedUnder(eng::Transform& t, const std::string& name) {
    for (eng::Transform* c : t.children()) {
        if (c->gameObject().name() == name && c->gameObject().activeInHierarchy())
            return &c->gameObject();
        if (eng::GameObject* o = FindNamedUnder(*c, name)) return o;
    }
    return nullptr;
}

void StepFrame(void* arg) {
    auto* game = static_cast<WebGame*>(arg);
    if (!game->runtime->running()) {
        emscripten_cancel_main_loop();
        game->runtime.reset();  // closes the store, which saves what is left
        EM_ASM({
            if (Module.trayekStopped) Module.trayekStopped();
        });
        return;
    }
    game->runtime->Frame();
}

}  // namespace

// What the page's own tests read back: nothing here changes the game.
extern "C" {

/// Where a UI object's centre is on the canvas, "x y" in pixels from the top left, or "" when
/// there is no such active object. "Root//Name" finds the first active Name under Root.
EMSCRIPTEN_KEEPALIVE const char* trayek_web_locate(const char* path) {
    static std::string answer;
    answer.clear();
    if (!theGame || !theGame->runtime) return answer.c_str();
    const std::string p(path);
    eng::Engine& e = theGame->runtime->engine();
    eng::GameObject* o = nullptr;
    if (const size_t split = p.find("//"); split != std::string::npos) {
        if (eng::GameObject* root = trayek::FindObjectPath(e, p.substr(0, split)))
            o = FindNamedUnder(root->transform(), p.substr(split + 2));
    } else {
        o = trayek::FindObjectPath(e, p);
    }
    auto* rect = o && o->activeInHierarchy() ? o->GetComponent<eng::RectTransform>() : nullptr;
    if (!rect) return answer.c_str();
    const auto corners = rect->GetWorldCorners();
    const eng::Vec2 centre = 0.5f * (corners[0] + corners[2]);
    answer = std::to_string(static_cast<int>(centre.x)) + " " +
             std::to_string(theGame->height - static_cast<int>(centre.y));
    return answer.c_str();
}

/// The loaded scenes' names, one a line.
EMSCRIPTEN_KEEPALIVE const char* trayek_web_scenes() {
    static std::string answer;
    answer.clear();
    if (!theGame || !theGame->runtime) return answer.c_str();
    for (const eng::Scene* scene : theGame->runtime->engine().loadedScenes())
        answer += scene->name() + "\n";
    return answer.c_str();
}

/// The player's coins as the store holds them.
EMSCRIPTEN_KEEPALIVE int trayek_web_money() {
    return eng::PlayerPrefs::GetInt(trayek::SettingsKeys::Currency,
                                    trayek::SettingsKeys::kStartingCurrency);
}
}

int main() {
    eng::RuntimeOptions ro;
    ro.headless = false;
    ro.contentDir = kContentDir;
    ro.dataDir = kDataDir;
    double cssWidth = 1280, cssHeight = 720;
    emscripten_get_element_css_size("#canvas", &cssWidth, &cssHeight);
    ro.width = std::max(320, static_cast<int>(cssWidth));
    ro.height = std::max(200, static_cast<int>(cssHeight));
    ro.registerAssets = [](eng::Engine& e) { trayek::RegisterGameAssets(e); };

    eng::RegisterEngineTypes();
    trayek::RegisterPackageTypes();
    trayek::RegisterGameTypes();
    trayek::RegisterSampleTypes();
    trayek::StatsOverlay::Register();

    auto* game = new WebGame;  // lives as long as the page
    game->height = ro.height;
    theGame = game;
    game->runtime = std::make_unique<eng::Runtime>(ro);
    eng::Runtime& runtime = *game->runtime;
    if (!runtime.Start()) return 1;
    auto* scenes = runtime.engine().GetSystem<eng::SceneManager>();
    scenes->RegisterBuilder(trayek::kSampleSceneName, trayek::BuildSampleScene);
    const std::string scene = trayek::DefaultStartScene(kContentDir);
    if (!scenes->LoadNow(scene)) return 1;
    const std::string bindings =
        (std::filesystem::path(kDataDir) / trayek::ControlBindings::kFileName).string();
    trayek::DesktopControls::Install(runtime.engine(), bindings);
    trayek::StatsOverlay::Install(runtime.engine(), runtime.frameStats());
    eng::Log::Info("started in scene \"" + scene + "\" (browser)");
    EM_ASM({
        if (Module.trayekStarted) Module.trayekStarted();
    });
    // 0 frames per second: the browser's own refresh (requestAnimationFrame) calls each frame.
    emscripten_set_main_loop_arg(StepFrame, game, 0, 0);
    return 0;
}
