// The trip controller's creation, first-frame and per-frame steps, the steering and traffic
// choice, the hide-controls button, the screen fades and the loading of the first terrain tile.
#include "game/trip/GameManager.h"

#include <fmt/format.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/QualitySettings.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/common/Cities.h"
#include "game/common/Keuangan.h"
#include "game/common/NumberFormat.h"
#include "game/common/SceneNames.h"
#include "game/common/ScreenFade.h"
#include "game/common/SettingsKeys.h"
#include "game/common/SndPlayer.h"
#include "game/common/Tags.h"
#include "game/frontend/VehicleDoors.h"
#include "game/frontend/VehicleLamp.h"
#include "game/frontend/VehicleWiper.h"
#include "game/input/GameInput.h"
#include "game/route/KapalManager.h"
#include "game/route/PenumpangManager.h"
#include "game/route/PickupManager.h"
#include "game/route/SpawnManager.h"
#include "packages/vehicle/VehicleSound.h"
#include "packages/waypoints/WaypointMover.h"

namespace trayek {
namespace {

using eng::PlayerPrefs;

// Fare for each step between the two stored city numbers: a trip from city 2 to city 7 pays 5 *
// 500 = 2500.
constexpr int kFarePerCity = 500;
constexpr int kTargetFrameRate = 60;
// Alpha per second, so uncovering the view from 1 down to 0 takes two seconds.
constexpr float kUncoverSpeed = 0.5f;

// The defaults are the world origin and no rotation (the quaternion's w comes first), which is
// what a missing scene point stands for.
struct Pose {
    eng::Vec3 position{0.0f};
    eng::Quat rotation{1, 0, 0, 0};
};

// Accepts null, so callers can still place the bus or a stop when no Spawnpoint is set; it then
// lands at the world origin.
Pose PoseOf(const eng::GameObject* object) {
    if (!object) return {};
    return {object->transform().position(), object->transform().rotation()};
}

// A tile scene can be loaded when it is a file of the content folder (the scene manager offers no
// query for scenes made by code, so those must already be loaded).
bool TileSceneExists(const eng::SceneManager& scenes, const std::string& name) {
    // With an error code the file query reports a failure as false instead of throwing, so an
    // unreadable path counts as a tile that does not exist.
    std::error_code ec;
    return std::filesystem::is_regular_file(scenes.ScenePath(name), ec);
}

}  // namespace

bool GameManager::LampuOn = false;

// ------------------------------------------------------------------ creation step

void GameManager::Awake() {
    eng::QualitySettings::SetQualityLevel(PlayerPrefs::HasKey(SettingsKeys::Graphic)
                                              ? PlayerPrefs::GetInt(SettingsKeys::Graphic)
                                              : SettingsKeys::kDefaultGraphic);

    // The defaults are written to the store, not just used here, so the lookups below and later
    // readers of these keys find a value.
    if (!PlayerPrefs::HasKey(SettingsKeys::Origin))
        PlayerPrefs::SetString(SettingsKeys::Origin, SettingsKeys::kDefaultOrigin);
    if (!PlayerPrefs::HasKey(SettingsKeys::Destination))
        PlayerPrefs::SetString(SettingsKeys::Destination, SettingsKeys::kDefaultDestination);

    // An origin or destination that is not a city word leaves the scene's points and texts.
    if (int city = Cities::NumberOf(PlayerPrefs::GetString(SettingsKeys::Origin))) {
        // Only the text and the spawn point depend on the city. Spawnpoint has to be settled here
        // because the terrain tile, the origin's passenger stop and the bus are all placed from it
        // further down.
        if (Origin) Origin->text = PlayerPrefs::GetString(Cities::DisplayNameKey(city));
        if (eng::GameObject* spawn = SpawnOf(city))
            Spawnpoint = spawn;
        else
            eng::Log::Error(
                fmt::format("GameManager: Spawn{} is not set; the bus starts at Spawnpoint", city));
    }

    if (Spawnpoint) {
        const double x = static_cast<double>(Spawnpoint->transform().position().x);
        const double tile = SceneNames::TileOf(x);
        // An authored x that is not a number or lies absurdly far out names no tile, and turning
        // it into a whole number would be undefined.
        if (std::isfinite(tile) && std::fabs(tile) <= 1e9) {
            // Set before the routine starts, because LoadSceneAwal reads posisiX again after the
            // load to build the name of the tile's data object.
            posisiX = tile;
            StartRoutine(LoadSceneAwal(SceneNames::Terrain(static_cast<long long>(posisiX))));
        } else {
            eng::Log::Error(fmt::format(
                "GameManager: the spawn point's x ({}) lies outside the world; no terrain tile is "
                "loaded",
                x));
            // LoadSceneAwal normally clears the bar and the overlay. It is not started on this
            // branch, so both are cleared here.
            if (loadingBar) loadingBar->SetFillAmount(0.0f);
            SetActive(CanvasLoading, false);  // nothing will load behind it
        }
    } else {
        eng::Log::Error(
            "GameManager: no Spawnpoint is set; no terrain tile is loaded and the trip starts at "
            "the world origin");
    }

    if (int city = Cities::NumberOf(PlayerPrefs::GetString(SettingsKeys::Destination))) {
        if (Destination) Destination->text = PlayerPrefs::GetString(Cities::DisplayNameKey(city));
        if (eng::GameObject* spawn = SpawnOf(city))
            finishPoint = spawn;
        else
            eng::Log::Error(fmt::format(
                "GameManager: Spawn{} is not set; the finish stays at finishPoint", city));
    }

    if (!finishObject)
        eng::Log::Error("GameManager: finishObject is not set; the trip has no finish marker");
    else if (!finishPoint)
        eng::Log::Error("GameManager: finishPoint is not set; the trip has no finish marker");
    else {
        // finishPoint may have been replaced by the destination city's spawn point just above, so
        // the marker must be created after that step.
        Pose at = PoseOf(finishPoint);
        eng::Instantiate(*finishObject, at.position, at.rotation);
    }

    // The traffic side picks which passenger stop is built at the origin: PenumpangKanan for
    // LajurKanan, PenumpangKiri for any other value. Without a Spawnpoint the stop is placed at
    // the world origin.
    const auto& stop = lajurTraffic == LajurTraffic::LajurKanan ? PenumpangKanan : PenumpangKiri;
    if (stop) {
        Pose at = PoseOf(Spawnpoint);
        eng::Instantiate(*stop, at.position, at.rotation);
    } else {
        eng::Log::Error(fmt::format(
            "GameManager: {} is not set; the origin has no passenger stop",
            lajurTraffic == LajurTraffic::LajurKanan ? "PenumpangKanan" : "PenumpangKiri"));
    }

    // Needs the final Spawnpoint, and must run in the creation step because Start collects the
    // components of the bus it leaves in `player`.
    SpawnBus();
    LoadRewardedAd();

    eng::QualitySettings::SetTargetFrameRate(kTargetFrameRate);
    PilihKemudi();
    // Comes after SpawnBus because the traffic paths fill the road around the bus, so the bus
    // should exist before a group is switched on.
    PilihTraffic();
}

// City numbers start at 1 and the array at 0, so city 3 gives spawns[2]. The range test comes
// first, so 0 or 9 yields null without touching the array.
eng::GameObject* GameManager::SpawnOf(int city) const {
    eng::GameObject* const spawns[] = {Spawn1, Spawn2, Spawn3, Spawn4,
                                       Spawn5, Spawn6, Spawn7, Spawn8};
    return city >= 1 && city <= Cities::kCount ? spawns[city - 1] : nullptr;
}

// Leaves `player` set to the scene's own bus or to a new one made from the stored CarID. It can
// also leave it null, which CollectBusComponents reports and Update tolerates.
void GameManager::SpawnBus() {
    if (eng::GameObject* existing = eng::GameObject::FindWithTag(tag::Player)) {
        // The scene brought its own bus; a scene that forgot to point `player` at it still drives
        // it.
        if (!player) player = existing;
        return;
    }
    int carID = PlayerPrefs::GetInt(SettingsKeys::CarID, SettingsKeys::kDefaultCarID);
    // The id comes from the store and may not fit the current list. With 5 buses the valid ids are
    // 0 to 4, so 5 or -1 falls back to 0.
    if (carID < 0 || carID >= static_cast<int>(Vehicle.size())) {
        eng::Log::Error(fmt::format(
            "GameManager: stored CarID {} is outside the {} buses of Vehicle; spawning bus 0",
            carID, Vehicle.size()));
        carID = 0;
    }
    // The empty test must stay first: after the fallback to 0 an empty list would still be indexed
    // out of range.
    if (Vehicle.empty() || !Vehicle[carID]) {
        eng::Log::Error(fmt::format(
            "GameManager: Vehicle has no bus template at {}; no bus is spawned", carID));
        return;
    }
    Pose at = PoseOf(Spawnpoint);
    player = eng::Instantiate(*Vehicle[carID], at.position, at.rotation);
}

// ------------------------------------------------------------------ first-frame step

void GameManager::Start() {
    ComputeFare();
    // Remembers the authored colour of the left indicator. When that image is unset, originalColor
    // keeps its white default.
    if (IndRetingKiri) originalColor = IndRetingKiri->color;
    StartRoutine(ScreenFadeOut(kUncoverSpeed));
    // The bus components must be collected before the three copy steps, as each of those
    // dereferences its component without a test of its own and relies on the check made here.
    CollectBusComponents();
    if (vehicleWiper) CopyWiperParts();
    if (vehicleDoors) CopyDoorParts();
    if (vehicleLamp) CopyLampParts();
}

// The fare uses the numeric ids, which are stored under other keys than the city words that Awake
// turns into spawn points. Whoever stores a trip has to keep the two pairs in step. The order of
// the cities does not matter: 7 to 2 pays the same as 2 to 7.
void GameManager::ComputeFare() {
    int origin = PlayerPrefs::GetInt(SettingsKeys::OriginID);
    int destination = PlayerPrefs::GetInt(SettingsKeys::DestinationID);
    for (auto [key, value] : {std::pair{SettingsKeys::OriginID, origin},
                              std::pair{SettingsKeys::DestinationID, destination}})
        if (value < 0 || value > Cities::kCount)
            eng::Log::Error(
                fmt::format("GameManager: stored {} {} is not a city number 1..8", key, value));
    // Wide arithmetic: a damaged store must not overflow the fare.
    int64_t fare = std::llabs(static_cast<int64_t>(origin) - destination) * kFarePerCity;
    // The largest possible difference of two ints times 500 is about 2.1e12, which fits 64 bits
    // but not an int, so the result is capped at 2147483647 before it is narrowed.
    TotalGaji = static_cast<int>(std::min<int64_t>(fare, std::numeric_limits<int>::max()));
    if (gaji) gaji->text = NumberFormat::Plain(TotalGaji);
}

// Looks each component up once and keeps the pointers for the whole trip. A bus may lack any of
// them: Start and Update test the pointer and leave that feature out. Only a missing SpawnManager
// is reported.
void GameManager::CollectBusComponents() {
    if (!player) {
        eng::Log::Error(
            "GameManager: there is no player bus; its lamps, doors, stops and finish are off");
        return;
    }
    vehicleAudio = player->GetComponent<pkg::VehicleSound>();
    vehicleLamp = player->GetComponent<VehicleLamp>();
    vehicleDoors = player->GetComponent<VehicleDoors>();
    vehicleWiper = player->GetComponent<VehicleWiper>();
    kapalManager = player->GetComponent<KapalManager>();
    penumpangManager = player->GetComponent<PenumpangManager>();
    pickupManager = player->GetComponent<PickupManager>();
    spawnManager = player->GetComponent<SpawnManager>();
    if (!spawnManager)
        eng::Log::Error(
            fmt::format("GameManager: the bus \"{}\" has no SpawnManager; map changes are off",
                        player->name()));
}

void GameManager::CopyWiperParts() {
    WiperKiri = vehicleWiper->WiperKiri;
    WiperKanan = vehicleWiper->WiperKanan;
    SuaraWiper = vehicleWiper->SuaraWiper;
    // Either wiper may be absent, as on a bus with a single one; its animator is then null.
    animWiperKiri = WiperKiri ? WiperKiri->GetComponent<eng::Animator>() : nullptr;
    animWiperKanan = WiperKanan ? WiperKanan->GetComponent<eng::Animator>() : nullptr;
}

void GameManager::CopyDoorParts() {
    PintuKiri = vehicleDoors->PintuKiri;
    PintuDouble1 = vehicleDoors->PintuDouble1;
    PintuDouble2 = vehicleDoors->PintuDouble2;
    PintuKanan = vehicleDoors->PintuKanan;
    PintuAtas = vehicleDoors->PintuAtas;
    PintuBawah = vehicleDoors->PintuBawah;
    // The pivots' rotation at this moment is recorded as the closed pose, so the bus has to come
    // with its doors shut. This runs in Start, before the first AnimasiPintu can move them. A
    // missing door gets the identity rotation.
    auto closed = [](eng::Transform* pivot) {
        return pivot ? pivot->localRotation() : eng::Quat(1, 0, 0, 0);
    };
    Rotasi_Pintu_Kiri = closed(PintuKiri);
    Rotasi_Pintu_Double1 = closed(PintuDouble1);
    Rotasi_Pintu_Double2 = closed(PintuDouble2);
    Rotasi_Pintu_Kanan = closed(PintuKanan);
    Rotasi_Pintu_Atas = closed(PintuAtas);
    Rotasi_Pintu_Bawah = closed(PintuBawah);
}

// Copies references, not lamps: the objects and renderers still belong to the bus, while the
// materials are shared pointers held jointly with it.
void GameManager::CopyLampParts() {
    const VehicleLamp& l = *vehicleLamp;
    LampuNyalaDepan = l.LampuNyalaDepan;
    LampuNyalaBelakang = l.LampuNyalaBelakang;
    LampuJauh = l.LampuJauh;
    Reting = l.Reting;
    LampuDepan = l.LampuDepan;
    LampuBelakang = l.LampuBelakang;
    LampuBelakangG = l.LampuBelakangG;
    LampuRetingKiri = l.LampuRetingKiri;
    LampuRetingKanan = l.LampuRetingKanan;
    LampuRetingKiriG = l.LampuRetingKiriG;
    LampuRetingKananG = l.LampuRetingKananG;
    StroboLamp = l.StroboLamp;
    StroboList = l.StroboList;
    LampuMati = l.LampuMati;
    LampuKuning = l.LampuKuning;
    LampuPutih = l.LampuPutih;
    LampuMerah = l.LampuMerah;
    LampuStroboOff = l.LampuStroboOff;
    LampuStroboOn = l.LampuStroboOn;
}

// ------------------------------------------------------------------ per-frame step

void GameManager::Update() {
    // Mirrors the bus's state into this object each frame. Without a spawn manager the fields keep
    // their last values.
    if (spawnManager) {
        currentScene = spawnManager->currentScene;
        nextScene = spawnManager->nextScene;
        sensorID = spawnManager->sensorID;
    }

    Keuangan::LoadCurrency();
    if (Uang) Uang->text = NumberFormat::Grouped(Keuangan::currency);

    // The test matters because the pivots and closed rotations were copied in Start only for a bus
    // that has VehicleDoors.
    if (vehicleDoors) AnimasiPintu();

    if (penumpangManager) {
        Penumpang = penumpangManager->Penumpang;
        SetActive(ButtonBukaPintu, Penumpang);
        // Sign, group and passenger list are copied only while the bus stands at a stop, so after
        // it drives off they still hold those of the last stop. The flag and the button follow
        // every frame.
        if (Penumpang) {
            Tanda = penumpangManager->Tanda;
            Barang = penumpangManager->Barang;
            daftarPenumpang.assign(penumpangManager->daftarPenumpang.begin(),
                                   penumpangManager->daftarPenumpang.end());
        }
    }

    if (pickupManager) {
        Pickup = pickupManager->Pickup;
        SetActive(ButtonPickup, Pickup);
    }

    if (kapalManager) FollowFerry();

    if (vehicleAudio) {
        Finish = vehicleAudio->finish;
        // Repeated every frame while the finish is set, so input written in between is zeroed
        // again and the driving panels stay hidden.
        if (Finish) {
            SetActive(PanelKontrol, false);
            SetActive(PanelFinish, true);
            SetActive(PanelTopMenu, false);
            GameInput::accelAmount = 0.0f;
            GameInput::steerAmount = 0.0f;
            GameInput::brakeAmount = 0.0f;
            GameInput::handbrakeAmount = 0.0f;
        }
    }
}

// ------------------------------------------------------------------ steering, traffic, HUD

void GameManager::PilihKemudi() {
    // No stored mode counts as the wheel. Tilt needs neither group, so both go off. An unknown
    // word matches no branch and leaves the groups as the scene has them.
    std::string mode = PlayerPrefs::GetString(SettingsKeys::Setir);
    if (mode.empty() || mode == SettingsKeys::kSetirWheel) {
        SetActive(KontrolSetir, true);
        SetActive(KontrolTombol, false);
    } else if (mode == SettingsKeys::kSetirButtons) {
        SetActive(KontrolSetir, false);
        SetActive(KontrolTombol, true);
    } else if (mode == SettingsKeys::kSetirTilt) {
        SetActive(KontrolSetir, false);
        SetActive(KontrolTombol, false);
    }
}

void GameManager::PilihTraffic() {
    // Only switches a group on and leaves the other two untouched, so the scene must keep all
    // three off. No stored level counts as medium, and an unknown word switches on nothing.
    std::string level = PlayerPrefs::GetString(SettingsKeys::Traffic);
    if (level.empty() || level == SettingsKeys::kTrafficMedium)
        SetActive(TrafficMedium, true);
    else if (level == SettingsKeys::kTrafficLow)
        SetActive(TrafficLow, true);
    else if (level == SettingsKeys::kTrafficHigh)
        SetActive(TrafficHight, true);
}

void GameManager::SembunyiKontrol() {
    // The old state decides the direction: the first press takes an alpha of 1 to 0, the second
    // brings it back to 1. The step is relative, so the panel has to start fully visible with
    // isKontrol false.
    bool wasHidden = isKontrol;
    isKontrol = !isKontrol;
    if (PanelSembunyi) PanelSembunyi->SetAlpha(PanelSembunyi->alpha() + (wasHidden ? 1.0f : -1.0f));
    SndPlayer::playClick();
}

eng::Routine GameManager::ScreenFadeIn(float speed) {
    return ScreenFade::Cover(screenFade, speed, "GameManager");
}

eng::Routine GameManager::ScreenFadeOut(float speed) {
    return ScreenFade::Uncover(screenFade, speed, "GameManager");
}

// ------------------------------------------------------------------ the first terrain tile

eng::Routine GameManager::LoadSceneAwal(std::string terrain) {
    // The terrain name is a by-value parameter because the routine suspends below and resumes
    // after the caller's temporary string is gone; a reference would dangle.
    eng::SceneManager* scenes = eng::SceneManager::Instance();
    if (!scenes) {
        eng::Log::Error("GameManager: the engine has no scene manager; terrain \"" + terrain +
                        "\" is not loaded");
        co_return;
    }
    // A tile that is already loaded skips the wait and goes straight to taking its data.
    if (!scenes->IsSceneLoaded(terrain)) {
        if (!TileSceneExists(*scenes, terrain)) {
            eng::Log::Info("GameManager: there is no terrain scene \"" + terrain +
                           "\" yet; driving without a tile");
            // Nothing to wait for: the loading overlay must not stay over the view.
            if (loadingBar) loadingBar->SetFillAmount(0.0f);
            // Returns without taking tile data or starting a fade; the fade begun in Start is the
            // one that uncovers the view here.
            SetActive(CanvasLoading, false);
            co_return;
        }
        // Additive keeps the driving scene, and this controller with it, alive beside the tile.
        // The operation is kept in a member, so it stays reachable while the routine waits frame
        // by frame.
        async = scenes->LoadAsync(terrain, eng::LoadSceneMode::Additive);
        while (!async->isDone()) {
            if (loadingBar) loadingBar->SetFillAmount(async->progress());
            co_await eng::NextFrame();
        }
    }

    // Must follow the load, since the data object arrives with the tile. Its name is built from
    // the same posisiX as the terrain's, so both refer to one tile.
    TakeTileData(SceneNames::TerrainData(static_cast<long long>(posisiX)));

    if (loadingBar) loadingBar->SetFillAmount(0.0f);
    SetActive(CanvasLoading, false);
    StartRoutine(ScreenFadeOut(kUncoverSpeed));
}

}  // namespace trayek
