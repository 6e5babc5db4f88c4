// Building the menu for the tests: everything inside one batch, as a loaded scene would be.
#include "tests/game/frontend/MenuFixture.h"

#include "engine/core/Engine.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Template.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/GameTypes.h"
#include "game/common/Keuangan.h"
#include "game/common/Tags.h"
#include "game/frontend/CamberManager.h"
#include "game/frontend/MapManager.h"
#include "game/frontend/MenuManager.h"
#include "game/frontend/VehicleCamber.h"
#include "game/frontend/VehicleView.h"

namespace trayek::testing {

namespace {
// Assembles the menu scene for MenuTest: a temporary settings store behind PlayerPrefs, three bus
// templates and the menu's objects with their fields filled in by hand. Build opens an engine
// batch and leaves it open; Wake closes it, so the two must run in that order and a test can still
// change the store in between. BusTemplate uses a batch of its own, closed before Build's begins.
// The order of these names is a contract: BusTemplate pairs them with the component's fields by
// index, and Pivot takes the same index from the tests.
const char* kPivots[5] = {"CamberFL", "CamberFR", "CamberRL", "CamberRR", "AirSus"};
}

MenuTest::MenuTest() {
    eng::RegisterEngineTypes();
    RegisterGameTypes();
    // The store's file lives in the world's temporary directory, so world must be constructed
    // first. It is declared before store in the class, which also makes store the first of the two
    // to be destroyed.
    store = std::make_unique<eng::SettingsStore>(
        (world.tempDir() / "data" / eng::SettingsStore::kFileName).string());
    eng::PlayerPrefs::Install(store.get());
}

MenuTest::~MenuTest() {
    // The destructor body runs before the members are destroyed, so PlayerPrefs lets go of the raw
    // pointer before the unique_ptr frees the store.
    eng::PlayerPrefs::Install(nullptr);
}

std::shared_ptr<eng::Template> MenuTest::BusTemplate(int carID) {
    eng::Engine& e = world.engine();
    e.BeginBatch();
    eng::GameObject* root = world.Create("Showroom" + std::to_string(carID));
    root->SetTag(tag::Player);
    root->AddComponent<VehicleView>()->carID = carID;
    auto* tuned = root->AddComponent<VehicleCamber>();
    // Addresses of the fields in the order of kPivots, so that one index serves both: at i = 2 the
    // object "CamberRL" is created and stored in WheelRL.
    eng::GameObject** fields[5] = {&tuned->WheelFL, &tuned->WheelFR, &tuned->WheelRL,
                                   &tuned->WheelRR, &tuned->AirSus};
    for (int i = 0; i < 5; ++i) {
        eng::GameObject* pivot = world.Create(kPivots[i]);
        // Pivot searches by name from the bus's transform, so each pivot has to hang under the
        // root.
        pivot->transform().SetParent(&root->transform(), false);
        *fields[i] = pivot;
    }
    // The template is taken while the batch is still open, before the source object has woken.
    auto t = eng::Template::FromObject(*root);
    e.EndBatch();
    // The source carries the Player tag. If it stayed, Shown could find it instead of the bus the
    // menu puts on show.
    e.DestroyImmediate(root);
    return t;
}

void MenuTest::Build() {
    eng::Engine& e = world.engine();
    std::vector<std::shared_ptr<eng::Template>> buses;
    // Made before the batch below is opened, because each call begins and ends a batch itself.
    for (int i = 0; i < kBuses; ++i) buses.push_back(BusTemplate(i));
    e.BeginBatch();
    eng::GameObject* root = world.Create("MenuManager");
    menu = root->AddComponent<MenuManager>();
    const char* names[5] = {"PanelGarage", "PanelMap", "PanelGraphic", "PanelControl",
                            "PanelTraffic"};
    for (int i = 0; i < 5; ++i) panels[i] = world.Create(names[i]);
    // Only the garage, index 0, starts visible.
    for (int i = 1; i < 5; ++i) panels[i]->SetActive(false);
    menu->PanelGarage = panels[0];
    menu->PanelMap = panels[1];
    menu->PanelGraphic = panels[2];
    menu->PanelControl = panels[3];
    menu->PanelTraffic = panels[4];
    menu->Uang = world.CreateWith<eng::Text>("Uang");
    menu->Judul = world.CreateWith<eng::Text>("Judul");
    menu->vehicleNameText = world.CreateWith<eng::Text>("NamaBus");
    menu->vehiclePriceText = world.CreateWith<eng::Text>("HargaBus");
    menu->Play = world.Create("Play");
    menu->Buy = world.Create("Buy");
    menu->Shop = world.Create("Shop");
    menu->Shop->SetActive(false);
    menu->SpawnPoint = &world.Create("SpawnPoint")->transform();
    // A place away from the origin, so a test can tell that the bus was really put at the spawn
    // point.
    menu->SpawnPoint->SetPosition({10.0f, 0.0f, 5.0f});
    // The names, the prices and the templates are parallel lists indexed by bus number: bus 1 is
    // "Bus Antarkota" at 7500. Each needs kBuses entries.
    menu->vehicleNames = {"Bus Kota", "Bus Antarkota", "Bus Mini"};
    menu->Values = {4000, 7500, 12000};
    menu->vehicles = buses;
    menu->PanelReset = world.Create("PanelReset");
    menu->PanelReset->SetActive(false);
    menu->PanelShowroom = world.Create("PanelShowroom");
    menu->PanelShowroom->transform().SetParent(&panels[0]->transform(), false);

    // The garage's tuning panel, closed at first.
    tuning = world.Create("CamberAirSus");
    tuning->transform().SetParent(&panels[0]->transform(), false);
    tuning->SetActive(false);
    camber = tuning->AddComponent<CamberManager>();
    camber->menuManager = menu;
    // Makes one slider under the tuning panel, with a range of -10 to 10 on either side of zero.
    auto slider = [&](const char* name) {
        auto* s = world.CreateWith<eng::Slider>(name);
        s->transform().SetParent(&tuning->transform(), false);
        s->minValue = -10.0f;
        s->maxValue = 10.0f;
        return s;
    };
    // The chained assignments give the same slider to the component and to the fixture's own
    // pointer, through which tests can move it.
    camber->airSusSlider = airSus = slider("SliderAirSus");
    camber->frontChamberSlider = front = slider("SliderDepan");
    camber->rearChamberSlider = rear = slider("SliderBelakang");
    menu->PanelTuning = tuning;

    // The trip panel.
    map = panels[1]->AddComponent<MapManager>();
    map->Satu = "Jakarta";
    map->Dua = "Bandung";
    map->Tiga = "Cirebon";
    map->Empat = "Semarang";
    map->Lima = "Solo";
    map->Enam = "Yogyakarta";
    map->Tujuh = "Surabaya";
    map->Delapan = "Malang";
    map->PanelOrigin = world.Create("PanelOrigin");
    map->PanelDestination = world.Create("PanelDestination");
    map->PanelDestination->SetActive(false);
    eng::Text** origins[8] = {&map->Kota1, &map->Kota2, &map->Kota3, &map->Kota4,
                              &map->Kota5, &map->Kota6, &map->Kota7, &map->Kota8};
    eng::Text** labels[8] = {&map->KotaDestination1, &map->KotaDestination2, &map->KotaDestination3,
                             &map->KotaDestination4, &map->KotaDestination5, &map->KotaDestination6,
                             &map->KotaDestination7, &map->KotaDestination8};
    eng::Button** buttons[8] = {&map->Destination1, &map->Destination2, &map->Destination3,
                                &map->Destination4, &map->Destination5, &map->Destination6,
                                &map->Destination7, &map->Destination8};
    // The fields are numbered from 1 and the arrays from 0, so i = 0 fills Kota1, KotaDestination1
    // and Destination1. Origin labels and destination buttons are also kept in the fixture; the
    // destination labels are reached through map only.
    for (int i = 0; i < 8; ++i) {
        *origins[i] = originLabels[i] = world.CreateWith<eng::Text>("Kota" + std::to_string(i + 1));
        *labels[i] = world.CreateWith<eng::Text>("KotaDestination" + std::to_string(i + 1));
        *buttons[i] = destinations[i] =
            world.CreateWith<eng::Button>("Destination" + std::to_string(i + 1));
    }
}

void MenuTest::Wake() {
    world.engine().EndBatch();
    world.StepFrames(1);
}

eng::GameObject* MenuTest::Shown() const {
    return eng::GameObject::FindWithTag(tag::Player);
}

// Null when no bus is on show. The part indexes kPivots directly, so it must be 0 to 4.
eng::Transform* MenuTest::Pivot(int part) const {
    eng::GameObject* bus = Shown();
    return bus ? bus->transform().Find(kPivots[part]) : nullptr;
}

// The number of keys in the store, for comparing before and after a step that may delete some.
int MenuTest::Keys() const {
    return static_cast<int>(store->Keys().size());
}

}  // namespace trayek::testing
