// The showroom stands at the world origin: the bus is placed on the spot facing +z and the camera
// circles it slowly until the player drags it round.
#include "content/frontend/MenuScene.h"

#include "content/ContentAssets.h"
#include "content/ModelKit.h"
#include "content/frontend/LoadingScreen.h"
#include "content/menu/MenuCanvas.h"
#include "content/play/Sky.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "game/ads/ConsentManager.h"
#include "game/ads/PushNotification.h"
#include "game/camera/CameraMenu.h"
#include "game/camera/CameraRotate.h"
#include "game/common/SndPlayer.h"
#include "game/frontend/MenuManager.h"

namespace trayek::content {

namespace {

// The consent service's debug geography applies to this test device only (a setting).
constexpr const char* kConsentTestDevice = "333422B3F7088CEC57E7E9C24342C760";

// Builds the floor, the stage and the spot for the bus. The box collider carries the floor's
// physics shape, while the plane and cylinder give it its look. BuildMenuScene later finds the
// spot by the name "SpawnPoint", so a rename has to be made in both places.
eng::GameObject* BuildShowroom(ModelKit& kit) {
    using namespace asset;
    eng::GameObject* showroom = kit.Empty("Showroom", nullptr);
    auto* floor = showroom->AddComponent<eng::BoxCollider>();
    floor->center = eng::Vec3(0.0f, -0.5f, 0.0f);  // the top face is the floor at y = 0
    floor->size = eng::Vec3(60.0f, 1.0f, 60.0f);
    kit.Solid("Lantai", showroom, Plane, Road, {0, 0.0f, 0}, {60.0f, 1.0f, 60.0f});
    // Centred at 0.01 with a height of 0.02, the stage rests on the floor and its top lies just
    // above it, so the two surfaces don't flicker against each other.
    kit.Solid("Panggung", showroom, Cylinder, Trim, {0, 0.01f, 0}, {17.0f, 0.02f, 17.0f});
    kit.Empty("SpawnPoint", showroom);
    return showroom;
}

// Splits the camera in two: the rig carries the orbit and its child the lens carries the glance
// turning, so each can move without overwriting the other. Returns the lens, not the rig, because
// the menu canvas is built with it.
eng::GameObject* BuildCamera(ModelKit& kit, eng::GameObject* showroom) {
    eng::GameObject* look = kit.Empty("TitikPandang", showroom, {0.0f, 1.8f, 0.0f});
    // Behind and to the left of the bus, a little above it, looking at its middle.
    eng::GameObject* rig = kit.Empty("KameraMenu", nullptr, {9.0f, 4.5f, -9.0f}, {12, 315, 0});
    auto* orbit = rig->AddComponent<CameraMenu>();
    orbit->target = &look->transform();
    // Agrees with the rig's starting pose: from the look point at height 1.8 the rig is offset by
    // (9, 2.7, -9), a length of about 13, and a pitch of 12 with a yaw of 315 aims it back there.
    // Change the pose and this distance together, or the view may jump when the orbit takes over.
    orbit->distance = 13.0f;
    orbit->distanceMin = 8.0f;
    orbit->distanceMax = 18.0f;
    orbit->AutoRotate = true;
    eng::GameObject* lens = kit.Empty("Kamera", rig);
    auto* camera = lens->AddComponent<eng::Camera>();
    camera->fieldOfView = 45.0f;
    camera->farClipPlane = 400.0f;
    lens->AddComponent<CameraRotate>();  // the glance buttons
    lens->AddComponent<eng::AudioListener>();
    return lens;
}

// One audio source serves all three clips, so it is given none of its own and doesn't play on
// awake.
void BuildSounds(ModelKit& kit) {
    eng::GameObject* sounds = kit.Empty("SndPlayer", nullptr);
    auto* source = sounds->AddComponent<eng::AudioSource>();
    source->playOnAwake = false;
    auto* snd = sounds->AddComponent<SndPlayer>();
    snd->audioSource = source;
    snd->clickClip = kit.Get<eng::AudioClip>(asset::Click);
    snd->beepClip = kit.Get<eng::AudioClip>(asset::Beep);
    snd->engineStartClip = kit.Get<eng::AudioClip>(asset::EngineStart);
}

}  // namespace

// The order matters where one step uses another's result: the showroom comes before the camera
// that looks at it, and the menu's fields are filled before the canvas is built from them.
bool BuildMenuScene(ModelKit& kit, const std::vector<BusOffer>& lineup,
                    const std::vector<std::shared_ptr<eng::Template>>& buses) {
    BuildLoadingScreen(kit);
    eng::GameObject* sun = kit.Empty("Matahari", nullptr, {0, 50, 0}, {50, -30, 0});
    sun->AddComponent<eng::Light>()->shadows = eng::LightShadows::Soft;
    BuildSky(kit);
    eng::GameObject* showroom = BuildShowroom(kit);
    eng::GameObject* lens = BuildCamera(kit, showroom);
    BuildSounds(kit);

    auto* menu = kit.Empty("MenuManager", nullptr)->AddComponent<MenuManager>();
    menu->SpawnPoint = showroom->transform().Find("SpawnPoint");
    // Names, prices and templates are parallel lists sharing one index. A lineup of 3 with only 2
    // templates still gives 3 entries, the last with a null vehicle; templates beyond the lineup
    // are ignored.
    for (size_t i = 0; i < lineup.size(); ++i) {
        menu->vehicleNames.push_back(lineup[i].name);
        menu->Values.push_back(lineup[i].price);
        menu->vehicles.push_back(i < buses.size() ? buses[i] : nullptr);
    }
    menu->instagramUrl = "https://www.instagram.com/trayek.game";
    menu->youtubeUrl = "https://www.youtube.com/@trayek.game";
    menu->moreUrl = "market://search?q=pub:Trayek";
    menu->storeDetailsUrl = "market://details?id=";

    eng::GameObject* services = kit.Empty("Layanan", nullptr);
    services->AddComponent<ConsentManager>()->testDeviceHashedId = kConsentTestDevice;
    services->AddComponent<PushNotification>();

    // The canvas's result is the whole function's result, so on false the other objects are
    // already in the scene.
    return menu::BuildMenuCanvas(kit, *menu, lens);
}

}  // namespace trayek::content
