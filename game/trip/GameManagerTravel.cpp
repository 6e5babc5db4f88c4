// The trip controller's ways out of a tile and out of the trip: the map change at a tile edge,
// the finish with its fare (tripled after a rewarded advert), the back-to-menu buttons, the paid
// and the advert teleports and the social pages, with the analytics events these buttons log.
#include <fmt/format.h>

#include <filesystem>

#include "engine/appservices/AppServices.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/UiImage.h"
#include "game/camera/CameraController.h"
#include "game/common/Keuangan.h"
#include "game/common/SceneLoading.h"
#include "game/common/SceneNames.h"
#include "game/common/SettingsKeys.h"
#include "game/common/SndPlayer.h"
#include "game/input/GameInput.h"
#include "game/trip/GameManager.h"
#include "services/analytics/Analytics.h"

namespace trayek {
namespace {

constexpr float kMapFadeSpeed = 0.5f;
constexpr float kDialogDelay = 1.0f;
constexpr float kMenuFadeSpeed = 1.0f;
constexpr float kMenuDelay = 1.0f;
constexpr int kTeleportPrice = 200;
constexpr int kFinishBonus = 3;

void LogButton(const char* event, const char* parameter) {
    svc::Analytics::LogEvent(event, parameter, "auto");
}

void ZeroInputs() {
    GameInput::accelAmount = 0.0f;
    GameInput::steerAmount = 0.0f;
    GameInput::brakeAmount = 0.0f;
    GameInput::handbrakeAmount = 0.0f;
}

// A tile already loaded counts without a look at the disk. With the error code passed in, a failed
// file check comes back as false instead of throwing.
bool TileCanLoad(const std::string& name) {
    eng::SceneManager* scenes = eng::SceneManager::Instance();
    if (!scenes) return false;
    std::error_code ec;
    return scenes->IsSceneLoaded(name) ||
           std::filesystem::is_regular_file(scenes->ScenePath(name), ec);
}

void OpenPage(const std::string& url, const char* what) {
    eng::Engine* e = eng::Engine::CurrentOrNull();
    eng::AppServices* app = e ? e->GetSystem<eng::AppServices>() : nullptr;
    if (url.empty() || !app) {
        eng::Log::Warning(fmt::format("GameManager: no {} page is set; nothing is opened", what));
        return;
    }
    app->OpenUrl(url);
}

}  // namespace

// ------------------------------------------------------------------ the tile's data object

void GameManager::TakeTileData(const std::string& dataName) {
    Esquina = eng::GameObject::Find(dataName);
    // Cleared before the children are read, so that a tile with missing or incomplete data leaves
    // null references, which the teleports and the arrival code check for, and not references to
    // the previous tile's objects.
    Crane = Teleport1 = Teleport2 = Teleport3 = Teleport4 = CinematicParent = nullptr;
    constexpr int kTileDataChildren = 6;
    eng::GameObject* data = Esquina.get();
    if (!data) {
        eng::Log::Error("GameManager: the tile has no data object \"" + dataName + "\"");
    } else if (data->transform().childCount() < kTileDataChildren) {
        eng::Log::Error(fmt::format(
            "GameManager: \"{}\" has {} children, not the {} of teleport, arrivals and viewpoints",
            dataName, data->transform().childCount(), kTileDataChildren));
    } else {
        // The children are taken by position, not by name: 0 is the teleport target, 1 to 4 are
        // the arrival points and 5 is the parent of the viewpoints. Reordering them in a tile
        // would send the bus to the wrong place.
        eng::Transform& t = data->transform();
        Crane = &t.GetChild(0)->gameObject();
        Teleport1 = &t.GetChild(1)->gameObject();
        Teleport2 = &t.GetChild(2)->gameObject();
        Teleport3 = &t.GetChild(3)->gameObject();
        Teleport4 = &t.GetChild(4)->gameObject();
        CinematicParent = &t.GetChild(5)->gameObject();
    }
}

// Moves the physics body where there is one and the bare transform otherwise. With still set, the
// body also loses its linear and angular velocity, as after a teleport; the map change passes
// false and leaves both velocities untouched.
void GameManager::PlaceBus(const eng::Vec3& position, const eng::Quat& rotation, bool still) {
    if (!player) return;
    if (auto* body = player->GetComponent<eng::Rigidbody>()) {
        body->SetPosition(position);
        body->SetRotation(rotation);
        if (still) {
            body->SetVelocity(eng::Vec3(0.0f));
            body->SetAngularVelocity(eng::Vec3(0.0f));
        }
    } else {
        player->transform().SetPositionAndRotation(position, rotation);
    }
}

// ------------------------------------------------------------------ map change

eng::Routine GameManager::LoadNewMap() {
    // Started but not awaited, so the fade runs alongside the delay. This routine only brings up
    // the panel; the tile is loaded once TombolNextMap is called.
    StartRoutine(ScreenFadeIn(kMapFadeSpeed));
    co_await eng::WaitSeconds(kDialogDelay);
    SetActive(PanelLoadingMap, true);
}

void GameManager::TombolNextMap() {
    StartRoutine(LoadSceneSpawn(currentScene, nextScene, sensorID));
    SetActive(PanelLoadingMap, false);
    SndPlayer::playClick();
}

// The names are taken by value because the routine is suspended during the load and must not
// depend on the caller's strings. The new tile is loaded beside the old one, its data object is
// read, the bus is placed, and only then is the old tile unloaded. A refused change skips all that
// but shares the clean-up at the end, so the loading canvas and the fade are undone either way.
eng::Routine GameManager::LoadSceneSpawn(std::string fromScene, std::string toScene, int id) {
    SceneLoading::HideBannerAds();
    SceneLoading::ShowInterstitial();
    SetActive(CanvasLoading, true);
    eng::SceneManager* scenes = eng::SceneManager::Instance();
    if (!scenes || toScene.empty() || !TileCanLoad(toScene)) {
        // A sensor leading off the world (or to a tile not built) changes nothing.
        eng::Log::Error("GameManager: there is no terrain tile \"" + toScene +
                        "\"; the bus stays where it is");
    } else {
        if (!scenes->IsSceneLoaded(toScene)) {
            async = scenes->LoadAsync(toScene, eng::LoadSceneMode::Additive);
            // Waits one frame at a time, so that the bar can follow the progress.
            while (!async->isDone()) {
                if (loadingBar) loadingBar->SetFillAmount(async->progress());
                co_await eng::NextFrame();
            }
        }
        // Has to come after the load and before the switch below, which reads the Teleport fields
        // filled here. For a tile named "T" the object looked for is "T Data".
        TakeTileData(toScene + " Data");
        if (cameraControl) cameraControl->mode = CameraController::Follow;

        // Arrival point and world-z shift by sensor, for traffic on the right; the left mirrors.
        struct Arrival {
            eng::GameObject* point;
            float shiftKanan;
        };
        Arrival arrival{nullptr, 0.0f};
        // The sensors pair crosswise: 1 arrives at Teleport2 and 2 at Teleport1, 3 at Teleport4
        // and 4 at Teleport3. Sensor 2, for example, puts the bus at z - 3 from Teleport1 with
        // LajurKanan traffic and at z + 3 otherwise.
        switch (id) {
            case 1:
                arrival = {Teleport2.get(), 2.0f};
                break;
            case 2:
                arrival = {Teleport1.get(), -3.0f};
                break;
            case 3:
                arrival = {Teleport4.get(), 3.0f};
                break;
            case 4:
                arrival = {Teleport3.get(), -3.0f};
                break;
            default:
                break;
        }
        // An id outside 1 to 4 or a tile without its data leaves the point null, and the bus is
        // not moved.
        if (arrival.point) {
            float shift =
                lajurTraffic == LajurTraffic::LajurKanan ? arrival.shiftKanan : -arrival.shiftKanan;
            eng::Vec3 at = arrival.point->transform().position() + eng::Vec3(0.0f, 0.0f, shift);
            PlaceBus(at, arrival.point->transform().rotation(), false);
        }
        // The name check keeps a change from a tile to itself from unloading the tile the bus has
        // just been placed on.
        if (fromScene != toScene && scenes->IsSceneLoaded(fromScene))
            (void)scenes->UnloadAsync(fromScene);
    }
    if (loadingBar) loadingBar->SetFillAmount(0.0f);
    SetActive(CanvasLoading, false);
    StartRoutine(ScreenFadeOut(kMapFadeSpeed));
    SceneLoading::ShowBannerAds();
    // Drops pedal and steering values left from before the change, so that they do not act on the
    // bus after it arrives.
    ZeroInputs();
}

// ------------------------------------------------------------------ back to the menu

bool GameManager::BeginLeaving() {
    // The shared gate of the ways back to the menu: the first successful call sets leaving_, and
    // later ones get false, so two presses do not start two loads. It also refuses while
    // SceneLoading reports a load in progress.
    if (leaving_ || SceneLoading::IsLoading()) return false;
    leaving_ = true;
    return true;
}

eng::Routine GameManager::KeSceneAwal() {
    StartRoutine(ScreenFadeIn(kMenuFadeSpeed));
    // Gives the fade started above a second to run before the menu scene replaces the trip.
    co_await eng::WaitSeconds(kMenuDelay);
    eng::SceneManager::LoadScene(SceneNames::Menu, eng::LoadSceneMode::Single);
}

void GameManager::TombolHome() {
    if (BeginLeaving()) StartRoutine(KeSceneAwal());
}

void GameManager::KembaliKemenu() {
    if (!BeginLeaving()) return;
    StartRoutine(KeSceneAwal());
    LogButton("kembali_kemenu", "menu");
}

// ------------------------------------------------------------------ the finish

void GameManager::PayFinish(int amount) {
    // Once per trip: a second press, or a reward arriving after the fare was paid, pays nothing.
    finishPaid = true;
    Keuangan::AddCurrency(amount);
}

void GameManager::TombolFinishNo() {
    if (!finishPaid) {
        // Already on the way out (the menu button was pressed first): paid, but not loaded twice.
        if (BeginLeaving()) SceneLoading::LoadMenu();
        PayFinish(TotalGaji);
    }
    SndPlayer::playClick();
    LogButton("tombol_finish_no", "finish_no");
}

void GameManager::TombolFinishYes() {
    // Nothing is paid here: the press only marks the finish as waiting, and RewardStep pays it
    // when the advert grants its reward.
    if (!finishPaid) {
        rewardedFinish = true;
        ShowRewardedAd();
    }
    SndPlayer::playClick();
    LogButton("tombol_finish_yes", "finish_yes");
}

// ------------------------------------------------------------------ teleports

void GameManager::TeleportPlayer() {
    eng::GameObject* target = Crane.get();
    if (!target) {
        eng::Log::Warning("GameManager: the loaded tile has no teleport target; the bus stays");
        return;
    }
    PlaceBus(target->transform().position(), target->transform().rotation(), true);
}

void GameManager::teleportPlayerPay() {
    if (!Crane) {
        // No tile (or one without its data object): nothing to teleport to, so nothing is taken.
        eng::Log::Warning("GameManager: the loaded tile has no teleport target; no teleport");
    } else if (eng::PlayerPrefs::GetInt(SettingsKeys::Currency) >= kTeleportPrice) {
        Keuangan::LoadCurrency();
        Keuangan::DeductCurrency(kTeleportPrice);
        TeleportPlayer();
    } else {
        // Reached with a balance below the price: 199 opens the shop, while exactly 200 pays for
        // the teleport.
        SetActive(Shop, true);
    }
    SndPlayer::playClick();
    LogButton("tombol_teleport_pay", "teleport_pay");
}

void GameManager::TombolTutupShop() {
    SetActive(Shop, false);
    SndPlayer::playClick();
}

void GameManager::TombolTeleport() {
    rewardedTeleport = true;
    ShowRewardedAd();
    SndPlayer::playClick();
    LogButton("tombol_teleport", "teleport");
}

// ------------------------------------------------------------------ the rewarded advert

void GameManager::LoadRewardedAd() {
    _rewardedAd.Load();
}

void GameManager::ShowRewardedAd() {
    // Not ready: the placement logs it and the pending flags stay for the next press.
    eng::Ref<GameManager> self(this);
    // The callback holds a reference and asks it again when the reward arrives, since the
    // controller may be gone by then.
    _rewardedAd.Show([self](const svc::Reward&) {
        if (GameManager* me = self.get()) me->RewardStep();
    });
}

void GameManager::DestroyRewardedAd() {
    _rewardedAd.Destroy();
}

// Serves the requests that are pending and clears their flags, so that a later reward does not
// repeat them.
void GameManager::RewardStep() {
    if (rewardedTeleport) {
        TeleportPlayer();
        rewardedTeleport = false;
    }
    if (rewardedFinish) {
        rewardedFinish = false;
        // TombolFinishNo may have paid the plain fare while this request was still pending; the
        // reward then adds nothing.
        if (!finishPaid) {
            // A fare of 500 becomes 1500, and the tripled sum is kept in TotalGaji as well as paid
            // out.
            TotalGaji *= kFinishBonus;
            PayFinish(TotalGaji);
            if (BeginLeaving())
                eng::SceneManager::LoadScene(SceneNames::Menu, eng::LoadSceneMode::Single);
            SceneLoading::HideBannerAds();
        }
    }
}

// ------------------------------------------------------------------ social pages

void GameManager::TombolInstagram() {
    // The event is logged even when OpenPage has no address to open, so it counts presses and not
    // page visits.
    OpenPage(instagramUrl, "photo-sharing");
    LogButton("tombol_instagram", "instagram");
}

void GameManager::TombolYoutube() {
    OpenPage(youtubeUrl, "video-channel");
    LogButton("tombol_youtube", "youtube");
}

}  // namespace trayek
