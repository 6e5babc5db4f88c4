// The OpenAL path: with ALSOFT_DRIVERS=null a silent device opens and is used.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/OpenAlBackend.h"
#include "engine/audio/Synth.h"

using namespace eng;

namespace {

// Exercises the OpenAL backend twice: through an engine with the system that AudioSystem::Create
// builds, and directly by voice id. Its buffer and source counts show what is held: a buffer
// belongs to a clip, a source to a voice, and sources are pooled.
class OpenAlTest : public ::testing::Test {
  protected:
    // The final 0 leaves a value already in the environment alone. This runs before the suite's
    // first test, so the driver is chosen before a device opens.
    static void SetUpTestSuite() { setenv("ALSOFT_DRIVERS", "null", 0); }
};

TEST_F(OpenAlTest, TheSystemUsesOpenAlWhenADeviceOpens) {
    Engine engine;
    auto* audio = engine.AddSystem(AudioSystem::Create(engine));
    ASSERT_STREQ(audio->backendName(), "openal");
    EXPECT_EQ(audio->nullBackend(), nullptr);
    auto* al = dynamic_cast<OpenAlBackend*>(&audio->backend());
    ASSERT_NE(al, nullptr);
    EXPECT_FALSE(al->deviceName().empty());

    GameObject* o = GameObject::Create("Engine");
    auto* s = o->AddComponent<AudioSource>();
    s->playOnAwake = false;
    s->clip = synth::MakeClip("idle", synth::Saw(90, 0.5f, 0.3f));
    s->loop = true;
    s->Play();
    engine.RunFrames(3);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(al->bufferCount(), 1);
    EXPECT_EQ(al->sourceCount(), 1);

    // Stereo 16-bit one-shots share the pool of sources.
    s->PlayOneShot(AudioClip::FromPcm16("click", std::vector<int16_t>(2000, 1000), 2, 22050));
    EXPECT_EQ(al->bufferCount(), 2);
    EXPECT_EQ(al->sourceCount(), 2);
    // Stopping ends the one-shot as well as the loop, which frees their sources for the next play
    // without shrinking the pool.
    s->Stop();
    s->PlayOneShot(AudioClip::FromPcm16("click2", std::vector<int16_t>(2000, 1000), 2, 22050));
    EXPECT_EQ(al->sourceCount(), 2);  // reused
}

TEST_F(OpenAlTest, VoicesPlayStopAndReleaseTheirBuffers) {
    std::string why;
    auto al = OpenAlBackend::Open(&why);
    ASSERT_TRUE(al) << why;
    auto clip = synth::MakeClip("tone", synth::Sine(440, 1.0f));
    VoiceParams p;
    p.loop = true;
    p.direction = Vec3(1, 0, 0);
    VoiceId v = al->Play(clip, p, 0.25f, {});
    ASSERT_NE(v, 0u);
    EXPECT_TRUE(al->IsPlaying(v));
    al->SetPaused(v, true);
    // To the backend a paused voice still counts as playing, unlike AudioSource::isPlaying().
    EXPECT_TRUE(al->IsPlaying(v));
    al->SetPaused(v, false);
    p.gain = 0.5f;
    al->Update(v, p);
    al->Stop(v);
    EXPECT_FALSE(al->IsPlaying(v));
    EXPECT_EQ(al->bufferCount(), 1);
    // A stopped voice leaves the buffer cached; it goes at the next EndUpdate once the clip's last
    // owner has let go.
    clip.reset();
    al->EndUpdate();
    EXPECT_EQ(al->bufferCount(), 0);
    EXPECT_EQ(al->Play(nullptr, p, 0.0f, {}), 0u);
}

}  // namespace
