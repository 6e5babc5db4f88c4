// A driving scene built in code on the headless world, with real physics, a recording audio
// backend and a real settings store on a temporary file: spawn points, the HUD, the control and
// traffic groups, the templates, a bus with every assembly, and the trip controller.
#pragma once
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/store/SettingsStore.h"
#include "tests/common/HeadlessWorld.h"

namespace eng {
class Animator;
class AudioClip;
class AudioSource;
class CanvasGroup;
class Material;
class Renderer;
class Template;
class Text;
class UiImage;
}  // namespace eng
namespace pkg {
class VehicleSound;
}  // namespace pkg

namespace trayek {
class GameManager;
class KapalManager;
class PenumpangManager;
class PickupManager;
class SndPlayer;
class SpawnManager;
class VehicleDoors;
class VehicleLamp;
class VehicleWiper;
}  // namespace trayek

namespace trayek::testing {

/// What a bus built by MakeBus carries besides its body and sound.
struct BusOptions {
    bool lamp = true;
    bool doors = true;
    bool wiper = true;
    bool sensors = true;  // passenger, pick-up, ferry and spawn components
    bool brakeSource = true;
};

/// The parts of a bus built by MakeBus (null where the options left them out).
struct BusParts {
    eng::GameObject* root = nullptr;
    pkg::VehicleSound* sound = nullptr;
    eng::AudioSource* brakeSource = nullptr;
    VehicleLamp* lamp = nullptr;
    VehicleDoors* doors = nullptr;
    VehicleWiper* wiper = nullptr;
    eng::Animator* wiperKiri = nullptr;
    eng::Animator* wiperKanan = nullptr;
    PenumpangManager* stops = nullptr;
    PickupManager* pickup = nullptr;
    KapalManager* ferry = nullptr;
    SpawnManager* spawn = nullptr;
};

class TripTest : public ::testing::Test {
  protected:
    TripTest();
    ~TripTest() override;

    // ---- building ----
    /// Everything of the driving scene except the bus and the trip controller.
    void BuildScene();
    /// A bus tagged "Player" standing at `position`.
    BusParts MakeBus(const BusOptions& options = {}, eng::Vec3 position = eng::Vec3(0.0f));
    /// The trip controller on an object tagged "GameController", its fields pointing at the
    /// scene's parts; `configure` runs before it wakes, as a scene file's fields would.
    GameManager* MakeTrip(const std::function<void(GameManager&)>& configure = {});
    /// The usual start: scene, a bus at the origin (unless `busOptions` is null), the trip
    /// controller, then one frame so that the first-frame step has run.
    GameManager* StartTrip(const std::function<void(GameManager&)>& configure = {},
                           const BusOptions* busOptions = nullptr, bool sceneBus = true);

    // ---- reading ----
    /// How often a clip has been played since the test began.
    int Plays(const std::string& clip) const;
    float LastVolume(const std::string& clip) const;
    eng::NullAudioBackend& audioLog() const { return *audio->nullBackend(); }
    /// A template of a plain object (optionally tagged) named `name`.
    std::shared_ptr<eng::Template> MakeTemplate(const std::string& name,
                                                const std::string& tag = {},
                                                bool finishTrigger = false);
    /// Reopens the store file, as the next run of the game would.
    void ReopenStore();

    eng::testing::HeadlessWorld world;
    std::unique_ptr<eng::SettingsStore> store;
    std::string storePath;
    eng::PhysicsSystem* physics = nullptr;
    eng::AudioSystem* audio = nullptr;

    // ---- the scene's parts ----
    std::array<eng::GameObject*, 8> spawns{};
    eng::GameObject* sceneSpawnpoint = nullptr;  // the scene-set origin (tile 2)
    eng::GameObject* sceneFinishPoint = nullptr;
    eng::GameObject *kontrolSetir = nullptr, *kontrolTombol = nullptr;
    eng::GameObject *trafficLow = nullptr, *trafficMedium = nullptr, *trafficHigh = nullptr;
    eng::GameObject *panelTopMenu = nullptr, *panelKontrol = nullptr, *panelFinish = nullptr;
    eng::GameObject *panelLoadingMap = nullptr, *canvasLoading = nullptr;
    eng::GameObject *buttonBukaPintu = nullptr, *buttonKapal = nullptr, *buttonPickup = nullptr;
    eng::UiImage *loadingBar = nullptr, *screenFade = nullptr;
    eng::UiImage *indKiri = nullptr, *indKanan = nullptr, *indLampu = nullptr,
                 *indLampuJauh = nullptr;
    eng::CanvasGroup* panelSembunyi = nullptr;
    eng::Text *originText = nullptr, *destinationText = nullptr, *gajiText = nullptr,
              *uangText = nullptr;
    SndPlayer* snd = nullptr;
    std::shared_ptr<eng::Template> finishTemplate, stopKiri, stopKanan;
    std::vector<std::shared_ptr<eng::Template>> busTemplates;
    std::shared_ptr<eng::Material> mati, kuning, putih, merah, stroboOff, stroboOn;
    BusParts bus;
    GameManager* gm = nullptr;

    static inline const eng::Color kIdle{0.3f, 0.3f, 0.3f, 1.0f};
    static inline const eng::Color kFadeTint{0.1f, 0.2f, 0.3f, 1.0f};
};

/// World x of spawn point n (1..8): the middle of terrain tile n.
float SpawnX(int city);

}  // namespace trayek::testing
