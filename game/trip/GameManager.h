// The trip controller of the driving scene: sets up the trip from the settings store, runs the HUD
// every frame, and owns the button handlers for money, stops, lamps, signals, horn, doors and
// wipers.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "game/ads/RewardedPlacement.h"
#include "game/common/CinematicViewpoints.h"
#include "game/common/LajurTraffic.h"
#include "game/common/MapChange.h"
#include "game/common/ObjectRef.h"
#include "game/common/SetActive.h"
#include "game/common/TripExit.h"
#include "game/common/TripFare.h"

namespace eng {
class Animator;
class CanvasGroup;
class UiImage;
class Material;
class Renderer;
class Template;
class Text;
}  // namespace eng
namespace pkg {
class VehicleSound;
class WaypointMover;
}  // namespace pkg

namespace trayek {

class CameraController;
class KapalManager;
class PenumpangManager;
class PickupManager;
class SpawnManager;
class VehicleDoors;
class VehicleLamp;
class VehicleWiper;

class GameManager : public eng::Component,
                    public CinematicViewpoints,
                    public TripFare,
                    public TripExit,
                    public MapChange {
  public:
    // ---- references set by the scene author ----
    std::vector<std::shared_ptr<eng::Template>> Vehicle;  // every bus, indexed by "CarID"
    eng::GameObject* Spawn1 = nullptr;
    eng::GameObject* Spawn2 = nullptr;
    eng::GameObject* Spawn3 = nullptr;
    eng::GameObject* Spawn4 = nullptr;
    eng::GameObject* Spawn5 = nullptr;
    eng::GameObject* Spawn6 = nullptr;
    eng::GameObject* Spawn7 = nullptr;
    eng::GameObject* Spawn8 = nullptr;
    eng::GameObject* Spawnpoint = nullptr;   // origin; replaced when the stored origin is a city
    eng::GameObject* finishPoint = nullptr;  // destination; replaced likewise
    std::shared_ptr<eng::Template> finishObject;
    std::shared_ptr<eng::Template> PenumpangKiri;
    std::shared_ptr<eng::Template> PenumpangKanan;
    LajurTraffic lajurTraffic = LajurTraffic::LajurKiri;
    eng::GameObject* TrafficLow = nullptr;
    eng::GameObject* TrafficMedium = nullptr;
    eng::GameObject* TrafficHight = nullptr;
    eng::GameObject* KontrolSetir = nullptr;
    eng::GameObject* KontrolTombol = nullptr;
    eng::GameObject* PanelTopMenu = nullptr;
    eng::GameObject* PanelKontrol = nullptr;
    eng::GameObject* PanelFinish = nullptr;
    eng::GameObject* PanelLoadingMap = nullptr;
    eng::GameObject* CanvasLoading = nullptr;
    eng::UiImage* loadingBar = nullptr;
    eng::UiImage* screenFade = nullptr;
    eng::CanvasGroup* PanelSembunyi = nullptr;
    eng::GameObject* ButtonBukaPintu = nullptr;
    eng::GameObject* ButtonKapal = nullptr;
    eng::GameObject* ButtonPintuKapal = nullptr;  // the ferry's door, beside the sail button
    eng::GameObject* ButtonPickup = nullptr;
    eng::Text* Origin = nullptr;
    eng::Text* Destination = nullptr;
    eng::Text* gaji = nullptr;
    eng::Text* Uang = nullptr;
    eng::UiImage* IndRetingKiri = nullptr;
    eng::UiImage* IndRetingKanan = nullptr;
    eng::UiImage* IndLampu = nullptr;
    eng::UiImage* IndLampuJauh = nullptr;
    CameraController* cameraControl = nullptr;  // the driving camera
    eng::GameObject* Shop = nullptr;
    // The ferry door's animator: taken from the ferry the bus stands on, which goes with its tile.
    eng::Ref<eng::Animator> animPintu;
    std::string instagramUrl;  // the maker's photo-sharing page
    std::string youtubeUrl;    // the maker's video channel

    // ---- state set at run time ----
    eng::GameObject* player = nullptr;
    pkg::VehicleSound* vehicleAudio = nullptr;
    VehicleLamp* vehicleLamp = nullptr;
    VehicleDoors* vehicleDoors = nullptr;
    VehicleWiper* vehicleWiper = nullptr;
    PenumpangManager* penumpangManager = nullptr;
    PickupManager* pickupManager = nullptr;
    KapalManager* kapalManager = nullptr;
    SpawnManager* spawnManager = nullptr;
    double posisiX = 0.0;  // tile number of the origin's terrain tile
    std::string currentScene, nextScene;
    int sensorID = 0;
    std::shared_ptr<eng::AsyncOperation> async;  // the tile load in progress
    // The loaded tile's objects: checked for liveness, the tile may have gone since.
    ObjectRef Esquina;    // the loaded tile's data object
    ObjectRef Crane;      // its teleport target (child 0)
    ObjectRef Teleport1;  // its arrival points (children 1-4)
    ObjectRef Teleport2;
    ObjectRef Teleport3;
    ObjectRef Teleport4;
    ObjectRef CinematicParent;  // its cinematic viewpoints (child 5)
    bool isKontrol = false;     // true while the controls are hidden
    bool Penumpang = false;     // the bus stands at a passenger stop
    bool Pickup = false;        // the bus stands at a goods pick-up site
    bool KapalMaju = false;     // the bus stands on the ferry, ready to depart
    bool Finish = false;        // the destination has been reached
    ObjectRef Tanda;            // stop sign or ferry trigger of the current stop
    ObjectRef Barang;           // passenger group, goods object or ferry
    eng::GameObject* CinematicViewpointParent() const override { return CinematicParent.get(); }
    std::vector<ObjectRef> daftarPenumpang;
    eng::Ref<pkg::WaypointMover> waypointMover;  // the ferry's follower
    ObjectRef Muatan;                            // the load taken off by the last goods pick-up
    eng::Color originalColor{1.0f, 1.0f, 1.0f, 1.0f};
    eng::Color activeColor{1.0f, 1.0f, 1.0f, 1.0f};
    eng::Color yellowColor{1.0f, 0.92156863f, 0.015686275f, 1.0f};

    // ---- money ----
    int TotalGaji = 0;  // the fare of this trip
    int TripFareTotal() const override { return TotalGaji; }
    /// The fare has been paid: a second finish press or a late reward pays nothing more.
    bool finishPaid = false;

    // ---- the driving scene's rewarded advert ----
    bool rewardedTeleport = false;  // a teleport waits for the advert's reward
    bool rewardedFinish = false;    // the tripled fare waits for the advert's reward

    // ---- lamps, doors and wipers, copied from the bus on the first frame ----
    eng::GameObject* LampuNyalaDepan = nullptr;
    eng::GameObject* LampuNyalaBelakang = nullptr;
    eng::GameObject* LampuJauh = nullptr;
    eng::GameObject* Reting = nullptr;
    eng::Renderer* LampuDepan = nullptr;
    eng::Renderer* LampuBelakang = nullptr;
    eng::Renderer* LampuBelakangG = nullptr;
    eng::Renderer* LampuRetingKiri = nullptr;
    eng::Renderer* LampuRetingKanan = nullptr;
    eng::Renderer* LampuRetingKiriG = nullptr;
    eng::Renderer* LampuRetingKananG = nullptr;
    eng::Renderer* StroboLamp = nullptr;
    eng::Renderer* StroboList = nullptr;
    std::shared_ptr<eng::Material> LampuMati, LampuKuning, LampuPutih, LampuMerah, LampuStroboOff,
        LampuStroboOn;
    eng::Transform* PintuKiri = nullptr;
    eng::Transform* PintuDouble1 = nullptr;
    eng::Transform* PintuDouble2 = nullptr;
    eng::Transform* PintuKanan = nullptr;
    eng::Transform* PintuAtas = nullptr;
    eng::Transform* PintuBawah = nullptr;
    eng::GameObject* WiperKiri = nullptr;
    eng::GameObject* WiperKanan = nullptr;
    eng::GameObject* SuaraWiper = nullptr;
    eng::Animator* animWiperKiri = nullptr;
    eng::Animator* animWiperKanan = nullptr;
    eng::Quat Rotasi_Pintu_Kiri{1, 0, 0, 0}, Rotasi_Pintu_Double1{1, 0, 0, 0},
        Rotasi_Pintu_Double2{1, 0, 0, 0}, Rotasi_Pintu_Kanan{1, 0, 0, 0},
        Rotasi_Pintu_Atas{1, 0, 0, 0}, Rotasi_Pintu_Bawah{1, 0, 0, 0};

    // ---- switch state ----
    bool isShowing = false;
    /// Head lamps on; static, so it keeps its value into the next trip.
    static bool LampuOn;
    bool isStrobo = false;
    bool isKiri = false, isKanan = false, isHazard = false;
    bool isWiper = false;
    bool rotateKiri = false, rotateKanan = false, rotateAtas = false, rotateBawah = false;
    bool kiri = true, kanan = true, atas = true, bawah = true;  // the door's target is closed

    // ---- lifecycle ----
    void Awake() override;   // the creation step
    void Start() override;   // the first-frame step
    void Update() override;  // the per-frame step

    // ---- trip set-up and HUD ----
    /// Shows the steering control group of the stored steering mode.
    void PilihKemudi();
    /// Switches on the traffic group of the stored traffic level.
    void PilihTraffic();
    /// The hide-controls button: fades PanelSembunyi out or back in.
    void SembunyiKontrol();
    /// Covers the view: the fade's alpha from 0 up to 1 at `speed` per second.
    eng::Routine ScreenFadeIn(float speed);
    /// Uncovers the view: the fade's alpha from 1 down to 0 at `speed` per second.
    eng::Routine ScreenFadeOut(float speed);
    /// Loads the origin's terrain tile additively and takes its data object.
    eng::Routine LoadSceneAwal(std::string terrain);

    // ---- map travel, finish and teleports ----
    /// Started by the bus's spawn manager at a map-change sensor: covers the view, then asks.
    eng::Routine LoadNewMap() override;
    /// The map-change dialog's continue button.
    void TombolNextMap();
    /// Loads the next tile, places the bus at its arrival point and unloads the old tile.
    eng::Routine LoadSceneSpawn(std::string currentScene, std::string nextScene, int sensorID);
    /// Fades out and loads the menu directly.
    eng::Routine KeSceneAwal();
    /// Claims the one way out of the trip: false when the trip is already on its way to the menu
    /// (an earlier press of any exit) or the loading manager is loading a scene, so that a second
    /// press starts no second load.
    bool BeginLeaving() override;
    bool leaving() const { return leaving_; }
    void TombolHome();
    void KembaliKemenu();
    void TombolFinishYes();
    void TombolFinishNo();
    void TombolTeleport();
    void teleportPlayerPay();
    /// Closes the shop panel the paid teleport opened.
    void TombolTutupShop();
    /// Puts the bus at the tile's teleport target, standing still.
    void TeleportPlayer();
    void TombolKapalMaju();
    void TombolPintuKapal();
    void TombolInstagram();
    void TombolYoutube();

    // ---- the rewarded advert ----
    void LoadRewardedAd();
    void ShowRewardedAd();
    void DestroyRewardedAd();
    const RewardedPlacement& rewardedAd() const { return _rewardedAd; }

    // ---- stops ----
    /// Boards the passengers of the current stop.
    void AngkutPenumpang();
    /// Loads the goods of the current pick-up site, replacing the load carried so far.
    void PickupBarang();

    // ---- lamps and signals ----
    void TombolLampuUtama();
    void TombolLampuJauh();
    void TombolLampuJauhMati();
    void TombolLampuRem();
    void TombolLampuRemMati();
    void TombolLampuMundur();
    void TombolLampuMundurMati();
    void TombolLampuStrobo();
    void TombolLampuKiri();
    void TombolLampuKanan();
    void TombolLampuHazard();

    // ---- horn, wipers, doors ----
    void TombolHorn();
    void TombolSpecialHorn();
    void TombolWiper();
    void BukaPintuKiri();
    void BukaPintuKanan();
    void BukaPintuAtas();
    void BukaPintuBawah();
    /// Turns each door's target as its button commands and swings the pivots toward it.
    void AnimasiPintu();

    /// The spawn point of city `city` (1..8); null for any other number or an unset point.
    eng::GameObject* SpawnOf(int city) const;

    static void Register();

  private:
    void RewardStep();
    void PayFinish(int amount);
    void TakeTileData(const std::string& tile);
    void PlaceBus(const eng::Vec3& position, const eng::Quat& rotation, bool still);
    RewardedPlacement _rewardedAd;
    bool leaving_ = false;
    void ComputeFare();
    void CollectBusComponents();
    void CopyLampParts();
    void CopyDoorParts();
    void CopyWiperParts();
    void SpawnBus();
    void SetAllIndicatorSurfaces(const std::shared_ptr<eng::Material>& m);
    enum class IndicatorSide { Kiri, Kanan };
    /// The left and right signal switches: one routine, mirrored by `side`.
    void ToggleIndicator(IndicatorSide side);
    /// Blinks the HUD indicators `images` (one side, or both for the hazard lights) while `flag`
    /// stays set.
    eng::Routine BlinkIndicators(std::vector<eng::UiImage * GameManager::*> images,
                                 bool GameManager::*flag);
    void ApplyHeadLampColors(bool on);
    /// Copies the ferry the bus stands on and offers the sail and door buttons.
    void FollowFerry();
    bool warnedNoSpawnManager_ = false;
};

}  // namespace trayek
