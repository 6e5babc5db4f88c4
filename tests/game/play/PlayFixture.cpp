// The Play-scene fixture.
#include "tests/game/play/PlayFixture.h"

#include <cstdlib>

#include "content/ContentAssets.h"
#include "content/ContentBuilder.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/RectTransform.h"
#include "game/GameTypes.h"
#include "game/common/Keuangan.h"
#include "game/common/Tags.h"
#include "game/input/GameInput.h"
#include "game/input/Setir.h"
#include "game/trip/GameManager.h"
#include "packages/carmotor/CarMotor.h"
#include "packages/vehicle/RegisterVehicleTypes.h"
#include "packages/waypoints/WaypointMover.h"

namespace trayek::testing {
namespace {

// Builds the driving content once per process and runs headless runtimes on it. Start and
// StartFresh register the types, open a runtime on the shared content and the test's own data
// folder, and load a scene. The engine, Step and the lookup and touch helpers dereference that
// runtime, so one of the two must have succeeded first. Touch, Drag and Lift share this one finger
// id, so together they make a single gesture.
constexpr int kFinger = 3;

void RegisterTypes() {
    eng::RegisterEngineTypes();
    pkg::RegisterVehicleTypes();
    pkg::RegisterCarMotorTypes();
    pkg::RegisterWaypointTypes();
    RegisterGameTypes();
}

}  // namespace

const std::filesystem::path& PlaySceneTest::BuiltContent() {
    // Built once per test process and removed when the process ends.
    static const eng::testing::TempDir folder("play-content");
    // The result is kept even when the build fails: the empty path is then what each later call
    // gets, and Start returns false without building again. The folder must be declared first,
    // because this initialiser reads it.
    static const std::filesystem::path dir = [] {
        if (folder.empty()) return std::filesystem::path();
        RegisterTypes();
        eng::EngineConfig config;
        config.contentDir = folder.string();
        // This engine lives only inside the initialiser, so it is gone before a test's runtime
        // opens the folder.
        eng::Engine builder(config);
        if (!content::BuildDrivingContent(builder, folder.string())) return std::filesystem::path();
        return folder.path();
    }();
    return dir;
}

// The header declares dataDir before data, so the folder exists when its path is copied here.
PlaySceneTest::PlaySceneTest() : dataDir("play-data"), data(dataDir.path()) {
    eng::Log::SetTerminalEnabled(false);
    // The game's statics outlive scenes; each test starts as a fresh run of the game would.
    GameInput::accelAmount = GameInput::steerAmount = GameInput::brakeAmount =
        GameInput::handbrakeAmount = 0.0f;
    Keuangan::currency = Keuangan::startingCurrency;
    GameManager::LampuOn = false;
    Setir::wheelAngle = 0.0f;
}

PlaySceneTest::~PlaySceneTest() {
    // Closed while terminal logging is still off, so lines logged during shutdown stay out of the
    // test output.
    runtime.reset();
    eng::Log::SetTerminalEnabled(true);
}

bool PlaySceneTest::Start(const std::vector<std::pair<std::string, std::string>>& strings) {
    if (BuiltContent().empty() || data.empty()) return false;
    RegisterTypes();
    eng::RuntimeOptions options;
    options.headless = true;
    options.contentDir = BuiltContent().string();
    options.dataDir = data.string();
    options.registerAssets = content::RegisterContentAssets;
    runtime = std::make_unique<eng::Runtime>(options);
    if (!runtime->Start()) return false;
    // A player who has money; without it the first money load would wipe the keys below.
    eng::PlayerPrefs::SetInt("Currency", Keuangan::startingCurrency);
    // Written between the runtime's start and the scene load, so the scene's components find the
    // keys when they first run.
    for (const auto& [key, value] : strings) eng::PlayerPrefs::SetString(key, value);
    if (!engine().GetSystem<eng::SceneManager>()->LoadNow("Play")) return false;
    Step();
    eng::GameObject* controller = engine().FindWithTag(tag::GameController);
    trip = controller ? controller->GetComponent<GameManager>() : nullptr;
    return trip != nullptr;
}

// Unlike Start, this writes no settings, runs no frame and leaves trip null; a test that uses it
// must step the scene and look up its objects itself.
bool PlaySceneTest::StartFresh(const std::string& scene) {
    if (BuiltContent().empty() || data.empty()) return false;
    RegisterTypes();
    eng::RuntimeOptions options;
    options.headless = true;
    options.contentDir = BuiltContent().string();
    options.dataDir = data.string();
    options.registerAssets = content::RegisterContentAssets;
    runtime = std::make_unique<eng::Runtime>(options);
    if (!runtime->Start()) return false;
    return engine().GetSystem<eng::SceneManager>()->LoadNow(scene) != nullptr;
}

eng::Engine& PlaySceneTest::engine() {
    return runtime->engine();
}

void PlaySceneTest::Step(int frames) {
    runtime->RunFrames(frames);
}

eng::GameObject* PlaySceneTest::At(const std::string& path) {
    // For "CanvasHUD/PanelTopMenu" the root is "CanvasHUD" and the rest "PanelTopMenu". Without a
    // slash, find gives npos, the root is the whole path and the rest stays empty.
    const std::string root = path.substr(0, path.find('/'));
    const std::string rest = path.size() > root.size() ? path.substr(root.size() + 1) : "";
    for (const auto& o : engine().objects()) {
        if (o->destroyed() || o->transform().parent() || o->name() != root) continue;
        if (rest.empty()) return o.get();
        // A root of the right name that lacks the rest does not end the search, so another root
        // with the same name still gets its turn.
        if (eng::Transform* t = o->transform().Find(rest)) return &t->gameObject();
    }
    return nullptr;
}

eng::Vec2 PlaySceneTest::ScreenCentre(const std::string& path) {
    eng::GameObject* o = At(path);
    if (!o || !o->GetComponent<eng::RectTransform>()) {
        // Records a failure and returns a point at -1, -1, so the test goes on and reports instead
        // of dereferencing null.
        ADD_FAILURE() << "no UI object " << path;
        return eng::Vec2(-1.0f);
    }
    const auto corners = o->GetComponent<eng::RectTransform>()->GetWorldCorners();
    // Corners 0 and 2 lie diagonally opposite, so their mean is the centre: (100, 50) and (300,
    // 150) give (200, 100).
    return 0.5f * (corners[0] + corners[2]);
}

void PlaySceneTest::Touch(eng::Vec2 at) {
    engine().input().TouchDown(kFinger, at);
    Step();
}

void PlaySceneTest::Drag(eng::Vec2 to) {
    engine().input().TouchMove(kFinger, to);
    Step();
}

void PlaySceneTest::Lift() {
    engine().input().TouchUp(kFinger);
    Step();
}

std::vector<std::string> PlaySceneTest::Errors() {
    std::vector<std::string> out;
    for (const auto& e : log.sink().entries())
        if (e.level == eng::LogLevel::Error) out.push_back(e.text);
    return out;
}

}  // namespace trayek::testing
