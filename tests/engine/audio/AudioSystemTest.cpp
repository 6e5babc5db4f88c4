// The audio system on the recording null backend: what plays, how long, how loud and from where.
#include <gtest/gtest.h>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/RegisterAudioTypes.h"
#include "engine/audio/Synth.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/render/Camera.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderSystem.h"

using namespace eng;

namespace {

// Runs an AudioSystem over a recording backend inside a real Engine and reads the results back
// from that backend. Its plays() list grows with each start of a sound and keeps what it was
// started with, while voices() holds only what is sounding or paused now. Tests set fields on an
// AudioSource, call it, step the engine by whole frames of 1/60 s, then compare both lists with
// the source's own state. Gains and directions can also be asked for through ParamsFor, which
// needs no voice. The last two tests build their own Engine, because the fixture adds its system
// before a test body begins.
class AudioSystemTest : public ::testing::Test {
  protected:
    AudioSystemTest() {
        // The system is handed over to the engine, so audio and recorder are only borrowed and
        // stay valid as long as the engine member keeps the system.
        audio = engine.AddSystem(
            std::make_unique<AudioSystem>(engine, std::make_unique<NullAudioBackend>()));
        recorder = audio->nullBackend();
        // At 60 frames per second and pitch 1, half lasts 30 frames and horn 15; the frame counts
        // in the tests follow from these lengths.
        half = synth::MakeClip("half", synth::Sine(440, 0.5f));
        horn = synth::MakeClip("horn", synth::Saw(220, 0.25f));
    }
    // Makes an active object whose source has no clip assigned yet. playOnAwake is on by default,
    // so it is cleared here to let tests count plays from zero.
    AudioSource* Source(const std::string& name, bool playOnAwake = false) {
        GameObject* o = GameObject::Create(name);
        auto* s = o->AddComponent<AudioSource>();
        s->playOnAwake = playOnAwake;
        return s;
    }
    Engine engine;  // 60 frames per second
    AudioSystem* audio = nullptr;
    NullAudioBackend* recorder = nullptr;
    std::shared_ptr<AudioClip> half, horn;
};

TEST_F(AudioSystemTest, RecordsOneShotsWithTheirScaledVolumeAndSource) {
    AudioSource* s = Source("Bus");
    s->volume = 0.5f;
    s->pitch = 1.25f;
    // The scale multiplies the source's volume: 0.5 × 0.8 = 0.4. The second call leaves the scale
    // out and plays at the plain 0.5.
    s->PlayOneShot(horn, 0.8f);
    s->PlayOneShot(horn);
    ASSERT_EQ(recorder->plays().size(), 2u);
    const auto& first = recorder->plays()[0];
    EXPECT_EQ(first.clip, "horn");
    EXPECT_TRUE(first.oneShot);
    EXPECT_FALSE(first.loop);
    EXPECT_FLOAT_EQ(first.volume, 0.4f);
    EXPECT_FLOAT_EQ(first.pitch, 1.25f);
    EXPECT_EQ(first.sourceObjectName, "Bus");
    EXPECT_EQ(first.sourceObjectId, s->gameObject().GetInstanceID());
    EXPECT_FLOAT_EQ(recorder->plays()[1].volume, 0.5f);
    EXPECT_EQ(s->oneShotCount(), 2);
    // No clip was assigned and Play was not called, so running one-shots alone are enough to make
    // a source count as playing.
    EXPECT_TRUE(s->isPlaying());
    // 0.25 s at pitch 1.25 lasts 0.2 s: 12 frames.
    engine.RunFrames(11);
    EXPECT_EQ(recorder->voices().size(), 2u);
    // That makes 13 frames, one beyond the computed end, so rounding in the summed frame times
    // cannot decide the result.
    engine.RunFrames(2);
    EXPECT_EQ(s->oneShotCount(), 0);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(recorder->voices().empty());
}

TEST_F(AudioSystemTest, ANonLoopingClipEndsByItselfAndALoopKeepsGoing) {
    AudioSource* once = Source("Once");
    once->clip = half;
    once->Play();
    AudioSource* looped = Source("Loop");
    looped->clip = half;
    looped->loop = true;
    looped->Play();
    ASSERT_EQ(recorder->plays().size(), 2u);
    EXPECT_FALSE(recorder->plays()[0].loop);
    EXPECT_FALSE(recorder->plays()[0].oneShot);
    EXPECT_TRUE(recorder->plays()[1].loop);

    // 29 frames are 0.483 s, just short of the 0.5 s clip; the two frames after that bring it to
    // 0.517 s, past the end.
    engine.RunFrames(29);
    EXPECT_TRUE(once->isPlaying());
    EXPECT_NEAR(once->time(), 29.0f / 60.0f, 1e-4f);
    engine.RunFrames(2);
    EXPECT_FALSE(once->isPlaying());
    // A clip that has run out rewinds to 0 rather than staying at its end.
    EXPECT_FLOAT_EQ(once->time(), 0.0f);
    EXPECT_EQ(recorder->voices().size(), 1u);
    EXPECT_NE(recorder->FindVoice("half"), nullptr);

    engine.RunFrames(60);  // 91 frames: 1.5167 s, a quarter of the way into the fourth turn
    EXPECT_TRUE(looped->isPlaying());
    // For a loop, time() is the position within the current turn, so the three whole turns of 0.5
    // s are taken off.
    EXPECT_NEAR(looped->time(), 91.0f / 60.0f - 1.5f, 1e-3f);
    EXPECT_EQ(recorder->CountPlays("half"), 2);  // a loop is one play, not one per turn
}

TEST_F(AudioSystemTest, PitchPauseAndRestartChangeTheClock) {
    AudioSource* s = Source("S");
    s->clip = half;
    s->pitch = 2.0f;
    s->Play();
    engine.RunFrames(6);
    // time() counts seconds of the clip, not of the game: 6 frames × 2/60 = 0.2.
    EXPECT_NEAR(s->time(), 0.2f, 1e-4f);
    s->Pause();
    EXPECT_FALSE(s->isPlaying());
    // A paused voice stays in the backend with its flag set, although the source itself no longer
    // reports that it is playing.
    EXPECT_TRUE(recorder->voices().begin()->second.paused);
    // A clock that kept running would add 2 s here and pass the end of the clip, so an unchanged
    // time shows that it stood still.
    engine.RunFrames(60);
    EXPECT_NEAR(s->time(), 0.2f, 1e-4f);
    s->UnPause();
    EXPECT_FALSE(recorder->voices().begin()->second.paused);
    engine.RunFrames(8);  // 0.2 + 8 × 2/60 = 0.4667
    EXPECT_TRUE(s->isPlaying());
    engine.RunFrames(2);
    EXPECT_FALSE(s->isPlaying());

    s->Play();
    s->SetTime(0.45f);
    // Seeking while playing shows up in the backend as a play record that starts at the new
    // offset.
    EXPECT_FLOAT_EQ(recorder->plays().back().offset, 0.45f);
    // The 0.05 s left at pitch 2 takes 0.025 s, or 1.5 frames, so the second frame ends it.
    engine.RunFrames(2);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSystemTest, PlayOnAwakePlaysWhenEnabledAndSwitchingOffStops) {
    GameObject* o = GameObject::Create("Ambience");
    // The object is off while the source is added, so clip and loop are in place before it is
    // first enabled.
    o->SetActive(false);
    auto* s = o->AddComponent<AudioSource>();
    s->clip = half;
    s->loop = true;
    EXPECT_TRUE(recorder->plays().empty());
    o->SetActive(true);
    ASSERT_EQ(recorder->plays().size(), 1u);
    EXPECT_TRUE(s->isPlaying());
    o->SetActive(false);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(recorder->voices().empty());
    s->Play();  // a switched-off source stays silent
    EXPECT_EQ(recorder->plays().size(), 1u);
    o->SetActive(true);
    // The count was still 1 after the ignored Play, so the second record comes from enabling the
    // object again.
    EXPECT_EQ(recorder->plays().size(), 2u);
}

TEST_F(AudioSystemTest, SwappingTheClipOfAPlayingSourceStopsIt) {
    AudioSource* s = Source("Engine");
    s->clip = half;
    s->loop = true;
    s->Play();
    engine.RunFrames(1);
    s->clip = horn;
    // The swap is noticed when a frame runs. The old clip was looping and could not have ended by
    // itself, so only the swap explains the stop.
    engine.RunFrames(1);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(recorder->voices().empty());
    s->Play();
    EXPECT_EQ(recorder->plays().back().clip, "horn");
}

TEST_F(AudioSystemTest, WorldSoundsFadeWithDistanceAndComeFromTheirSide) {
    GameObject* ears = GameObject::Create("Camera");
    ears->AddComponent<AudioListener>();
    ears->transform().SetPosition(Vec3(0, 0, 0));
    AudioSource* s = Source("Truck");
    s->spatialBlend = 1.0f;
    s->minDistance = 2.0f;
    s->transform().SetPosition(Vec3(10, 0, 0));
    VoiceParams p = audio->ParamsFor(*s, 1.0f);
    // Gain falls as minDistance over distance: 2 / 10 = 0.2.
    EXPECT_NEAR(p.gain, 0.2f, 1e-5f);
    // The direction is a unit vector in the listener's own axes, with x to its right and z ahead,
    // so turning the listener changes it while the truck stands still.
    EXPECT_NEAR(p.direction.x, 1.0f, 1e-5f);
    // Facing +x (yaw 90) puts the truck straight ahead.
    ears->transform().SetRotation(math::Euler(0, 90, 0));
    p = audio->ParamsFor(*s, 1.0f);
    EXPECT_NEAR(p.direction.z, 1.0f, 1e-5f);
    EXPECT_NEAR(p.direction.x, 0.0f, 1e-5f);
    // Past maxDistance it gets no quieter; half blended it is halfway to full volume.
    s->maxDistance = 5.0f;
    // The distance is held at maxDistance, so the gain is 2 / 5 = 0.4 although the truck is still
    // 10 away.
    EXPECT_NEAR(audio->ParamsFor(*s, 1.0f).gain, 0.4f, 1e-5f);
    s->spatialBlend = 0.5f;
    // The blend mixes the full gain of 1 with the distance gain: 0.5 × 1 + 0.5 × 0.4 = 0.7.
    EXPECT_NEAR(audio->ParamsFor(*s, 1.0f).gain, 0.7f, 1e-5f);
    // Flat sounds ignore the listener; mute and the master volume apply to all.
    s->spatialBlend = 0.0f;
    // The second argument is a further volume scale, like the one given to PlayOneShot.
    p = audio->ParamsFor(*s, 0.5f);
    EXPECT_FLOAT_EQ(p.gain, 0.5f);
    EXPECT_EQ(p.direction, Vec3(0.0f));
    audio->SetMasterVolume(0.5f);
    EXPECT_FLOAT_EQ(audio->ParamsFor(*s, 1.0f).gain, 0.5f);
    s->mute = true;
    EXPECT_FLOAT_EQ(audio->ParamsFor(*s, 1.0f).gain, 0.0f);
}

TEST_F(AudioSystemTest, ListenerFollowsTheLastEnabledListenerThenTheFallback) {
    GameObject* camera = GameObject::Create("MainCamera");
    audio->SetListenerFallback([camera] { return camera; });
    EXPECT_EQ(audio->listenerObject(), camera);
    GameObject* a = GameObject::Create("A");
    a->AddComponent<AudioListener>();
    EXPECT_EQ(audio->listenerObject(), a);
    // The capture has to be in place before the second listener is enabled, since that is when the
    // warning is written.
    ScopedLogCapture log;
    GameObject* b = GameObject::Create("B");
    b->AddComponent<AudioListener>();
    EXPECT_EQ(audio->listenerObject(), b);
    EXPECT_TRUE(log.Contains("two audio listeners"));
    b->SetActive(false);
    // Listeners that were overtaken are remembered, so switching off the latest one hands hearing
    // back to the one before it.
    EXPECT_EQ(audio->listenerObject(), a);
    a->SetActive(false);
    EXPECT_EQ(audio->listenerObject(), camera);
}

TEST_F(AudioSystemTest, WithoutAListenerTheMainCameraHears) {
    engine.AddSystem(std::make_unique<RenderSystem>(engine, std::make_unique<NullRenderBackend>()));
    EXPECT_EQ(audio->listenerObject(), nullptr);
    GameObject* mirror = GameObject::Create("Mirror");
    // A camera that draws into a texture is passed over, even though it is the first one created.
    mirror->AddComponent<Camera>()->targetTexture = Texture::RenderTarget(64, 64);
    GameObject* chase = GameObject::Create("Chase");
    chase->AddComponent<Camera>();
    EXPECT_EQ(audio->listenerObject(), chase);  // the first one drawing to the screen
    GameObject* rig = GameObject::Create("MainCamera");
    rig->SetTag("MainCamera");
    rig->AddComponent<Camera>();
    // The camera marked as main wins over Chase although it was added later.
    EXPECT_EQ(audio->listenerObject(), rig);
    rig->transform().SetPosition(Vec3(0, 0, -10));
    AudioSource* s = Source("Bus");
    s->spatialBlend = 1.0f;
    // The source sits at the origin, 10 from the camera, and minDistance has its default of 1,
    // which gives 1 / 10.
    EXPECT_NEAR(audio->ParamsFor(*s, 1.0f).gain, 0.1f, 1e-5f);
    GameObject* ears = GameObject::Create("Ears");
    ears->AddComponent<AudioListener>();
    EXPECT_EQ(audio->listenerObject(), ears);
}

TEST_F(AudioSystemTest, MovingSourcesAreUpdatedEveryFrame) {
    GameObject* ears = GameObject::Create("Ears");
    ears->AddComponent<AudioListener>();
    AudioSource* s = Source("Train");
    s->clip = half;
    s->loop = true;
    s->spatialBlend = 1.0f;
    s->transform().SetPosition(Vec3(-3, 0, 0));
    s->Play();
    // The voice has its direction from the moment of Play, before a frame has run.
    EXPECT_NEAR(recorder->voices().begin()->second.params.direction.x, -1.0f, 1e-5f);
    s->transform().SetPosition(Vec3(0, 0, 4));
    s->volume = 0.5f;
    engine.RunFrames(1);
    const VoiceParams& p = recorder->voices().begin()->second.params;
    EXPECT_NEAR(p.direction.z, 1.0f, 1e-5f);
    EXPECT_NEAR(p.gain, 0.5f * 0.25f, 1e-5f);
    EXPECT_TRUE(p.loop);
}

TEST(AudioSystemLateStart, SourcesEnabledBeforeTheSystemExistsAreTakenOver) {
    Engine engine;
    GameObject* o = GameObject::Create("Early");
    o->SetActive(false);
    auto* s = o->AddComponent<AudioSource>();
    s->clip = synth::MakeClip("early", synth::Sine(300, 0.1f));
    s->loop = true;
    o->SetActive(true);  // plays on awake, with no system yet
    // The source keeps its own playing state, so it can be playing with no backend to sound it.
    EXPECT_TRUE(s->isPlaying());
    auto* audio = engine.AddSystem(
        std::make_unique<AudioSystem>(engine, std::make_unique<NullAudioBackend>()));
    // Adding the system starts a voice for the source that is already playing, and does so once.
    ASSERT_EQ(audio->nullBackend()->plays().size(), 1u);
    EXPECT_EQ(audio->nullBackend()->plays()[0].clip, "early");
    engine.RunFrames(30);
    EXPECT_TRUE(s->isPlaying());
    s->loop = false;
    // Six frames are one whole 0.1 s turn, so clearing loop lets the current turn finish wherever
    // it stood.
    engine.RunFrames(6);
    EXPECT_FALSE(s->isPlaying());
}

TEST(AudioTypes, AreRegisteredWithTheirFieldsAndMethods) {
    RegisterAudioTypes();
    const TypeInfo* src = TypeRegistry::Get().Find("AudioSource");
    ASSERT_NE(src, nullptr);
    for (const char* f : {"clip", "volume", "pitch", "loop", "playOnAwake", "spatialBlend",
                          "minDistance", "maxDistance"})
        EXPECT_NE(src->FindField(f), nullptr) << f;
    EXPECT_EQ(src->FindField("clip")->kind, "asset");
    EXPECT_NE(TypeRegistry::Get().Find("AudioListener"), nullptr);

    Engine engine;
    auto* audio = engine.AddSystem(
        std::make_unique<AudioSystem>(engine, std::make_unique<NullAudioBackend>()));
    GameObject* o = GameObject::Create("Horn");
    Component* c = o->AddComponent("AudioSource");
    ASSERT_NE(c, nullptr);
    auto* s = dynamic_cast<AudioSource*>(c);
    s->clip = synth::MakeClip("beep", synth::Sine(800, 0.1f));
    EXPECT_TRUE(TypeRegistry::Call(*c, "Play"));
    // The source was enabled before it had a clip, so the one play counted comes from the call by
    // name.
    EXPECT_EQ(audio->nullBackend()->CountPlays("beep"), 1);
    EXPECT_TRUE(TypeRegistry::Call(*c, "Stop"));
    EXPECT_FALSE(s->isPlaying());
}

}  // namespace
