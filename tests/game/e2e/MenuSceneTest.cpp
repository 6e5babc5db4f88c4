// The built "Menu" scene on the headless runtime: a fresh store shows 4,000 coins and the first
// bus for sale on the showroom spot, every control is bound to a registered handler, the
// showroom lists the driving scene's buses in its order, the free-money advert adds exactly
// 1,000, and a player's whole way from the menu into "Play" through the real executable and its
// automation console.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <fstream>

#include "engine/core/Engine.h"
#include "engine/core/TypeRegistry.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerEventTrigger.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/common/Keuangan.h"
#include "game/frontend/CamberManager.h"
#include "game/frontend/MapManager.h"
#include "game/frontend/MenuManager.h"
#include "game/trip/GameManager.h"
#include "services/ads/RewardedAd.h"
#include "tests/game/play/PlayFixture.h"

namespace trayek::testing {
namespace {

namespace fs = std::filesystem;

// Checks the menu from two sides. The first three tests start the scene inside the test process
// through StartMenu and look at its objects, its bindings and the stored money directly. The last
// one goes through RunScript, which launches the game as a separate process with a console script,
// so it can judge only by exit status and printed output. The money and the chosen bus pass
// between the scenes through the settings store, which is why the tests check stored keys as well
// as labels.
class MenuSceneTest : public PlaySceneTest {
  protected:
    // Null means either that the scene didn't start or that it has no MenuManager, so callers
    // assert on the result before using it.
    MenuManager* StartMenu() {
        if (!StartFresh("Menu")) return nullptr;
        Step(2);
        return engine().FindObjectOfType<MenuManager>();
    }
    // Every binding names a live target with a component that has the handler.
    static void ExpectBound(const std::vector<eng::UiCall>& calls, const std::string& owner) {
        // A failed ASSERT leaves only this helper; the calling test goes on to its next control
        // and can report several bad bindings in one run.
        ASSERT_FALSE(calls.empty()) << owner << " does nothing";
        for (const eng::UiCall& call : calls) {
            ASSERT_NE(call.target, nullptr) << owner;
            const eng::TypeInfo* type = eng::TypeRegistry::Get().Find(call.component);
            ASSERT_NE(type, nullptr) << owner << ": " << call.component;
            EXPECT_NE(type->FindMethod(call.method), nullptr) << owner << ": " << call.method;
            bool found = false;
            // The binding names its component by text, while typeid gives the object's own dynamic
            // type. Both lookups must end at the same registry entry, so a component of a class
            // derived from the named one doesn't count.
            for (eng::Component* c : call.target->GetComponents<eng::Component>())
                found = found || eng::TypeRegistry::Get().Find(typeid(*c)) == type;
            EXPECT_TRUE(found) << owner << ": " << call.target->name() << " has no "
                               << call.component;
        }
    }
};

TEST_F(MenuSceneTest, AFreshStoreShowsTheStartingMoneyAndTheFirstBusForSale) {
    MenuManager* menu = StartMenu();
    ASSERT_NE(menu, nullptr) << ::testing::PrintToString(Errors());
    // The label carries a thousands separator, the store a plain integer.
    EXPECT_EQ(menu->Uang->text, "4,000");
    EXPECT_EQ(eng::PlayerPrefs::GetInt("Currency"), 4000);
    EXPECT_EQ(menu->Judul->text, "TRAYEK");
    eng::GameObject* bus = engine().FindWithTag("Player");
    ASSERT_NE(bus, nullptr);
    EXPECT_EQ(bus->name(), "Bus0");
    EXPECT_LT(eng::math::Distance(bus->transform().position(), menu->SpawnPoint->position()), 0.5f);
    EXPECT_EQ(menu->vehicleNameText->text, "Bus Kota");
    EXPECT_EQ(menu->vehiclePriceText->text, "4,000");
    // The price equals the balance, yet the bus isn't owned: it has to be bought before Play is
    // offered.
    EXPECT_TRUE(menu->Buy->activeInHierarchy());
    EXPECT_FALSE(menu->Play->activeSelf());
    EXPECT_TRUE(menu->PanelGarage->activeSelf());
    for (eng::GameObject* p : {menu->PanelMap, menu->PanelGraphic, menu->PanelControl,
                               menu->PanelTraffic, menu->Shop, menu->PanelReset, menu->PanelTuning})
        EXPECT_FALSE(p->activeSelf()) << p->name();
    // The bus stands still on the showroom floor.
    Step(120);
    EXPECT_LT(eng::math::Distance(bus->transform().position(), menu->SpawnPoint->position()), 0.5f);
    EXPECT_TRUE(Errors().empty()) << ::testing::PrintToString(Errors());
}

TEST_F(MenuSceneTest, EveryControlIsBoundAndTheShowroomFollowsTheDrivingScenesBuses) {
    MenuManager* menu = StartMenu();
    ASSERT_NE(menu, nullptr);
    int buttons = 0;
    for (eng::Button* b : engine().FindObjectsOfType<eng::Button>(true)) {
        if (b->gameObject().scene() != menu->gameObject().scene()) continue;  // the loading panel
        ExpectBound(b->onClick.calls, b->gameObject().name());
        ++buttons;
    }
    // A floor on the count, so the loop above can't pass by finding no buttons.
    EXPECT_GE(buttons, 40);
    for (auto* t : engine().FindObjectsOfType<eng::PointerEventTrigger>(true))
        for (const auto& entry : t->triggers) ExpectBound(entry.calls, t->gameObject().name());

    auto* map = engine().FindObjectOfType<MapManager>(true);
    ASSERT_NE(map, nullptr);
    eng::Button* destinations[] = {map->Destination1, map->Destination2, map->Destination3,
                                   map->Destination4, map->Destination5, map->Destination6,
                                   map->Destination7, map->Destination8};
    for (eng::Button* d : destinations) EXPECT_NE(d, nullptr);
    auto* camber = engine().FindObjectOfType<CamberManager>(true);
    ASSERT_NE(camber, nullptr);
    EXPECT_EQ(camber->menuManager, menu);
    for (eng::Slider* s :
         {camber->airSusSlider, camber->frontChamberSlider, camber->rearChamberSlider}) {
        ASSERT_NE(s, nullptr);
        // Both limits are strict, so zero lies inside the range and each setting can move either
        // way from it.
        EXPECT_LT(s->minValue, 0.0f);
        EXPECT_GT(s->maxValue, 0.0f);
    }

    ASSERT_EQ(menu->vehicles.size(), 5u);
    EXPECT_EQ(menu->vehicleNames, (std::vector<std::string>{"Bus Kota", "Bus Antarkota", "Bus Mini",
                                                            "Bus Tingkat", "Bus Pariwisata"}));
    ASSERT_EQ(menu->Values.size(), 5u);
    EXPECT_EQ(menu->Values.front(), Keuangan::startingCurrency);  // the first bus is affordable
    // Strictly rising: two buses at the same price fail as well.
    for (size_t i = 1; i < menu->Values.size(); ++i)
        EXPECT_GT(menu->Values[i], menu->Values[i - 1]) << "bus " << i << " is not dearer";
    // Names are copied out before "Play" loads, so the comparison needs nothing from `menu` after
    // the scene change. A null template becomes an empty name and fails the final check.
    std::vector<std::string> showroom;
    for (const auto& t : menu->vehicles) showroom.push_back(t ? t->name() : "");
    ASSERT_TRUE(engine().GetSystem<eng::SceneManager>()->LoadNow("Play"));
    Step();
    auto* driving = engine().FindObjectOfType<GameManager>();
    ASSERT_NE(driving, nullptr);
    std::vector<std::string> order;
    for (const auto& t : driving->Vehicle) order.push_back(t ? t->name() : "");
    // The stored CarID is a number, so both scenes must agree on the order: 1 has to mean Bus1 in
    // the showroom and on the road.
    EXPECT_EQ(showroom, order);
    EXPECT_EQ(showroom, (std::vector<std::string>{"Bus0", "Bus1", "Bus2", "Bus3", "Bus4"}));
}

TEST_F(MenuSceneTest, TheFreeMoneyAdvertAddsExactlyOneThousand) {
    MenuManager* menu = StartMenu();
    ASSERT_NE(menu, nullptr);
    // The boot's app-open advert comes and goes first; then the menu's advert can show.
    ASSERT_TRUE([&] {
        // At most 3600 frames, a minute at 60 frames per second. The advert is tested for null
        // each time because it may not exist yet.
        for (int frame = 0; frame < 60 * 60; ++frame) {
            if (menu->_rewardedAd() && menu->_rewardedAd()->CanShowAd()) return true;
            Step();
        }
        return false;
    }()) << ::testing::PrintToString(Errors());
    const int before = eng::PlayerPrefs::GetInt("Currency");
    menu->FreeMoney();
    // Stops at the first change of the balance, or after 3600 frames without one, in which case
    // the check below fails.
    for (int frame = 0; frame < 60 * 60 && eng::PlayerPrefs::GetInt("Currency") == before; ++frame)
        Step();
    EXPECT_EQ(eng::PlayerPrefs::GetInt("Currency"), before + 1000);
    // One more frame for the label to catch up with the store.
    Step();
    // The "?" makes the check fail if the balance wasn't 4000 before the advert.
    EXPECT_EQ(menu->Uang->text, before == 4000 ? "5,000" : "?");
}

// Runs the game executable headless on the built content with a console script; its output.
std::string RunScript(const fs::path& content, const fs::path& data, const std::string& script,
                      int& status) {
    const fs::path file = data / "menu-script.txt";
    // The temporary stream closes at the end of this statement, so the script is fully on disk
    // before the game opens it.
    std::ofstream(file) << script;
    const char* env = std::getenv("TRAYEK_EXECUTABLE");
    fs::path exe = env && *env ? fs::path(env) : fs::path();
    if (exe.empty()) {
        std::error_code ec;
        // Without the variable, the game is looked for relative to the test binary: /b/tests/x
        // leads to /b/app/trayek.
        exe = fs::read_symlink("/proc/self/exe", ec).parent_path().parent_path() / "app" / "trayek";
    }
    // The two audio variables apply to this command alone and keep it off real sound hardware. The
    // quotes hold paths with spaces together, and 2>&1 brings error output into the text the
    // caller searches.
    const std::string command = "ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy '" + exe.string() +
                                "' --headless --scene Menu --content-dir '" + content.string() +
                                "' --data-dir '" + data.string() + "' --script '" + file.string() +
                                "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    std::string output;
    // The comma sets the status before returning the empty output. WIFEXITED is false for -1, so
    // the caller's assertion fails.
    if (!pipe) return status = -1, output;
    std::array<char, 4096> buffer{};
    while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) output.append(buffer.data(), n);
    // Waits for the game to end and yields a raw wait status, not the exit code: exit code 1
    // arrives as 256, hence the W macros in the caller.
    status = pclose(pipe);
    return output;
}

TEST_F(MenuSceneTest, ThroughTheConsoleABoughtAndTunedBusDrivesFromTheChosenOrigin) {
    ASSERT_FALSE(BuiltContent().empty());
    // Origin 3's spawn point of the driving scene: the road at x 1500, the lane 1.9 m left of
    // its middle, 160 m between cities.
    const std::string script = R"(frames 2
expect field CanvasMenu/TopBar/Uang/Uang Text.text == 4,000
press CanvasMenu/PanelGarage/PanelShowroom/Buy/TombolBeli
expect key Car0 == 3
expect key Currency == 0
setkey int Currency 9000
frames 1
press CanvasMenu/PanelGarage/PanelShowroom/TombolNext
expect field CanvasMenu/PanelGarage/PanelShowroom/NamaBus Text.text == "Bus Antarkota"
press CanvasMenu/PanelGarage/PanelShowroom/Buy/TombolBeli
expect key Car1 == 3
expect key Currency == 1500
expect key CarID == null
press CanvasMenu/PanelGarage/PanelShowroom/TombolTuning
call CanvasMenu/PanelGarage/CamberAirSus/SliderCamberDepan Slider.SetValue 3
call CanvasMenu/PanelGarage/CamberAirSus/SliderAirSus Slider.SetValue 0.1
frames 1
press CanvasMenu/PanelGarage/CamberAirSus/TombolSimpan
expect key CamberFR1 == -3
press CanvasMenu/PanelGarage/CamberAirSus/TombolTutup
press CanvasMenu/PanelGarage/PanelShowroom/Play/TombolPilih
expect key CarID == 1
expect active CanvasMenu/PanelMap
press CanvasMenu/PanelMap/PanelOrigin/Origin3
expect key Origin == Tiga
expect key OriginID == 3
expect active CanvasMenu/PanelMap/PanelDestination
press CanvasMenu/PanelMap/PanelDestination/Destination4
expect key Destination == Empat
expect key DestinationID == 4
wait exists GameManager timeout 30
seconds 3
expect near Bus1 1498.1 0 320 1.5
expect field GameManager GameManager.TotalGaji == 500
expect field Bus1 VehicleCamber.CamberFL == 3
expect field Bus1 VehicleCamber.CamberFR == -3
expect field Bus1 VehicleCamber.AirSusValue == 0.1
print == in Play with bus 1 at the origin ==
)";
    // The figures in the script follow from one another: 4000 less the first bus leaves 0, and
    // 9000 less 7500 for the second leaves 1500. The camber slider at 3 is stored as -3 for FR,
    // and the bus in "Play" shows 3 on FL and -3 on FR. Origin 3 lies two city steps along the
    // road, 2 * 160 = 320, and 1500 - 1.9 gives x 1498.1.
    int status = 0;
    const std::string output = RunScript(BuiltContent(), data, script, status);
    // Checked first because WEXITSTATUS has a meaning only after a normal exit.
    ASSERT_TRUE(WIFEXITED(status)) << output;
    EXPECT_EQ(WEXITSTATUS(status), 0) << output;
    // The script prints this as its last command, so finding it shows the run got to the end.
    EXPECT_NE(output.find("== in Play with bus 1 at the origin =="), std::string::npos) << output;
    // An error line fails the test even when the exit code is 0.
    EXPECT_EQ(output.find("[error]"), std::string::npos) << output;
}

}  // namespace
}  // namespace trayek::testing
