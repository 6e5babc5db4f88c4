// The five small scene components: the memory read-out, the city signs of a terrain tile, the
// content groups switched on at wake, the fare on the finish panel, the arrow's half turn, and
// the marker of the menu's stored choices.
#include <gtest/gtest.h>

#include "engine/appservices/AppServices.h"
#include "engine/core/Engine.h"
#include "engine/render/TextMesh.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/frontend/Arrow.h"
#include "game/frontend/CityManager.h"
#include "game/frontend/ContentManager.h"
#include "game/frontend/FinishManager.h"
#include "game/frontend/MemoriManager.h"
#include "game/frontend/TandaPilihan.h"
#include "game/trip/GameManager.h"
#include "tests/common/HeadlessWorld.h"

namespace trayek {
namespace {

// Runs the small scene components one test at a time on the headless world, checking each through
// its public fields and the objects it writes to. References are filled in before a component
// first needs them: inside a batch where it acts on waking, or before the first frame where it
// acts then. The state that could pass from test to test is PlayerPrefs, so the destructor deletes
// every key.
class SmallComponentsTest : public eng::testing::HeadlessWorldTest {
  protected:
    ~SmallComponentsTest() override { eng::PlayerPrefs::DeleteAll(); }
};

TEST_F(SmallComponentsTest, TheMemoryReadoutShowsThePlatformsMegabytes) {
    // The batch holds back waking until memoriText is set. The read-out is checked right after
    // EndBatch, with no frame in between.
    world.engine().BeginBatch();
    auto* memori = world.CreateWith<MemoriManager>("Memori");
    memori->memoriText = world.CreateWith<eng::Text>("TeksMemori");
    world.engine().EndBatch();
    EXPECT_GT(memori->deviceMem, 0);
    // Compared with the platform's own answer, as the number depends on the machine running the
    // test.
    EXPECT_EQ(memori->deviceMem, eng::AppServices::SystemMemorySize());
    EXPECT_EQ(memori->memoriText->text, std::to_string(memori->deviceMem));
}

TEST_F(SmallComponentsTest, TheCitySignsOfATileShowItsStoredName) {
    eng::PlayerPrefs::SetString("Kota4", "Semarang");
    // The number in the scene's name picks the stored name: "Terrain 4" gives currentSceneID 4 and
    // so the key "Kota4".
    eng::Scene* tile = world.engine().CreateScene("Terrain 4");
    struct Case {
        bool first, second;
    };
    // Both signs, then each one alone: a null sign is skipped and must not keep the other from
    // being written.
    for (const Case c : {Case{true, true}, Case{false, true}, Case{true, false}}) {
        eng::GameObject* o = world.Create("Kota", tile);
        auto* city = o->AddComponent<CityManager>();
        auto* sign1 = world.CreateWith<eng::TextMesh>("Papan1", tile);
        auto* sign2 = world.CreateWith<eng::TextMesh>("Papan2", tile);
        // Even a sign that is not assigned exists in the scene, so its empty text shows that the
        // component writes through its fields and does not search the tile.
        city->signText1 = c.first ? sign1 : nullptr;
        city->signText2 = c.second ? sign2 : nullptr;
        world.StepFrames(1);
        EXPECT_EQ(city->currentScene, "Terrain 4");
        EXPECT_EQ(city->currentSceneID, 4);
        EXPECT_EQ(sign1->text, c.first ? "Semarang" : "");
        EXPECT_EQ(sign2->text, c.second ? "Semarang" : "");
    }
    // An absent name leaves the sign empty.
    eng::Scene* other = world.engine().CreateScene("Terrain 7");
    auto* city = world.CreateWith<CityManager>("Kota", other);
    city->signText1 = world.CreateWith<eng::TextMesh>("Papan", other);
    // Text set beforehand, so that an empty sign proves the component overwrote it. There is no
    // "Kota7" in the store.
    city->signText1->text = "lama";
    world.StepFrames(1);
    EXPECT_EQ(city->signText1->text, "");
}

TEST_F(SmallComponentsTest, TheContentGroupsComeOnWhenTheSceneRunsAndMissingOnesAreSkipped) {
    world.engine().BeginBatch();
    auto* content = world.CreateWith<ContentManager>("Konten");
    eng::GameObject* groups[3] = {world.Create("Pembatas"), world.Create("Traffic"),
                                  world.Create("GPS")};
    // Switched off first, so that finding them on is the component's doing.
    for (eng::GameObject* g : groups) g->SetActive(false);
    content->Pembatas = groups[0];
    content->Traffic = groups[1];
    content->GPS = groups[2];  // no cinematic group
    world.engine().EndBatch();
    // Checked with no frame stepped: the groups are already on when EndBatch returns.
    for (eng::GameObject* g : groups) EXPECT_TRUE(g->activeSelf()) << g->name();
}

TEST_F(SmallComponentsTest, TheFinishPanelShowsTheFareWithoutSeparators) {
    world.engine().BeginBatch();
    eng::GameObject* trip = world.Create("GameManager");
    trip->SetActive(false);  // only its fare is read here
    auto* gm = trip->AddComponent<GameManager>();
    // Large enough to need a separator if one were used: the menu's money text would show 2,500,
    // this panel shows 2500.
    gm->TotalGaji = 2500;
    auto* finish = world.CreateWith<FinishManager>("PanelFinish");
    finish->gameManager = gm;
    finish->gaji = world.CreateWith<eng::Text>("Gaji");
    world.engine().EndBatch();
    world.StepFrames(1);
    EXPECT_EQ(finish->gaji->text, "2500");
}

TEST_F(SmallComponentsTest, TheArrowTurnsAroundOnceWhenItStarts) {
    auto* arrow = world.CreateWith<Arrow>("Panah");
    // Set before the first frame, as the turn is added to the angle found at the start: 30 + 180 =
    // 210.
    arrow->transform().SetLocalEulerAngles({0.0f, 30.0f, 0.0f});
    world.StepFrames(3);
    EXPECT_NEAR(arrow->transform().localEulerAngles().y, 210.0f, 1e-3f);
}

TEST_F(SmallComponentsTest, AChoiceButtonIsMarkedWhileTheStoredChoiceIsItsOwn) {
    // Makes one marked button. A null value makes it a number choice compared by level; otherwise
    // the text value counts and level is not used.
    auto mark = [&](const char* key, const char* value, int level, bool byDefault) {
        auto* m = world.CreateWith<TandaPilihan>("Pilihan");
        m->key = key;
        m->value = value ? value : "";
        m->isInt = !value;
        m->level = level;
        m->defaultChoice = byDefault;
        m->image = m->gameObject().AddComponent<eng::UiImage>();
        return m;
    };
    // Two buttons for each key, one of them the default, so a change of the stored choice has to
    // clear one mark and set the other.
    TandaPilihan* wheel = mark("Setir", "Setir", 0, true);
    TandaPilihan* tilt = mark("Setir", "Tilt", 0, false);
    TandaPilihan* high = mark("Graphic", nullptr, 3, true);
    TandaPilihan* low = mark("Graphic", nullptr, 1, false);
    world.StepFrames(1);
    // Nothing stored: the game's defaults are the marked ones.
    EXPECT_TRUE(wheel->chosen());
    EXPECT_FALSE(tilt->chosen());
    EXPECT_TRUE(high->chosen());
    // The colours are set by the frame above, while chosen() answers without one.
    EXPECT_EQ(wheel->image->color, wheel->chosenColor);
    EXPECT_EQ(tilt->image->color, tilt->normalColor);

    eng::PlayerPrefs::SetString("Setir", "Tilt");
    eng::PlayerPrefs::SetInt("Graphic", 1);
    // Needed for the colours only: the buttons repaint from the store as frames run.
    world.StepFrames(1);
    EXPECT_FALSE(wheel->chosen());
    EXPECT_TRUE(tilt->chosen());
    EXPECT_FALSE(high->chosen());
    EXPECT_TRUE(low->chosen());
    EXPECT_EQ(tilt->image->color, tilt->chosenColor);
    EXPECT_EQ(wheel->image->color, wheel->normalColor);

    // An empty string reads as the default, as the driving scene reads it.
    eng::PlayerPrefs::SetString("Setir", "");
    // Asked straight after the write with no frame between, so chosen() has to read the store at
    // the call and not a remembered answer.
    EXPECT_TRUE(wheel->chosen());
}

}  // namespace
}  // namespace trayek
