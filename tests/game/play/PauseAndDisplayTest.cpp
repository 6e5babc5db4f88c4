// The pause panel, the UI size and the colour-blind colours of the built driving scene, worked
// through their buttons: pausing stops game time (the bus, the physics and the routines waiting
// on game time) while the panel keeps answering; the UI size is stored, applied to every canvas
// and applied again at the next start; the safe colours reach the GPS line, the HUD's warnings
// and the turn-signal blink, and go back when switched off.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Runtime.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiNavigation.h"
#include "engine/ui/UiSystem.h"
#include "game/common/ColourPalette.h"
#include "game/common/SettingsKeys.h"
#include "game/common/Tags.h"
#include "game/common/WarnaAman.h"
#include "game/input/ControlBindings.h"
#include "game/input/GameInput.h"
#include "game/input/MenuJeda.h"
#include "game/traffic/Perempatan.h"
#include "game/trip/GameManager.h"
#include "tests/game/play/PlayFixture.h"

namespace trayek::testing {
namespace {

const std::string kPanel = "CanvasJeda/PanelJeda";
// Strings at this level are built from top to bottom within the file, so kPanel must stay above
// kMain.
const std::string kMain = kPanel + "/HalamanUtama";

class PauseAndDisplayTest : public PlaySceneTest {
  protected:
    // Presses the button itself and then runs one frame. Frames go on while the game is paused,
    // since only the time scale is zero, so this works on the pause panel too.
    void Press(const std::string& path) {
        eng::GameObject* o = At(path);
        ASSERT_NE(o, nullptr) << path;
        ASSERT_TRUE(o->activeInHierarchy()) << path;
        o->GetComponent<eng::Button>()->Press();
        Step();
    }
    MenuJeda& pause() { return *At("CanvasJeda")->GetComponent<MenuJeda>(); }
    eng::Transform& bus() { return engine().FindWithTag(tag::Player)->transform(); }
    // Corner 0 is the lower left and corner 2 the upper right, so this is the width after every
    // canvas scale has been applied. It shows whether a size change really reached the control.
    float Width(const std::string& path) {
        const auto corners = At(path)->GetComponent<eng::RectTransform>()->GetWorldCorners();
        return corners[2].x - corners[0].x;
    }
};

TEST_F(PauseAndDisplayTest, PausingStopsGameTimeTheBusAndTheRoutinesWhileThePanelWorks) {
    ASSERT_TRUE(Start());
    Step(10);
    Press(kControls + "/PanelTransmisi/TombolD");
    // The amount is written directly instead of through a touch. It is written again after pausing
    // and after resuming, so the test does not depend on whether either of them clears it.
    GameInput::accelAmount = 1.0f;  // the gas pedal held down
    Step(120);
    // The turn signal starts a blink routine that waits on game time, which makes it a witness for
    // the pause.
    Press(kControls + "/PanelSaklar/TombolRetingKiri");
    ASSERT_TRUE(trip->isKiri);

    Press("CanvasHUD/PanelTopMenu/TombolJeda");
    ASSERT_TRUE(pause().paused());
    EXPECT_TRUE(At(kPanel)->activeInHierarchy());
    EXPECT_EQ(eng::Time::timeScale(), 0.0f);
    EXPECT_EQ(engine().GetSystem<eng::AudioSystem>()->masterVolume(), 0.0f);  // the world is silent
    GameInput::accelAmount = 1.0f;                                            // still held down
    // Position, time and lamp colour are noted after the frame that Press has run, so the pause is
    // already in force.
    const eng::Vec3 at = bus().position();
    const double time = engine().time().time;
    const eng::Color blink = trip->IndRetingKiri->color;
    for (int i = 0; i < 90; ++i) {
        Step();
        // Checked on every frame, because a lamp that had blinked an even number of times would
        // show the same colour again at the end.
        ASSERT_EQ(trip->IndRetingKiri->color, blink) << "the blink routine ran on frame " << i;
    }
    // Exact equality is meant: with the time scale at zero even a tiny physics movement would be
    // wrong.
    EXPECT_EQ(bus().position(), at);
    EXPECT_EQ(engine().time().time, time);

    // The panel still answers: its pages, the help overlay.
    Press(kMain + "/TombolKontrol");
    EXPECT_TRUE(At(kPanel + "/HalamanKontrol")->activeInHierarchy());
    EXPECT_FALSE(At(kMain)->activeInHierarchy());
    const std::string rows = kPanel + "/HalamanKontrol/DaftarKontrol";
    EXPECT_EQ(At(rows)->transform().childCount(),
              static_cast<int>(ControlBindings::Current().actions().size()));
    EXPECT_EQ(At(rows + "/Baris0/Kunci")->GetComponent<eng::Text>()->text,
              ControlBindings::Current().Describe("throttle"));
    // Rebinding from the page: the row of the horn, then the new key.
    const auto& actions = ControlBindings::Current().actions();
    // Rows are named by the position of their action, so the index of the horn in the list is also
    // the number of its row. An id that was not found would give the size of the list, and Press
    // would then fail because no such row exists.
    const size_t horn =
        static_cast<size_t>(std::find_if(actions.begin(), actions.end(),
                                         [](const ControlAction& a) { return a.id == "horn"; }) -
                            actions.begin());
    // Pressing a row starts waiting for a key, and the status text names the action being changed.
    Press(rows + "/Baris" + std::to_string(horn));
    EXPECT_NE(
        At(kPanel + "/HalamanKontrol/TeksStatus")->GetComponent<eng::Text>()->text.find("Klakson"),
        std::string::npos);
    // The key has to be down during a frame for the page to notice it, so the step lies between
    // press and release.
    engine().input().SetKey('h', true);
    Step();
    engine().input().SetKey('h', false);
    // Only the keyboard key is replaced, from K to H; the gamepad button Y of the same action
    // stays.
    EXPECT_EQ(
        At(rows + "/Baris" + std::to_string(horn) + "/Kunci")->GetComponent<eng::Text>()->text,
        "H, Pad Y");
    Press(kPanel + "/HalamanKontrol/TombolReset");
    EXPECT_EQ(ControlBindings::Current().Describe("horn"), "K, Pad Y");
    Press(kPanel + "/HalamanKontrol/TombolKembali");
    Press(kMain + "/TombolBantuan");
    EXPECT_TRUE(At("CanvasJeda/PanelBantuan")->activeInHierarchy());
    EXPECT_EQ(At("CanvasJeda/PanelBantuan/TeksBantuan")->GetComponent<eng::Text>()->text,
              ControlBindings::Current().HelpText());
    Press("CanvasJeda/PanelBantuan/TombolTutupBantuan");

    Press(kMain + "/TombolLanjut");
    EXPECT_FALSE(pause().paused());
    EXPECT_FALSE(At(kPanel)->activeInHierarchy());
    EXPECT_EQ(eng::Time::timeScale(), 1.0f);
    EXPECT_EQ(engine().GetSystem<eng::AudioSystem>()->masterVolume(), 1.0f);
    GameInput::accelAmount = 1.0f;
    Step(30);
    // Compared with the position held during the pause, so this shows that the physics has started
    // again and not just the clock.
    EXPECT_GT(glm::distance(bus().position(), at), 0.1f);
    EXPECT_GT(engine().time().time, time);
}

TEST_F(PauseAndDisplayTest, ThePanelGoingAwayWhilePausedLetsTimeRunAgain) {
    ASSERT_TRUE(Start());
    Step(5);
    Press("CanvasHUD/PanelTopMenu/TombolJeda");
    ASSERT_EQ(eng::Time::timeScale(), 0.0f);
    // The time scale is global, so a panel that went away without restoring it would leave
    // everything after it standing still. Switching the canvas off must therefore end the pause
    // without any button being pressed.
    At("CanvasJeda")->SetActive(false);  // as when its scene is unloaded
    EXPECT_EQ(eng::Time::timeScale(), 1.0f);
    EXPECT_EQ(MenuJeda::Active(), nullptr);
}

TEST_F(PauseAndDisplayTest, TheUiSizeIsStoredAppliedToEveryCanvasAndKeptWithinItsLimits) {
    ASSERT_TRUE(Start());
    Step(5);
    // Despite its name this is the D button of the gear panel; its width is used to measure the
    // size of the HUD.
    const std::string pedal = kControls + "/PanelTransmisi/TombolD";
    const float before = Width(pedal);
    auto* ui = engine().GetSystem<eng::UiSystem>();
    EXPECT_EQ(ui->userScale(), 1.0f);
    Press("CanvasHUD/PanelTopMenu/TombolJeda");
    // Each press adds 0.1, so three presses lead from 1.0 to 1.3. The store, the UI system and the
    // label are then checked separately, because any one of them could lag behind.
    Press(kMain + "/TombolSkalaNaik");
    Press(kMain + "/TombolSkalaNaik");
    Press(kMain + "/TombolSkalaNaik");
    EXPECT_FLOAT_EQ(eng::PlayerPrefs::GetFloat(SettingsKeys::SkalaUI), 1.3f);
    EXPECT_FLOAT_EQ(ui->userScale(), 1.3f);
    EXPECT_EQ(At(kMain + "/TeksSkala")->GetComponent<eng::Text>()->text, "Ukuran UI 130%");
    for (const char* root : {"CanvasLoading", "CanvasFade"}) {
        const auto* canvas = At(root)->GetComponent<eng::Canvas>();
        // The chosen size multiplies the scale that the canvas works out for the screen and does
        // not replace it.
        EXPECT_FLOAT_EQ(canvas->scale(), 1.3f * canvas->ScreenScaleFor(canvas->screenSize()))
            << root;
    }
    // The HUD fills a 16:9 screen edge to edge at 100 %: it has no room to grow there, and keeps
    // the screen's own scale rather than run off it.
    const auto* hud = At("CanvasHUD")->GetComponent<eng::Canvas>();
    // The next check holds only on a 16:9 screen, so that is made sure first. Whole-number
    // products avoid rounding: 1280 * 9 and 720 * 16 are both 11520.
    EXPECT_EQ(engine().input().screenWidth() * 9, engine().input().screenHeight() * 16);
    EXPECT_FLOAT_EQ(hud->scale(), hud->ScreenScaleFor(hud->screenSize()));
    // The pause panel grows only as far as its pages still fit the screen whole.
    const auto* pauseCanvas = At("CanvasJeda")->GetComponent<eng::Canvas>();
    // Only growth is required here, not the full 1.3, since the limit set by its pages may hold
    // this canvas below that.
    EXPECT_GT(pauseCanvas->scale(), pauseCanvas->ScreenScaleFor(pauseCanvas->screenSize()));
    Press(kMain + "/TombolKontrol");
    for (const char* page : {"/HalamanKontrol", "/HalamanKontrol/TombolKembali"}) {
        const auto corners =
            At(kPanel + page)->GetComponent<eng::RectTransform>()->GetWorldCorners();
        // The lower edge must not fall below the screen and the upper edge must not rise above it,
        // so neither the page nor its back button is cut off.
        EXPECT_GE(corners[0].y, 0.0f) << page;
        EXPECT_LE(corners[2].y, static_cast<float>(engine().input().screenHeight())) << page;
    }
    Press(kPanel + "/HalamanKontrol/TombolKembali");
    EXPECT_NEAR(Width(pedal), before, 0.01f * before);
    // Twelve presses from 1.3 would reach 2.5 without a limit, and twelve down from 1.5 would
    // reach 0.3. The stored value must stop at 1.5 and at 0.8, so the limits apply to what is
    // saved and not only to what is shown.
    for (int i = 0; i < 12; ++i) Press(kMain + "/TombolSkalaNaik");
    EXPECT_FLOAT_EQ(eng::PlayerPrefs::GetFloat(SettingsKeys::SkalaUI), 1.5f);
    for (int i = 0; i < 12; ++i) Press(kMain + "/TombolSkalaTurun");
    EXPECT_FLOAT_EQ(eng::PlayerPrefs::GetFloat(SettingsKeys::SkalaUI), 0.8f);
    // Moves to 0.9, so that the return to 1.0 after the key is deleted is a real change.
    Press(kMain + "/TombolSkalaNaik");
    // The full reset (or the console) changes the store behind the panel's back: it follows.
    eng::PlayerPrefs::DeleteKey(SettingsKeys::SkalaUI);
    // No button is pressed here: one ordinary frame must be enough to notice that the stored value
    // has gone and to fall back to 100 %.
    Step();
    EXPECT_FLOAT_EQ(ui->userScale(), 1.0f);
    EXPECT_EQ(At(kMain + "/TeksSkala")->GetComponent<eng::Text>()->text, "Ukuran UI 100%");
    Press(kMain + "/TombolSkalaTurun");

    // The next run starts at the stored size, before anything is pressed.
    runtime.reset();
    // The stored settings outlive the runtime, but its objects do not. Pointers such as ui and hud
    // are invalid from here on, so the UI system is asked for again.
    ASSERT_TRUE(Start());
    EXPECT_FLOAT_EQ(engine().GetSystem<eng::UiSystem>()->userScale(), 0.9f);
    // The HUD cannot grow on this screen, but it can shrink, so the full factor of 0.9 shows in
    // the button's width.
    EXPECT_NEAR(Width(pedal), 0.9f * before, 0.01f * before);
}

TEST_F(PauseAndDisplayTest, TheGamepadReachesEveryControlOfEveryPageAndWorksThem) {
    ASSERT_TRUE(Start());
    Step(5);
    // One frame down and one frame up, so that the next call counts as a new press and not as the
    // same button still being held.
    auto pad = [&](const char* button) {
        engine().input().SetButton(std::string("gamepad ") + button, true);
        Step();
        engine().input().SetButton(std::string("gamepad ") + button, false);
        Step();
    };
    auto name = [](const eng::Selectable* s) { return s ? s->gameObject().name() : "(none)"; };
    MenuJeda& jeda = pause();
    Press("CanvasHUD/PanelTopMenu/TombolJeda");
    EXPECT_EQ(name(jeda.selected()), "TombolLanjut") << "a page opens on its first control";

    // From the first control, steps in the four directions reach every control a pointer can.
    const eng::Vec2 ways[] = {{0, 1}, {0, -1}, {-1, 0}, {1, 0}};
    const std::string pages[] = {kMain, kPanel + "/HalamanKontrol", "CanvasJeda/PanelBantuan"};
    for (const std::string& page : pages) {
        if (page == kPanel + "/HalamanKontrol") jeda.TombolKontrol();
        if (page == "CanvasJeda/PanelBantuan") jeda.TombolBantuan();
        Step();
        ASSERT_TRUE(At(page)->activeInHierarchy()) << page;
        const std::vector<eng::Selectable*> targets = eng::UiNavigation::Targets(*At(page));
        ASSERT_FALSE(targets.empty()) << page;
        ASSERT_NE(jeda.selected(), nullptr) << page;
        // A search that spreads from the selected control: each control found is tried in all four
        // directions and new ones are added at the end. The list grows while it is walked, so the
        // loop uses an index; push_back could make an iterator invalid.
        std::vector<eng::Selectable*> reached = {jeda.selected()};
        for (size_t i = 0; i < reached.size(); ++i)
            for (eng::Vec2 way : ways)
                if (eng::Selectable* next = eng::UiNavigation::Next(targets, reached[i], way);
                    next && std::find(reached.begin(), reached.end(), next) == reached.end())
                    reached.push_back(next);
        for (eng::Selectable* t : targets)
            EXPECT_NE(std::find(reached.begin(), reached.end(), t), reached.end())
                << name(t) << " on " << page << " cannot be reached with the pad";
        // The help button works as a toggle, so the same call that opened the overlay closes it,
        // while the controls page is left with the back button. Either way the main page is
        // showing again before the next round.
        if (page == "CanvasJeda/PanelBantuan") jeda.TombolBantuan();
        if (page == kPanel + "/HalamanKontrol") jeda.TombolKembali();
        Step();
    }

    // The pad itself: the d-pad steps, A presses, the stick steps once per push, B goes back.
    ASSERT_EQ(name(jeda.selected()), "TombolLanjut");
    pad("dpdown");
    EXPECT_EQ(name(jeda.selected()), "TombolKontrol");
    pad("a");
    ASSERT_TRUE(At(kPanel + "/HalamanKontrol")->activeInHierarchy());
    EXPECT_EQ(name(jeda.selected()), "Baris0");
    // Positive y on the stick means down, so the selection goes from Baris0 to Baris1. Holding it
    // for ten frames must not repeat the step, and it has to return to the centre before it can
    // count again.
    engine().input().SetAxis("gamepad lefty", 1.0f);  // held down for a while: one step
    Step(10);
    engine().input().SetAxis("gamepad lefty", 0.0f);
    Step();
    EXPECT_EQ(name(jeda.selected()), "Baris1");
    pad("dpright");
    // The rows fill one column from top to bottom before the next, ten to a column, so the
    // neighbour of row 1 is row 11.
    EXPECT_EQ(name(jeda.selected()), "Baris11") << "the same row of the other column";
    pad("a");
    EXPECT_TRUE(jeda.capturing()) << "the row waits for its new key";
    // While a row waits for a key, Escape only ends the waiting. Had it also left the page, the
    // next B would already have resumed the game, and the check that it is still paused would
    // fail.
    engine().input().SetKey(eng::key::Escape, true);
    Step();
    engine().input().SetKey(eng::key::Escape, false);
    Step();
    EXPECT_FALSE(jeda.capturing());
    pad("b");
    EXPECT_TRUE(At(kMain)->activeInHierarchy());
    EXPECT_TRUE(jeda.paused());
    pad("b");
    EXPECT_FALSE(jeda.paused()) << "back from the first page resumes the trip";
    EXPECT_EQ(eng::Time::timeScale(), 1.0f);
}

TEST_F(PauseAndDisplayTest, TheMenusGraphicsPanelChangesTheSameSettings) {
    ASSERT_TRUE(StartFresh("Menu"));
    Step(2);
    // The graphics panel is inactive until its tab is pressed, and Press refuses inactive objects,
    // so the tab is opened first.
    eng::GameObject* tab = engine().FindObject("TombolGrafik");
    ASSERT_NE(tab, nullptr);
    tab->GetComponent<eng::Button>()->Press();
    Step();
    const std::string row = "CanvasMenu/PanelGraphic/PanelTampilan";
    Press(row + "/TombolSkalaNaik");
    Press(row + "/TombolSkalaNaik");
    // Two steps from 1.0 give 1.2 under the same key that the pause panel uses, so a size chosen
    // in the menu also holds while driving.
    EXPECT_FLOAT_EQ(eng::PlayerPrefs::GetFloat(SettingsKeys::SkalaUI), 1.2f);
    EXPECT_FLOAT_EQ(engine().GetSystem<eng::UiSystem>()->userScale(), 1.2f);
    EXPECT_EQ(At(row + "/TeksSkala")->GetComponent<eng::Text>()->text, "Ukuran UI 120%");
    Press(row + "/TombolButaWarna");
    EXPECT_TRUE(ColourPalette::SafeChosen());
    EXPECT_EQ(At(row + "/TombolButaWarna/Teks")->GetComponent<eng::Text>()->text,
              "Warna aman buta warna: Nyala");
}

TEST_F(PauseAndDisplayTest, AStoredSizeOutsideTheLimitsIsHeldToThem) {
    ASSERT_TRUE(Start());
    // Writes past the buttons, which stop at the limit themselves. The value must therefore be
    // limited again when it is read at the start.
    eng::PlayerPrefs::SetFloat(SettingsKeys::SkalaUI, 9.0f);
    runtime.reset();
    ASSERT_TRUE(Start());
    EXPECT_FLOAT_EQ(engine().GetSystem<eng::UiSystem>()->userScale(), SettingsKeys::kMaxSkalaUI);
}

TEST_F(PauseAndDisplayTest, TheSafeColoursReachTheRouteTheWarningsAndTheSignalAndGoBack) {
    ASSERT_TRUE(Start());
    Step(5);
    const Palette& safe = ColourPalette::Safe();
    auto* line = engine().FindObject("PathnetGPS")->GetComponent<eng::LineRenderer>();
    auto* warning = At(kControls + "/PeringatanGigi")->GetComponent<eng::UiImage>();
    const eng::Color lineBefore = line->startColor, warningBefore = warning->color;
    // If the ordinary colour equalled the safe one, the later comparisons would pass without any
    // change having happened.
    EXPECT_NE(lineBefore, safe.gpsLine);

    Press("CanvasHUD/PanelTopMenu/TombolJeda");
    Press(kMain + "/TombolButaWarna");
    EXPECT_EQ(eng::PlayerPrefs::GetInt(SettingsKeys::ButaWarna), 1);
    EXPECT_EQ(At(kMain + "/TombolButaWarna/Teks")->GetComponent<eng::Text>()->text,
              "Warna aman buta warna: Nyala");
    // The game has to run again before the signal is tested, because blinking waits on game time.
    Press(kMain + "/TombolLanjut");
    EXPECT_EQ(line->startColor, safe.gpsLine);
    EXPECT_EQ(line->endColor, safe.gpsLine);
    // The gear warning is shown by hand, so no gear or pedal has to be worked to see its colour.
    At(kControls + "/PeringatanGigi")->SetActive(true);
    Step();
    EXPECT_EQ(warning->color, safe.warning);
    Press(kControls + "/PanelSaklar/TombolRetingKiri");
    const eng::Color idle = trip->originalColor;
    bool sawSafeBlink = false;
    // A blinking lamp is idle part of the time, so a single look could miss the lit phase. The
    // loop ends at the first safe-coloured frame, and up to then the ordinary yellow must not
    // appear on any frame.
    for (int i = 0; i < 60 && !sawSafeBlink; ++i) {
        Step();
        sawSafeBlink = trip->IndRetingKiri->color == safe.indicator;
        ASSERT_NE(trip->IndRetingKiri->color, trip->yellowColor);
    }
    EXPECT_TRUE(sawSafeBlink);
    // The signal is switched off before the colours go back, so the final check can expect the
    // idle colour instead of a phase of the blink.
    Press(kControls + "/PanelSaklar/TombolRetingKiri");

    Press("CanvasHUD/PanelTopMenu/TombolJeda");
    Press(kMain + "/TombolButaWarna");
    Press(kMain + "/TombolLanjut");
    EXPECT_EQ(line->startColor, lineBefore);
    EXPECT_EQ(warning->color, warningBefore);
    Step(30);
    EXPECT_EQ(trip->IndRetingKiri->color, idle);
}

TEST_F(PauseAndDisplayTest, TheTownsTrafficLightsTakeTheSafeRedAndGreen) {
    ASSERT_TRUE(Start());
    Perempatan* junction = nullptr;
    // The town's tiles arrive over several frames, so the test waits for a junction for up to 900
    // frames instead of expecting one at once.
    for (int i = 0; i < 900 && !junction; ++i) {
        Step();
        junction = engine().FindObjectOfType<Perempatan>();
    }
    ASSERT_NE(junction, nullptr) << "the origin's tile has its crossroads";
    Step(2);
    auto lens = [](eng::GameObject* head) {
        return head->transform().Find("Lensa")->gameObject().GetComponent<eng::Renderer>();
    };
    // Head 1 starts green, the others red.
    ASSERT_TRUE(junction->Hijau1->activeInHierarchy());
    ASSERT_TRUE(junction->Merah2->activeInHierarchy());
    eng::Renderer* red = lens(junction->Merah2);
    eng::Renderer* green = lens(junction->Hijau1);
    // The original materials are remembered as objects, so the end of the test can ask for these
    // very ones and not just for the same colours.
    const auto redOwn = red->sharedMaterial(), greenOwn = green->sharedMaterial();
    // The setting is written straight to the store without the pause panel, so the lights must
    // pick up the change by themselves within one frame.
    eng::PlayerPrefs::SetInt(SettingsKeys::ButaWarna, 1);
    Step();
    EXPECT_EQ(red->material()->color(), ColourPalette::Safe().lightRed);
    EXPECT_EQ(green->material()->color(), ColourPalette::Safe().lightGreen);
    eng::PlayerPrefs::SetInt(SettingsKeys::ButaWarna, 0);
    Step();
    // Switching back must return the shared material itself. A lens left with a recoloured copy of
    // its own would look right and still fail here.
    EXPECT_EQ(red->sharedMaterial(), redOwn);
    EXPECT_EQ(green->sharedMaterial(), greenOwn);
}

}  // namespace
}  // namespace trayek::testing
