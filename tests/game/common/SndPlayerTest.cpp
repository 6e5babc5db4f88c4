// The UI sound player: the most recently activated instance sounds, through its own source.
#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "game/common/SndPlayer.h"
#include "tests/common/HeadlessWorld.h"

namespace trayek {
namespace {

// Runs SndPlayer on a headless engine whose null audio backend records plays, so a test can read
// back which clip went through which object's source. Make builds a player, the static or instance
// calls trigger sounds, and plays() returns the records in call order. SndPlayer::current is
// static and follows activation, so the order of the Make calls decides whose source is used.
class SndPlayerTest : public eng::testing::HeadlessWorldTest {
  protected:
    SndPlayerTest() {
        audio = world.engine().AddSystem(std::make_unique<eng::AudioSystem>(
            world.engine(), std::make_unique<eng::NullAudioBackend>()));
    }
    SndPlayer* Make(const std::string& name) {
        world.engine().BeginBatch();
        eng::GameObject* o = world.Create(name);
        // A source that started by itself would add a record and upset the counts the tests check.
        o->AddComponent<eng::AudioSource>()->playOnAwake = false;
        auto* p = o->AddComponent<SndPlayer>();
        // The clip name carries the object's name, so "Hud.click" in a record tells whose clip was
        // played, separately from whose source played it.
        p->clickClip =
            eng::AudioClip::FromFloat(name + ".click", std::vector<float>(100, 0.2f), 1, 44100);
        p->beepClip =
            eng::AudioClip::FromFloat(name + ".beep", std::vector<float>(100, 0.2f), 1, 44100);
        world.engine().EndBatch();
        return p;
    }
    const std::vector<eng::NullAudioBackend::PlayRecord>& plays() {
        return audio->nullBackend()->plays();
    }
    eng::AudioSystem* audio = nullptr;
};

TEST_F(SndPlayerTest, TheLastActivatedInstancePlaysItsClipsOnItsOwnSource) {
    SndPlayer* menu = Make("Menu");
    SndPlayer* hud = Make("Hud");
    EXPECT_EQ(SndPlayer::current, hud);
    EXPECT_EQ(hud->audioSource, hud->GetComponent<eng::AudioSource>());

    SndPlayer::playClick();
    SndPlayer::playBeep();
    ASSERT_EQ(plays().size(), 2u);
    EXPECT_EQ(plays()[0].clip, "Hud.click");
    EXPECT_TRUE(plays()[0].oneShot);
    EXPECT_EQ(plays()[0].sourceObjectName, "Hud");
    EXPECT_EQ(plays()[1].clip, "Hud.beep");

    // Re-activating the older one hands the sound back to it.
    menu->gameObject().SetActive(false);
    menu->gameObject().SetActive(true);
    EXPECT_EQ(SndPlayer::current, menu);
    SndPlayer::playClick();
    EXPECT_EQ(plays().back().clip, "Menu.click");
    EXPECT_EQ(plays().back().sourceObjectName, "Menu");
}

TEST_F(SndPlayerTest, InstanceFormsPlayTheirOwnClipThroughTheCurrentSource) {
    SndPlayer* other = Make("Other");
    SndPlayer* current = Make("Current");
    ASSERT_EQ(SndPlayer::current, current);
    // This player is not the current one: the clip must come from it and the source from
    // "Current".
    other->clickSound();
    other->beepSound();
    ASSERT_EQ(plays().size(), 2u);
    EXPECT_EQ(plays()[0].clip, "Other.click");
    EXPECT_EQ(plays()[0].sourceObjectName, "Current");
    EXPECT_EQ(plays()[1].clip, "Other.beep");
}

TEST_F(SndPlayerTest, NoPlayerOrNoClipIsSilentAndAGoneCurrentIsForgotten) {
    SndPlayer* p = Make("Only");
    // The player stays current and only its clip is gone, so this covers the missing clip apart
    // from the missing player below.
    p->clickClip = nullptr;
    SndPlayer::playClick();
    EXPECT_TRUE(plays().empty());

    eng::Destroy(&p->gameObject());
    // The static is checked only after a frame has run on the destroyed object.
    world.StepFrames(1);
    EXPECT_EQ(SndPlayer::current, nullptr) << "the static must not point into a deleted scene";
    SndPlayer::playBeep();  // no player in the scene: nothing happens, nothing breaks
    EXPECT_TRUE(plays().empty());
    EXPECT_EQ(world.ErrorCount(), 0);
}

}  // namespace
}  // namespace trayek
