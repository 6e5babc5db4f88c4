// The driving scene of the trip tests.
#include "tests/game/trip/TripFixture.h"

#include "engine/animation/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Template.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/GameTypes.h"
#include "game/common/Keuangan.h"
#include "game/common/SndPlayer.h"
#include "game/frontend/VehicleDoors.h"
#include "game/frontend/VehicleLamp.h"
#include "game/frontend/VehicleWiper.h"
#include "game/input/GameInput.h"
#include "game/route/KapalManager.h"
#include "game/route/PenumpangManager.h"
#include "game/route/PickupManager.h"
#include "game/route/SpawnManager.h"
#include "game/trip/GameManager.h"
#include "packages/vehicle/RegisterVehicleTypes.h"
#include "packages/vehicle/VehicleSound.h"
#include "packages/waypoints/WaypointMover.h"

namespace trayek::testing {
namespace {

// A tenth of a second of constant quiet signal: 4410 mono samples at 44100 Hz. The content does
// not matter to the tests; the name does, because Plays and LastVolume look recordings up by it.
std::shared_ptr<eng::AudioClip> Clip(const std::string& name) {
    return eng::AudioClip::FromFloat(name, std::vector<float>(4410, 0.1f), 1, 44100);
}

eng::GameObject* Child(eng::GameObject* parent, const std::string& name) {
    eng::GameObject* o = eng::GameObject::Create(name);
    o->transform().SetParent(&parent->transform(), false);
    return o;
}

// Hands back the renderer rather than the object, so that MakeBus can assign the result straight
// to a lamp field.
eng::Renderer* Surface(eng::GameObject* parent, const std::string& name) {
    return Child(parent, name)->AddComponent<eng::MeshRenderer>();
}

}  // namespace

// Tiles are 3000 wide and cities count from 1, so city 1 gives 1500, city 2 gives 4500 and city 8
// gives 22500.
float SpawnX(int city) {
    return 3000.0f * static_cast<float>(city - 1) + 1500.0f;
}

// The members are already built when this body runs. Component types are registered first, before
// any object is made, then come the engine systems, then the settings store, and last the static
// game state is put back to its starting values.
TripTest::TripTest() {
    eng::RegisterEngineTypes();
    pkg::RegisterVehicleTypes();
    pkg::RegisterWaypointTypes();
    RegisterGameTypes();
    // The engine takes ownership of both systems. The pointers kept in physics and audio are
    // borrowed and must not be deleted here.
    physics = world.engine().AddSystem(std::make_unique<eng::PhysicsSystem>(world.engine()));
    audio = world.engine().AddSystem(std::make_unique<eng::AudioSystem>(
        world.engine(), std::make_unique<eng::NullAudioBackend>()));
    // The path is kept as a member so that ReopenStore can build a second store on the same file.
    storePath = (world.tempDir() / "data" / eng::SettingsStore::kFileName).string();
    store = std::make_unique<eng::SettingsStore>(storePath);
    eng::PlayerPrefs::Install(store.get());
    // The game's statics outlive scenes; every test starts from a fresh run.
    Keuangan::currency = Keuangan::startingCurrency;
    GameManager::LampuOn = false;
    GameInput::accelAmount = GameInput::steerAmount = GameInput::brakeAmount =
        GameInput::handbrakeAmount = 0.0f;
}

// PlayerPrefs holds a raw pointer to the store, so it is cleared before the members go. The store
// is declared after the world and is therefore destroyed first; without this line PlayerPrefs
// would still point at it while the world is torn down.
TripTest::~TripTest() {
    eng::PlayerPrefs::Install(nullptr);
}

// The order matters. PlayerPrefs lets go before the old store is destroyed, and the old store is
// gone before the new one opens the file. Assigning the new store directly would construct it
// while the old one was still alive on the same path.
void TripTest::ReopenStore() {
    eng::PlayerPrefs::Install(nullptr);
    store.reset();
    store = std::make_unique<eng::SettingsStore>(storePath);
    eng::PlayerPrefs::Install(store.get());
}

// Builds a live object, captures it as a template, registers that with the engine's assets and
// removes the object again. An empty tag leaves the object's default tag in place.
std::shared_ptr<eng::Template> TripTest::MakeTemplate(const std::string& name,
                                                      const std::string& tag, bool finishTrigger) {
    eng::GameObject* o = world.Create(name);
    if (!tag.empty()) o->SetTag(tag);
    if (finishTrigger) {
        // A trigger reports an overlap without blocking the body, so a bus can drive into the
        // finish instead of bouncing off it.
        auto* box = o->AddComponent<eng::BoxCollider>();
        box->isTrigger = true;
        box->size = eng::Vec3(6.0f, 4.0f, 6.0f);
    }
    // The capture is taken here, so tag and collider have to be in place before this line.
    auto t = eng::Template::FromObject(*o);
    t->SetName(name);
    world.engine().assets().Add(t);
    // At once: a copy left standing would count as the scene's own "Player" or finish marker.
    world.engine().DestroyImmediate(o);
    return t;
}

// Has to run before MakeBus and MakeTrip, since both copy pointers filled in here. Called later,
// the bus would get null lamp materials and the controller null scene parts.
void TripTest::BuildScene() {
    // City n sits at index n - 1. Each point gets its own z and yaw as well as its own x, so a
    // copied pose shows which one was used: city 3 stands at x 7500, z 15, turned by 30 degrees.
    for (int n = 1; n <= 8; ++n) {
        spawns[n - 1] = world.Create("Spawn" + std::to_string(n));
        spawns[n - 1]->transform().SetPosition(
            eng::Vec3(SpawnX(n), 0.0f, 5.0f * static_cast<float>(n)));
        spawns[n - 1]->transform().SetEulerAngles(
            eng::Vec3(0.0f, 10.0f * static_cast<float>(n), 0.0f));
    }
    // Shares its x with city 2 but lies at z -40, where no numbered spawn point stands, so the two
    // cannot be mistaken for each other.
    sceneSpawnpoint = world.Create("Spawnpoint");
    sceneSpawnpoint->transform().SetPosition(eng::Vec3(4500.0f, 0.0f, -40.0f));
    sceneFinishPoint = world.Create("finishPoint");
    sceneFinishPoint->transform().SetPosition(eng::Vec3(7000.0f, 0.0f, -80.0f));

    kontrolSetir = world.Create("KontrolSetir");
    kontrolTombol = world.Create("KontrolTombol");
    trafficLow = world.Create("TrafficLow");
    trafficMedium = world.Create("TrafficMedium");
    trafficHigh = world.Create("TrafficHight");
    // With all three off, a group found active later was switched on after the scene was laid out.
    for (eng::GameObject* g : {trafficLow, trafficMedium, trafficHigh}) g->SetActive(false);

    panelTopMenu = world.Create("PanelTopMenu");
    panelKontrol = world.Create("PanelKontrol");
    panelFinish = world.Create("PanelFinish");
    panelFinish->SetActive(false);
    panelLoadingMap = world.Create("PanelLoadingMap");
    panelLoadingMap->SetActive(false);
    canvasLoading = world.Create("CanvasLoading");
    loadingBar = Child(canvasLoading, "LoadingBar")->AddComponent<eng::UiImage>();
    loadingBar->SetFillAmount(0.0f);
    screenFade = world.CreateWith<eng::UiImage>("ScreenFade");
    // The tint is neither black nor white, so a fade that overwrote the colour instead of changing
    // just its alpha would be noticed.
    screenFade->color = kFadeTint;
    buttonBukaPintu = world.Create("ButtonBukaPintu");
    buttonKapal = world.Create("ButtonKapal");
    buttonPickup = world.Create("ButtonPickup");
    panelSembunyi = world.CreateWith<eng::CanvasGroup>("PanelSembunyi");

    // The text starts as its own name in brackets, such as "(gaji)", so a label that nobody has
    // written to is easy to tell from a filled or an emptied one.
    auto text = [&](const std::string& name) {
        auto* t = world.CreateWith<eng::Text>(name);
        t->text = "(" + name + ")";
        return t;
    };
    originText = text("Origin");
    destinationText = text("Destination");
    gajiText = text("gaji");
    uangText = text("Uang");
    auto indicator = [&](const std::string& name) {
        auto* i = world.CreateWith<eng::UiImage>(name);
        i->color = kIdle;
        return i;
    };
    indKiri = indicator("IndRetingKiri");
    indKanan = indicator("IndRetingKanan");
    indLampu = indicator("IndLampu");
    indLampuJauh = indicator("IndLampuJauh");

    // The click and beep player. MakeTrip does not hand it to the controller. The audio source is
    // added first, so the object already has one when SndPlayer arrives.
    eng::GameObject* sndObject = world.Create("SndPlayer");
    sndObject->AddComponent<eng::AudioSource>()->playOnAwake = false;
    snd = sndObject->AddComponent<SndPlayer>();
    snd->clickClip = Clip("click");
    snd->beepClip = Clip("beep");

    // The marker is the one template with both a tag and a trigger box; the bus templates carry
    // just the "Player" tag and the two stops carry neither.
    finishTemplate = MakeTemplate("FinishMarker", "Finish", true);
    stopKiri = MakeTemplate("HalteKiri");
    stopKanan = MakeTemplate("HalteKanan");
    busTemplates = {MakeTemplate("Bus0", "Player"), MakeTemplate("Bus1", "Player"),
                    MakeTemplate("Bus2", "Player")};

    // Six different colours, so the colour on a lamp surface is enough to tell which material it
    // wears.
    mati = eng::Material::Make("LampuMati", eng::Color(0.1f, 0.1f, 0.1f, 1.0f));
    kuning = eng::Material::Make("LampuKuning", eng::Color(1.0f, 0.9f, 0.0f, 1.0f));
    putih = eng::Material::Make("LampuPutih", eng::Color(1.0f));
    merah = eng::Material::Make("LampuMerah", eng::Color(1.0f, 0.0f, 0.0f, 1.0f));
    stroboOff = eng::Material::Make("LampuStroboOff", eng::Color(0.0f, 0.0f, 0.2f, 1.0f));
    stroboOn = eng::Material::Make("LampuStroboOn", eng::Color(0.0f, 0.0f, 1.0f, 1.0f));
}

// Each option set to false leaves its component off the bus and its pointers in BusParts null. The
// pointers are borrowed from the scene and are good for as long as the bus lives.
BusParts TripTest::MakeBus(const BusOptions& options, eng::Vec3 position) {
    BusParts b;
    // Parts are wired before the bus wakes, as a template copy arrives.
    world.engine().BeginBatch();
    b.root = world.Create("Bus");
    b.root->SetTag("Player");
    b.root->transform().SetPosition(position);
    auto* body = b.root->AddComponent<eng::Rigidbody>();
    // The scene has no ground collider, so with gravity on the bus would fall away from its start
    // position.
    body->useGravity = false;
    body->mass = 12000.0f;
    b.root->AddComponent<eng::BoxCollider>()->size = eng::Vec3(2.5f, 3.0f, 12.0f);

    b.sound = b.root->AddComponent<pkg::VehicleSound>();
    // One-off sounds and the looping brake hiss get separate child objects, each with its own
    // source, so neither has to share the other's clip or loop setting.
    auto* oneShot = Child(b.root, "OneShots")->AddComponent<eng::AudioSource>();
    oneShot->playOnAwake = false;
    b.sound->oneShotSource = oneShot;
    b.sound->hornClip = Clip("horn");
    b.sound->specialHornClip = Clip("special");
    b.sound->brakeClip = Clip("brake");
    if (options.brakeSource) {
        b.brakeSource = Child(b.root, "BrakeHiss")->AddComponent<eng::AudioSource>();
        b.brakeSource->playOnAwake = false;
        b.brakeSource->loop = true;
        b.brakeSource->clip = Clip("brakeHold");
        b.sound->brakeSource = b.brakeSource;
    }

    if (options.lamp) {
        b.lamp = b.root->AddComponent<VehicleLamp>();
        VehicleLamp& l = *b.lamp;
        l.LampuBelakang = Surface(b.root, "Lampu_Belakang");
        l.LampuDepan = Surface(b.root, "Lampu_Depan");
        l.LampuRetingKanan = Surface(b.root, "Lampu_Reting_Kanan");
        l.LampuRetingKiri = Surface(b.root, "Lampu_Reting_Kiri");
        l.LampuBelakangG = Surface(b.root, "LampuBelakangG");
        l.LampuRetingKananG = Surface(b.root, "LampuRetingKananG");
        l.LampuRetingKiriG = Surface(b.root, "LampuRetingKiriG");
        l.StroboLamp = Surface(b.root, "StroboLamp");
        l.StroboList = Surface(b.root, "StroboList");
        // These four are plain objects to switch on and off, not renderers. Some names differ from
        // a surface by an underscore alone: "Lampu_Depan" is a surface, "LampuDepan" a light
        // object.
        l.LampuNyalaDepan = Child(b.root, "LampuDepan");
        l.LampuNyalaBelakang = Child(b.root, "LampuBelakang");
        l.LampuJauh = Child(b.root, "LampuJauh");
        l.Reting = Child(b.root, "Reting");
        // The lamp assembly switches its light objects off when the bus is made.
        for (eng::GameObject* light :
             {l.LampuNyalaDepan, l.LampuNyalaBelakang, l.LampuJauh, l.Reting})
            light->SetActive(false);
        // The materials are the fixture's own shared instances, so a test can compare a surface
        // with mati, kuning and the others.
        l.LampuMati = mati;
        l.LampuKuning = kuning;
        l.LampuPutih = putih;
        l.LampuMerah = merah;
        l.LampuStroboOff = stroboOff;
        l.LampuStroboOn = stroboOn;
    }
    if (options.doors) {
        b.doors = b.root->AddComponent<VehicleDoors>();
        // Makes a hinge whose starting yaw is the door's closed pose, and returns the transform
        // because that is what the door fields hold.
        auto pivot = [&](const std::string& name, float yaw) {
            eng::Transform* t = &Child(b.root, name)->transform();
            t->SetLocalEulerAngles(eng::Vec3(0.0f, yaw, 0.0f));
            return t;
        };
        // Closed poses that are not the identity, so the doors turn about their own axes.
        b.doors->PintuKiri = pivot("Pintu_Kiri", 10.0f);
        b.doors->PintuDouble1 = pivot("PintuDouble1", 0.0f);
        b.doors->PintuDouble2 = pivot("PintuDouble2", 0.0f);
        b.doors->PintuKanan = pivot("Pintu_Kanan", -10.0f);
        b.doors->PintuAtas = pivot("Pintu_Mesin", 180.0f);
        b.doors->PintuBawah = pivot("Pintu_Bagasi", 0.0f);
    }
    if (options.wiper) {
        b.wiper = b.root->AddComponent<VehicleWiper>();
        b.wiper->WiperKiri = Child(b.root, "wiper-kiri");
        b.wiper->WiperKanan = Child(b.root, "wiper-kanan");
        b.wiper->SuaraWiper = Child(b.root, "wiper_Suara");
        b.wiperKiri = b.wiper->WiperKiri->AddComponent<eng::Animator>();
        b.wiperKanan = b.wiper->WiperKanan->AddComponent<eng::Animator>();
        // The wiper starts at rest, with both arm animators disabled and the sound object off.
        b.wiperKiri->SetEnabled(false);
        b.wiperKanan->SetEnabled(false);
        b.wiper->SuaraWiper->SetActive(false);
    }
    if (options.sensors) {
        b.stops = b.root->AddComponent<PenumpangManager>();
        b.stops->pickupPoint = Child(b.root, "PenumpangPoint");
        b.pickup = b.root->AddComponent<PickupManager>();
        b.pickup->pickupPoint = Child(b.root, "BarangPoint");
        b.ferry = b.root->AddComponent<KapalManager>();
        b.spawn = b.root->AddComponent<SpawnManager>();
    }
    // The batch closes once all fields are set, so nothing on the bus wakes half wired. Parts
    // assigned after this line would be too late for code that reads them on waking.
    world.engine().EndBatch();
    return b;
}

// Copies the scene's parts into the controller inside a batch, so that it wakes with its fields
// complete. BuildScene must have run, and the bus must already exist if the controller is to have
// a player.
GameManager* TripTest::MakeTrip(const std::function<void(GameManager&)>& configure) {
    world.engine().BeginBatch();
    eng::GameObject* o = world.Create("GameManager");
    o->SetTag("GameController");
    GameManager* g = o->AddComponent<GameManager>();
    g->Vehicle = busTemplates;
    for (int n = 0; n < 8; ++n) {
        // An array of pointers to the eight separate fields lets the loop index them: n = 0 fills
        // Spawn1 from spawns[0].
        eng::GameObject** slot[] = {&g->Spawn1, &g->Spawn2, &g->Spawn3, &g->Spawn4,
                                    &g->Spawn5, &g->Spawn6, &g->Spawn7, &g->Spawn8};
        *slot[n] = spawns[n];
    }
    g->Spawnpoint = sceneSpawnpoint;
    g->finishPoint = sceneFinishPoint;
    g->finishObject = finishTemplate;
    g->PenumpangKiri = stopKiri;
    g->PenumpangKanan = stopKanan;
    g->TrafficLow = trafficLow;
    g->TrafficMedium = trafficMedium;
    g->TrafficHight = trafficHigh;
    g->KontrolSetir = kontrolSetir;
    g->KontrolTombol = kontrolTombol;
    g->PanelTopMenu = panelTopMenu;
    g->PanelKontrol = panelKontrol;
    g->PanelFinish = panelFinish;
    g->PanelLoadingMap = panelLoadingMap;
    g->CanvasLoading = canvasLoading;
    g->loadingBar = loadingBar;
    g->screenFade = screenFade;
    g->PanelSembunyi = panelSembunyi;
    g->ButtonBukaPintu = buttonBukaPintu;
    g->ButtonKapal = buttonKapal;
    g->ButtonPickup = buttonPickup;
    g->Origin = originText;
    g->Destination = destinationText;
    g->gaji = gajiText;
    g->Uang = uangText;
    g->IndRetingKiri = indKiri;
    g->IndRetingKanan = indKanan;
    g->IndLampu = indLampu;
    g->IndLampuJauh = indLampuJauh;
    // Stays null when no bus was made beforehand, as when StartTrip is called with sceneBus false.
    g->player = bus.root;
    // Runs last, so a test can override any field set above; FadeTest clears screenFade this way.
    // The check is needed because calling an empty std::function throws.
    if (configure) configure(*g);
    world.engine().EndBatch();
    return g;
}

// A null busOptions gives a bus with every assembly; sceneBus set to false is what leaves the bus
// out. The bus stands at the first spawn point, x 1500 and z 5. Stored settings that the start
// should see have to be written before this call.
GameManager* TripTest::StartTrip(const std::function<void(GameManager&)>& configure,
                                 const BusOptions* busOptions, bool sceneBus) {
    BuildScene();
    if (sceneBus)
        bus = MakeBus(busOptions ? *busOptions : BusOptions{}, spawns[0]->transform().position());
    gm = MakeTrip(configure);
    // Waking happened inside MakeTrip; this frame adds the controller's first-frame step.
    world.StepFrames(1);
    return gm;
}

int TripTest::Plays(const std::string& clip) const {
    return audio->nullBackend()->CountPlays(clip);
}

// Walks the whole recording and keeps overwriting, so the latest match wins: beep at 0.5, click at
// 1, beep at 0.8 gives 0.8 for beep. A result of -1 means the clip was not played.
float TripTest::LastVolume(const std::string& clip) const {
    float v = -1.0f;
    for (const auto& p : audio->nullBackend()->plays())
        if (p.clip == clip) v = p.volume;
    return v;
}

}  // namespace trayek::testing
