// The scene "Play" read back from the file the content builder wrote: it loads without an error,
// the trip controller's fields point at the HUD objects of their names, the instruments, gear
// panel, wheel and camera are wired, and every binding of a button or a held control names a
// handler its target has.
#include <functional>
#include <set>

#include "content/hud/HudArt.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/PointerEventTrigger.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/camera/CameraController.h"
#include "game/common/Tags.h"
#include "game/input/Setir.h"
#include "game/input/SpeedoMeter.h"
#include "game/input/Transmisi.h"
#include "game/trip/GameManager.h"
#include "tests/game/play/PlayFixture.h"

namespace trayek::testing {
namespace {

// Loads the built scene through the fixture and compares the pointers its components hold with the
// objects found by path, then checks a few values after some frames. ObjectOf lets component
// fields be compared with At like object fields; an unset field becomes null and shows up as a
// mismatch. BindingFault resolves a UI call through the type registry, and the last test applies
// it to the button and trigger calls of the engine's live objects. The tests rely on Start having
// set trip.
eng::GameObject* ObjectOf(const eng::Component* c) {
    return c ? &c->gameObject() : nullptr;
}

TEST_F(PlaySceneTest, LoadsFromItsFileWithTheBusTheStopAndTheFinishPlacedAndNoErrors) {
    // Checked before Start, so a file that was not written is told apart from one that does not
    // load.
    ASSERT_TRUE(std::filesystem::exists(BuiltContent() / "scenes" / "Play.json"));
    ASSERT_TRUE(Start()) << ::testing::PrintToString(Errors());
    // Thirty more frames let errors from the components' updates reach the log, not just those
    // from loading.
    Step(30);
    eng::GameObject* bus = engine().FindWithTag(tag::Player);
    ASSERT_NE(bus, nullptr);
    EXPECT_EQ(trip->player, bus);
    EXPECT_NE(engine().FindObject("HalteKiri"), nullptr) << "the origin stop of left-hand traffic";
    EXPECT_NE(engine().FindWithTag(tag::Finish), nullptr);
    // The driving camera is the one camera that draws to the screen.
    eng::Camera* main = eng::Camera::main();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(&main->gameObject(), At("MainCamera/Kamera"));
    for (eng::Camera* camera : eng::Camera::allCameras()) {
        // A camera with a target texture draws off screen and may stay enabled; another enabled
        // one would draw to the screen beside the main camera.
        if (camera == main || camera->targetTexture) continue;
        EXPECT_FALSE(camera->enabled()) << camera->gameObject().name();
    }
    // Comparing with an empty list, rather than testing for emptiness, prints the logged lines
    // when the check fails.
    EXPECT_EQ(Errors(), std::vector<std::string>{});
}

TEST_F(PlaySceneTest, TheTripControllerFindsEveryHudPartByItsName) {
    // These two names are stored before the scene loads and are expected again below as the texts
    // of Origin and Destination.
    ASSERT_TRUE(Start({{"Kota1", "Terminal Utara"}, {"Kota2", "Terminal Selatan"}}));
    const GameManager& g = *trip;
    // One row of the table: the field name serves the failure message, the path says where the
    // object should be, and the object is what the controller really holds.
    struct Part {
        const char* field;
        std::string path;
        eng::GameObject* object;
    };
    const std::vector<Part> parts = {
        {"PanelTopMenu", "CanvasHUD/PanelTopMenu", g.PanelTopMenu},
        {"PanelSembunyi", "CanvasHUD/PanelSembunyi", ObjectOf(g.PanelSembunyi)},
        {"PanelKontrol", kControls, g.PanelKontrol},
        {"PanelFinish", "CanvasHUD/PanelFinish", g.PanelFinish},
        {"PanelLoadingMap", "CanvasPeta/PanelLoadingMap", g.PanelLoadingMap},
        {"CanvasLoading", "CanvasLoading", g.CanvasLoading},
        {"loadingBar", "CanvasLoading/LoadingBar", ObjectOf(g.loadingBar)},
        {"screenFade", "CanvasFade/ScreenFade", ObjectOf(g.screenFade)},
        {"KontrolSetir", kControls + "/KontrolSetir", g.KontrolSetir},
        {"KontrolTombol", kControls + "/KontrolTombol", g.KontrolTombol},
        {"ButtonBukaPintu", kControls + "/ButtonBukaPintu", g.ButtonBukaPintu},
        {"ButtonPickup", kControls + "/ButtonPickup", g.ButtonPickup},
        {"ButtonKapal", kControls + "/ButtonKapal", g.ButtonKapal},
        {"ButtonPintuKapal", kControls + "/ButtonKapal/TombolPintuKapal", g.ButtonPintuKapal},
        {"Uang", "CanvasHUD/PanelTopMenu/Uang", ObjectOf(g.Uang)},
        {"gaji", "CanvasHUD/PanelTopMenu/gaji", ObjectOf(g.gaji)},
        {"Origin", "CanvasHUD/PanelRute/Origin", ObjectOf(g.Origin)},
        {"Destination", "CanvasHUD/PanelRute/Destination", ObjectOf(g.Destination)},
        {"IndRetingKiri", kControls + "/PanelDasbor/IndRetingKiri", ObjectOf(g.IndRetingKiri)},
        {"IndRetingKanan", kControls + "/PanelDasbor/IndRetingKanan", ObjectOf(g.IndRetingKanan)},
        {"IndLampu", kControls + "/PanelDasbor/IndLampu", ObjectOf(g.IndLampu)},
        {"IndLampuJauh", kControls + "/PanelDasbor/IndLampuJauh", ObjectOf(g.IndLampuJauh)},
        {"cameraControl", "MainCamera", ObjectOf(g.cameraControl)},
    };
    for (const Part& p : parts) {
        // Must come before the comparison: a missing object and an unset field are both null and
        // would compare as equal.
        ASSERT_NE(At(p.path), nullptr) << p.path;
        EXPECT_EQ(p.object, At(p.path)) << p.field;
    }

    // As the trip starts: no dialog, no context button, the wheel (no steering mode stored).
    for (const eng::GameObject* hidden :
         {g.PanelFinish, g.PanelLoadingMap, g.CanvasLoading, g.ButtonBukaPintu, g.ButtonPickup,
          g.ButtonKapal, g.KontrolTombol})
        EXPECT_FALSE(hidden->activeInHierarchy()) << hidden->name();
    // activeInHierarchy takes the parents into account, so a panel that is switched on below a
    // hidden parent fails here.
    for (const eng::GameObject* shown : {g.PanelTopMenu, g.PanelKontrol, g.KontrolSetir})
        EXPECT_TRUE(shown->activeInHierarchy()) << shown->name();
    EXPECT_EQ(g.Origin->text, "Terminal Utara");
    EXPECT_EQ(g.Destination->text, "Terminal Selatan");
    // The amount is the one Start stored from Keuangan::startingCurrency, shown with a thousands
    // separator, so this text has to follow that constant.
    EXPECT_EQ(g.Uang->text, "4,000");
    // The controller keeps this colour as its own copy, so it must match the lamp while the lamp
    // is idle.
    EXPECT_EQ(g.originalColor, g.IndRetingKiri->color)
        << "the idle lamp colour, taken on the first frame";

    // The fade covers the first picture and lifts within about two seconds; it never takes a
    // pointer from the controls under it.
    EXPECT_FALSE(g.screenFade->raycastTarget);
    // Not compared with exactly 1, because Start has already run a frame and the fade may have
    // begun.
    EXPECT_GT(g.screenFade->color.a, 0.9f);
    // At 60 frames a second, 130 frames come to about 2.17 seconds, a little more than the fade
    // needs.
    Step(130);
    // Accepts values below zero too, since a fade that subtracts a step per frame can overshoot.
    EXPECT_LE(g.screenFade->color.a, 0.0f);
}

TEST_F(PlaySceneTest, TheWheelGearPanelInstrumentsAndCameraAreWiredToTheirParts) {
    ASSERT_TRUE(Start());
    // A few frames let the components fill in what they look up or compute while running before
    // their fields are read.
    Step(5);
    eng::GameObject* bus = engine().FindWithTag(tag::Player);

    auto* wheel = At(kControls + "/KontrolSetir")->GetComponent<Setir>();
    ASSERT_NE(wheel, nullptr);
    ASSERT_NE(wheel->setir, nullptr);
    // The wheel graphic is a child of the object that carries Setir, so the component and the part
    // it turns have different paths.
    EXPECT_EQ(&wheel->setir->gameObject(), At(kControls + "/KontrolSetir/RodaSetir"));
    EXPECT_NE(wheel->canvasGroup, nullptr);
    EXPECT_NE(wheel->eventTrigger, nullptr);
    EXPECT_FLOAT_EQ(wheel->canvasGroup->alpha(), wheel->defaultAlpha) << "idle: half transparent";
    const eng::Vec2 centre = ScreenCentre(kControls + "/KontrolSetir/RodaSetir");
    // The centre is worked out here from the wheel graphic's corners; a hundredth of a pixel
    // leaves room for float rounding.
    EXPECT_NEAR(wheel->wheelCenter.x, centre.x, 0.01f);
    EXPECT_NEAR(wheel->wheelCenter.y, centre.y, 0.01f);

    auto* gears = At(kControls + "/PanelTransmisi")->GetComponent<Transmisi>();
    ASSERT_NE(gears, nullptr);
    EXPECT_EQ(gears->player, bus);
    EXPECT_NE(gears->vehicleController, nullptr);
    const std::string panel = kControls + "/PanelTransmisi/";
    EXPECT_EQ(gears->persenelengP, At(panel + "TombolP"));
    EXPECT_EQ(gears->persenelengR, At(panel + "TombolR"));
    EXPECT_EQ(gears->persenelengN, At(panel + "TombolN"));
    EXPECT_EQ(gears->persenelengD, At(panel + "TombolD"));
    EXPECT_EQ(gears->handBrake, At(panel + "TombolRemTangan"));
    // The three pedals sit under PanelPedal, beside the gear panel and not inside it, so their
    // paths start again from the controls panel.
    EXPECT_EQ(gears->Maju, At(kControls + "/PanelPedal/Maju"));
    EXPECT_EQ(gears->Mundur, At(kControls + "/PanelPedal/Mundur"));
    EXPECT_EQ(gears->Netral, At(kControls + "/PanelPedal/Netral"));
    EXPECT_EQ(ObjectOf(gears->IndParkir), At(kControls + "/PanelDasbor/IndParkir"));
    // The warnings are checked for presence and for being hidden, not for their place in the
    // scene. The asserts guard the two dereferences that follow.
    ASSERT_NE(gears->warningGear, nullptr);
    ASSERT_NE(gears->warningBrake, nullptr);
    EXPECT_FALSE(gears->warningGear->activeSelf());
    EXPECT_FALSE(gears->warningBrake->activeSelf());
    // The bus starts in drive: D lit, the forward pedal showing, nothing holding the bus.
    EXPECT_EQ(gears->persenelengD->GetComponent<eng::UiImage>()->color, Transmisi::kSelected);
    EXPECT_EQ(gears->persenelengP->GetComponent<eng::UiImage>()->color, Transmisi::kUnselected);
    EXPECT_TRUE(gears->Maju->activeSelf());
    EXPECT_FALSE(gears->Mundur->activeSelf());
    EXPECT_FALSE(gears->Netral->activeSelf());
    // Both flags are checked because the gear panel keeps them as separate fields, and either
    // could be left set while the buttons look right.
    EXPECT_FALSE(gears->RemStatus);
    EXPECT_FALSE(gears->isHandbrake);

    // The needles rest where the dial artwork paints zero.
    auto* speedo = At(kControls + "/PanelDasbor")->GetComponent<SpeedoMeter>();
    ASSERT_NE(speedo, nullptr);
    EXPECT_EQ(speedo->player, bus);
    EXPECT_EQ(speedo->needleSpeed, At(kControls + "/PanelDasbor/DialKecepatan/JarumKecepatan"));
    EXPECT_EQ(speedo->needleRPM, At(kControls + "/PanelDasbor/DialPutaran/JarumPutaran"));
    EXPECT_EQ(ObjectOf(speedo->GearText), At(kControls + "/PanelDasbor/DialKecepatan/TeksGigi"));
    EXPECT_EQ(ObjectOf(speedo->RPMText), At(kControls + "/PanelDasbor/DialPutaran/TeksPutaran"));
    // The limits are compared with the constants of the HUD art, so the needle's sweep and the
    // painted scale cannot drift apart unnoticed when one of them is changed.
    EXPECT_FLOAT_EQ(speedo->startAngleSpeed, content::hud::kSpeedScale.startAngle);
    EXPECT_FLOAT_EQ(speedo->endAngleSpeed, content::hud::kSpeedScale.endAngle);
    EXPECT_FLOAT_EQ(speedo->maxSpeed, content::hud::kSpeedScale.max);
    EXPECT_FLOAT_EQ(speedo->startAngle, content::hud::kRpmScale.startAngle);
    EXPECT_FLOAT_EQ(speedo->maxRPM, content::hud::kRpmScale.max);
    // This is a live reading, unlike the limits above, so 0.5 is allowed for a bus that is still
    // settling slightly.
    EXPECT_NEAR(speedo->anglespeed, content::hud::kSpeedScale.startAngle, 0.5f) << "the bus stands";
    EXPECT_EQ(speedo->GearText->text, "1");
    // The text only has to be filled in, as its number depends on how fast the engine is turning
    // at this frame.
    EXPECT_FALSE(speedo->RPMText->text.empty());

    auto* camera = At("MainCamera")->GetComponent<CameraController>();
    ASSERT_NE(camera, nullptr);
    // The camera holds the bus's transform, whereas the gear panel and the instruments hold its
    // object.
    EXPECT_EQ(camera->player, &bus->transform());
    EXPECT_EQ(camera->CameraLooks, At(kControls + "/TombolLirik"));
    EXPECT_FALSE(camera->CameraLooks->activeSelf()) << "the follow view has no glance buttons";
    // The cinematic part has its own pointer to the trip controller, which must be the same one
    // that the tag lookup in Start found.
    EXPECT_EQ(camera->cinematic.gameManager, trip);
    EXPECT_EQ(camera->mode, CameraController::Follow);
}

// Empty when the call's target carries a component of the named type (or a type derived from it)
// whose registered methods include the call's method; otherwise what is wrong.
std::string BindingFault(const eng::UiCall& call) {
    if (!call.target) return "no target";
    for (const auto& c : call.target->components()) {
        if (c->destroyed()) continue;
        // Climbs from the component's actual type through its bases, so a call that names a base
        // type also matches a component derived from it.
        for (const eng::TypeInfo* t = eng::TypeRegistry::Get().Of(*c); t; t = t->base) {
            if (t->name != call.component) continue;
            // The method is looked up on the actual type, not on the base whose name matched, so a
            // method registered only for the derived type counts as well.
            if (eng::TypeRegistry::Get().Of(*c)->FindMethod(call.method)) return "";
            // The first component of a matching type settles the answer; a second one on the same
            // object is not tried.
            return call.component + " has no method " + call.method;
        }
    }
    // Reached when no live component matched by type, as with the Transmisi call on the trip
    // controller in the test below.
    return "\"" + call.target->name() + "\" has no " + call.component;
}

TEST_F(PlaySceneTest, EveryBindingNamesAHandlerItsTargetHas) {
    ASSERT_TRUE(Start());
    // The check itself: a handler or a component that does not exist is a fault.
    eng::GameObject* controller = eng::GameObject::FindWithTag(tag::GameController);
    ASSERT_NE(controller, nullptr);
    // One good and two bad calls prove the check first; if it returned an empty string for
    // everything, the scan below would pass without testing anything.
    EXPECT_EQ(BindingFault({controller, "GameManager", "TombolHorn"}), "");
    EXPECT_EQ(BindingFault({controller, "GameManager", "TombolTidakAda"}),
              "GameManager has no method TombolTidakAda");
    EXPECT_EQ(BindingFault({controller, "Transmisi", "buttonP"}),
              "\"" + controller->name() + "\" has no Transmisi");

    // Counts each call, repeats included, while the set keeps each handler once.
    int bindings = 0;
    std::set<std::string> handlers;
    auto check = [&](const eng::UiCall& call, const std::string& where) {
        ++bindings;
        EXPECT_EQ(BindingFault(call), "") << where;
        // The key uses the component name as the call writes it, for example
        // "GameManager.TombolHorn", and the list below must spell it the same way.
        handlers.insert(call.component + "." + call.method);
    };
    // Goes through the engine's whole object list, which also holds inactive objects, so the
    // buttons of hidden dialogs are checked too.
    for (const auto& o : engine().objects()) {
        if (o->destroyed()) continue;
        if (auto* b = o->GetComponent<eng::Button>())
            for (const eng::UiCall& call : b->onClick.calls) check(call, o->name() + " onClick");
        // Not an alternative to the button: an object may carry both, and then the calls of both
        // are checked.
        if (auto* t = o->GetComponent<eng::PointerEventTrigger>())
            for (const eng::PointerTriggerEntry& e : t->triggers)
                for (const eng::UiCall& call : e.calls) check(call, o->name() + " trigger");
    }
    // Guards against a scan that finds little or nothing, in which case the checks inside it would
    // pass for lack of calls.
    EXPECT_GE(bindings, 40);
    // Every handler of the HUD's Parts is reached by some control.
    for (const char* h : {"GameManager.SembunyiKontrol",
                          "GameManager.AngkutPenumpang",
                          "GameManager.PickupBarang",
                          "GameManager.TombolLampuUtama",
                          "GameManager.TombolLampuJauh",
                          "GameManager.TombolLampuJauhMati",
                          "GameManager.TombolLampuRem",
                          "GameManager.TombolLampuRemMati",
                          "GameManager.TombolLampuMundur",
                          "GameManager.TombolLampuMundurMati",
                          "GameManager.TombolLampuStrobo",
                          "GameManager.TombolLampuKiri",
                          "GameManager.TombolLampuKanan",
                          "GameManager.TombolLampuHazard",
                          "GameManager.TombolHorn",
                          "GameManager.TombolSpecialHorn",
                          "GameManager.TombolWiper",
                          "GameManager.BukaPintuKiri",
                          "GameManager.BukaPintuKanan",
                          "GameManager.BukaPintuAtas",
                          "GameManager.BukaPintuBawah",
                          "GameInput.VehicleAccel",
                          "GameInput.VehicleBrake",
                          "GameInput.VehicleSteer",
                          "Transmisi.buttonP",
                          "Transmisi.buttonR",
                          "Transmisi.buttonN",
                          "Transmisi.buttonD",
                          "Transmisi.tombolHandbrake",
                          "Transmisi.tombolWarningHandbrake",
                          "Transmisi.showWarningGear",
                          "CameraController.NextCameraMode",
                          "CameraRotate.KeKiri",
                          "CameraRotate.NoKiri",
                          "CameraRotate.KeKanan",
                          "CameraRotate.NoKanan"})
        EXPECT_TRUE(handlers.count(h)) << h << " is bound to no control";

    // Every dialog, travel and context button is bound to its handler.
    for (const auto& [button, handler] : std::vector<std::pair<std::string, std::string>>{
             {"CanvasHUD/PanelFinish/TombolFinishYes", "TombolFinishYes"},
             {"CanvasHUD/PanelFinish/TombolFinishNo", "TombolFinishNo"},
             {"CanvasHUD/PanelFinish/TombolInstagram", "TombolInstagram"},
             {"CanvasHUD/PanelFinish/TombolYoutube", "TombolYoutube"},
             {"CanvasHUD/PanelShop/TombolTeleportIklan", "TombolTeleport"},
             {"CanvasHUD/PanelShop/TombolTutupShop", "TombolTutupShop"},
             {"CanvasPeta/PanelLoadingMap/TombolNextMap", "TombolNextMap"},
             {"CanvasHUD/PanelTopMenu/TombolTeleport", "TombolTeleport"},
             {"CanvasHUD/PanelTopMenu/TombolTeleportBayar", "teleportPlayerPay"},
             {"CanvasHUD/PanelTopMenu/TombolHome", "KembaliKemenu"},
             {kControls + "/ButtonKapal", "TombolKapalMaju"},
             {kControls + "/ButtonKapal/TombolPintuKapal", "TombolPintuKapal"}}) {
        // Names the missing button and stops before the next line would dereference null.
        ASSERT_NE(At(button), nullptr) << button;
        const auto& calls = At(button)->GetComponent<eng::Button>()->onClick.calls;
        // Exactly one call is required: none would make the index below invalid, and a second
        // would make one press run two handlers.
        ASSERT_EQ(calls.size(), 1u) << button;
        // Compares the method name alone; the next check confirms that the target has a component
        // offering it. TombolTeleport is expected on two buttons, so the message gives the
        // button's path.
        EXPECT_EQ(calls[0].method, handler) << button;
        EXPECT_EQ(BindingFault(calls[0]), "") << button;
    }
}

}  // namespace
}  // namespace trayek::testing
