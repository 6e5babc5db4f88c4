// The driving-content fixture.
#include "tests/game/e2e/DrivingContentFixture.h"

#include <cstdlib>

#include "content/ContentAssets.h"
#include "content/ContentBuilder.h"
#include "engine/core/Engine.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/PlayerPrefs.h"
#include "game/GameTypes.h"
#include "game/common/Cities.h"
#include "game/common/Keuangan.h"
#include "game/common/SceneNames.h"
#include "game/common/SettingsKeys.h"
#include "game/common/Tags.h"
#include "game/input/GameInput.h"
#include "game/trip/GameManager.h"
#include "packages/carmotor/CarMotor.h"
#include "packages/vehicle/RegisterVehicleTypes.h"
#include "packages/vehicle/VehiclePhysics.h"
#include "packages/waypoints/WaypointMover.h"

namespace trayek::testing {
namespace {

// Builds the driving content into a folder and plays it headless for the tests. StartTrip is the
// way in: it builds, starts the runtime, stores the trip's choices, loads "Play" and keeps
// pointers to the trip controller, the bus and its physics. The stepping and tile helpers work on
// that runtime, so StartTrip has to have created it first.
void RegisterDrivingTypes() {
    eng::RegisterEngineTypes();
    pkg::RegisterVehicleTypes();
    pkg::RegisterCarMotorTypes();
    pkg::RegisterWaypointTypes();
    RegisterGameTypes();
}

}  // namespace

bool BuildContentInto(const std::filesystem::path& dir) {
    RegisterDrivingTypes();
    eng::EngineConfig config;
    config.contentDir = dir.string();
    // Local to this call, so the builder's engine is gone before StartTrip creates the runtime
    // that reads the result.
    eng::Engine builder(config);
    return content::BuildDrivingContent(builder, dir.string());
}

DrivingContentTest::DrivingContentTest()
    : tempDir("content"), temp(tempDir.path()), contentDir(temp / "content") {
    // ADD_FAILURE because gtest's ASSERT macros return from the function, which a constructor
    // doesn't allow; the body carries on after it.
    if (tempDir.empty()) ADD_FAILURE() << "no temporary folder";
    eng::Log::SetTerminalEnabled(false);
    // The game's statics outlive scenes; each test starts from a fresh run.
    GameInput::accelAmount = GameInput::steerAmount = GameInput::brakeAmount =
        GameInput::handbrakeAmount = 0.0f;
    Keuangan::currency = Keuangan::startingCurrency;
    GameManager::LampuOn = false;
}

DrivingContentTest::~DrivingContentTest() {
    // Reset by hand so that shutdown happens while terminal logging is still off.
    runtime.reset();
    eng::Log::SetTerminalEnabled(true);
}

eng::Engine& DrivingContentTest::engine() {
    return runtime->engine();
}

bool DrivingContentTest::StartTrip(int origin, int destination, int carID) {
    if (!BuildContentInto(contentDir)) return false;
    eng::RuntimeOptions options;
    options.headless = true;
    options.contentDir = contentDir.string();
    options.dataDir = (temp / "data").string();
    options.registerAssets = content::RegisterContentAssets;
    runtime = std::make_unique<eng::Runtime>(options);
    if (!runtime->Start()) return false;
    // Written after Start, which brings up the settings store, and before "Play" loads, so the
    // scene finds this trip's choices. Each city is stored both as a word and as a number.
    eng::PlayerPrefs::SetString(SettingsKeys::Origin, std::string(Cities::WordOf(origin)));
    eng::PlayerPrefs::SetInt(SettingsKeys::OriginID, origin);
    eng::PlayerPrefs::SetString(SettingsKeys::Destination,
                                std::string(Cities::WordOf(destination)));
    eng::PlayerPrefs::SetInt(SettingsKeys::DestinationID, destination);
    eng::PlayerPrefs::SetString(SettingsKeys::Setir, SettingsKeys::kSetirButtons);
    eng::PlayerPrefs::SetInt(SettingsKeys::CarID, carID);
    if (!engine().GetSystem<eng::SceneManager>()->LoadNow("Play")) return false;
    Step();
    eng::GameObject* controller = engine().FindWithTag(tag::GameController);
    trip = controller ? controller->GetComponent<GameManager>() : nullptr;
    bus = engine().FindWithTag(tag::Player);
    vehicle = bus ? bus->GetComponent<pkg::VehiclePhysics>() : nullptr;
    // Tests use these three pointers without further checks, so one missing object fails the whole
    // start.
    return trip && bus && vehicle;
}

void DrivingContentTest::Step(int frames) {
    runtime->RunFrames(frames);
}

bool DrivingContentTest::StepUntil(const std::function<bool()>& done, float seconds) {
    // Whole frames only: 10 s gives 600, while 0.01 s gives none and leaves just the final check.
    const int frames = static_cast<int>(seconds * 60.0f);
    for (int i = 0; i < frames; ++i) {
        if (done()) return true;
        Step();
    }
    // Catches a condition that became true in the very last frame.
    return done();
}

bool DrivingContentTest::LoadTile(int n) {
    auto* scenes = engine().GetSystem<eng::SceneManager>();
    const std::string name = SceneNames::Terrain(n);
    if (eng::SceneManager::GetSceneByName(name)) return true;
    // Additive keeps "Play" loaded, so `trip`, `bus` and `vehicle` still point to live objects.
    if (!scenes->LoadNow(name, eng::LoadSceneMode::Additive)) return false;
    Step();
    return true;
}

std::vector<std::string> DrivingContentTest::Errors() {
    std::vector<std::string> out;
    for (const auto& e : log.sink().entries())
        if (e.level == eng::LogLevel::Error) out.push_back(e.text);
    return out;
}

}  // namespace trayek::testing
