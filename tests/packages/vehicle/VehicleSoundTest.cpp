// The bus's sounds on the recording audio backend: the engine loop that follows the revolutions
// and restarts after a clip swap, horns at 0.8, the held brake and its release, the finish flag.
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/audio/Synth.h"
#include "engine/core/Reflect.h"
#include "packages/vehicle/VehicleSound.h"
#include "tests/packages/vehicle/BusTestWorld.h"

namespace pkg::testing {

using namespace eng;
using namespace eng::testing;
namespace {

// Puts a bus with three audio sources on flat ground and judges its sounds by what the recording
// backend noted: which clips play now, how often each was started, and with what volume and pitch.
// VehicleSound runs the engine loop by itself while the world steps, whereas horns and brake
// sounds start when a test calls them, directly or by registered name. The fixture settles the bus
// first, so the engine loop is already playing when a test body begins. The finish tests add
// trigger volumes and drive the bus through them.
class BusSound : public ::testing::Test {
  protected:
    void SetUp() override {
        w.AddFlatGround();
        w.AddBus();
        GameObject& bus = w.bus->gameObject();
        engineSource = AddSource(bus, "EngineSound");
        oneShots = AddSource(bus, "OneShots");
        brakeSource = AddSource(bus, "BrakeHiss");
        // Looping is a setting of the source and is made here; BrakeHold depends on it to keep the
        // hiss going.
        brakeSource->loop = true;
        brakeSource->clip = synth::MakeClip("brake-hiss", synth::Noise(1.0f, 0.3f));
        sound = bus.AddComponent<VehicleSound>();
        sound->engineSource = engineSource;
        // The clip is given to VehicleSound and not to the source, so hearing it proves that the
        // component hands it over.
        sound->engineClip = synth::MakeClip("engine-ext", synth::Saw(55.0f, 1.0f));
        sound->oneShotSource = oneShots;
        sound->brakeSource = brakeSource;
        sound->hornClip = synth::MakeClip("horn", synth::Square(300.0f, 0.6f));
        sound->specialHornClip = synth::MakeClip("telolet", synth::Sweep(400.0f, 900.0f, 1.5f));
        sound->brakeClip = synth::MakeClip("brake-release", synth::Noise(0.4f));
        w.Settle(1.0f);
    }
    AudioSource* AddSource(GameObject& parent, const std::string& name) {
        GameObject* o = GameObject::Create(name);
        o->transform().SetParent(&parent.transform(), false);
        auto* s = o->AddComponent<AudioSource>();
        // Keeps the sources silent until the component starts them; a sound that began by itself
        // would upset the play counts.
        s->playOnAwake = false;
        return s;
    }
    // Gives null when no voice is playing the clip, which is how the tests check that a sound has
    // ended.
    const NullAudioBackend::Voice* EngineVoice(const std::string& clip) {
        return w.recorder().FindVoice(clip);
    }

    BusTestWorld w;
    VehicleSound* sound = nullptr;
    AudioSource *engineSource = nullptr, *oneShots = nullptr, *brakeSource = nullptr;
};

TEST_F(BusSound, EngineLoopPlaysAtIdlePitchAndRisesWithTheRevolutions) {
    ASSERT_TRUE(engineSource->isPlaying());
    EXPECT_TRUE(engineSource->loop);
    const auto* voice = EngineVoice("engine-ext");
    ASSERT_NE(voice, nullptr);
    EXPECT_TRUE(voice->params.loop);
    EXPECT_NEAR(engineSource->pitch, sound->idlePitch, 1e-3f);
    EXPECT_NEAR(engineSource->volume, sound->idleVolume, 1e-3f);

    w.bus->SetThrottleInput(1.0f);
    float lastPitch = engineSource->pitch;
    int rises = 0, frames = 0;
    w.Run(4.0f, [&] {
        // Compares each frame with the one before, not with the start, and ignores changes of
        // 0.0001 or less.
        rises += engineSource->pitch > lastPitch + 1e-4f ? 1 : 0;
        lastPitch = engineSource->pitch;
        ++frames;
    });
    EXPECT_GT(engineSource->pitch, sound->idlePitch + 0.2f);
    EXPECT_LE(engineSource->pitch, sound->maxPitch);
    EXPECT_NEAR(engineSource->volume, sound->fullVolume, 1e-3f);
    // More than a quarter of the frames must show a rise, which a pitch that jumped once to its
    // final value would not reach.
    EXPECT_GT(rises, frames / 4);
    // The revolutions and gear it reports are the vehicle's own.
    EXPECT_EQ(sound->engineRpm(), w.bus->engineRpm());
    EXPECT_EQ(sound->gear(), w.bus->gear());
    EXPECT_GT(sound->engineRpm(), w.bus->powertrain.idleRpm);
}

TEST_F(BusSound, EngineLoopRestartsAfterItsClipIsSwappedOrItIsStopped) {
    auto interior = synth::MakeClip("engine-int", synth::Saw(45.0f, 1.0f));
    engineSource->clip = interior;  // the interior sound, as the camera's engine-sound switch does
    w.Run(0.1f);
    EXPECT_TRUE(engineSource->isPlaying());
    EXPECT_NE(EngineVoice("engine-int"), nullptr);
    EXPECT_EQ(EngineVoice("engine-ext"), nullptr);
    engineSource->Stop();
    w.Run(0.1f);
    EXPECT_TRUE(engineSource->isPlaying());
    // One start came from the clip swap and one from the restart after Stop.
    EXPECT_EQ(w.recorder().CountPlays("engine-int"), 2);
    // A paused source stays paused.
    engineSource->Pause();
    w.Run(0.5f);
    EXPECT_TRUE(engineSource->isPaused());
    EXPECT_EQ(w.recorder().CountPlays("engine-int"), 2);
}

TEST_F(BusSound, HornAndSpecialHornPlayOnceAtVolumeEightTenths) {
    // Drops what was recorded while the bus settled. The filter on the source's name below then
    // keeps out plays from the engine source.
    w.recorder().ClearRecords();
    sound->Horn();
    sound->SpecialHorn();
    std::vector<NullAudioBackend::PlayRecord> plays;
    for (const auto& p : w.recorder().plays())
        if (p.sourceObjectName == "OneShots") plays.push_back(p);
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_EQ(plays[0].clip, "horn");
    EXPECT_EQ(plays[1].clip, "telolet");
    for (const auto& p : plays) {
        EXPECT_TRUE(p.oneShot);
        EXPECT_FALSE(p.loop);
        EXPECT_FLOAT_EQ(p.volume, 0.8f);
        EXPECT_FLOAT_EQ(p.pitch, 1.0f) << "one-shots must not follow the engine's pitch";
    }
    // Once means once: they end with their clips.
    w.Run(2.0f);
    // The wait has to outlast both clips, or a one-shot that is still sounding would be counted
    // here.
    EXPECT_EQ(oneShots->oneShotCount(), 0);
    EXPECT_EQ(w.recorder().CountPlays("horn"), 1);
}

TEST_F(BusSound, HeldBrakeLoopsUntilStoppedAndTheReleaseClipPlaysOnce) {
    sound->BrakeHold();
    sound->BrakeHold();  // held on: not restarted
    w.Run(2.5f);
    EXPECT_TRUE(brakeSource->isPlaying());
    // Two BrakeHold calls and 2.5 s of looping still make a single start; going round the loop is
    // not recorded as a new play.
    EXPECT_EQ(w.recorder().CountPlays("brake-hiss"), 1);
    sound->BrakeRelease();
    sound->BrakeStop();
    // Checked after both calls, so this does not tell which of the two ends the loop.
    EXPECT_FALSE(brakeSource->isPlaying());
    EXPECT_EQ(w.recorder().FindVoice("brake-hiss"), nullptr);
    ASSERT_EQ(w.recorder().CountPlays("brake-release"), 1);
    for (const auto& p : w.recorder().plays())
        if (p.clip == "brake-release") {
            EXPECT_FLOAT_EQ(p.volume, 0.8f);
        }
}

TEST_F(BusSound, BusWithoutBrakeSourceOrOneShotSourceStaysSilentAndSaysWhy) {
    sound->brakeSource = nullptr;
    sound->BrakeHold();
    sound->BrakeStop();
    // A missing brake source is accepted without an error. This must be checked before Horn runs,
    // since the missing one-shot source does get logged.
    EXPECT_EQ(w.world.ErrorCount(), 0);
    sound->oneShotSource = nullptr;
    sound->Horn();
    EXPECT_TRUE(w.world.Logged("no one-shot source"));
    EXPECT_EQ(w.recorder().CountPlays("horn"), 0);
}

TEST_F(BusSound, ButtonsReachTheSoundsByName) {
    // Call returns whether the method could be called by that name; the counts below show that the
    // calls also reached the sounds.
    for (const char* method : {"Horn", "SpecialHorn", "BrakeHold", "BrakeRelease", "BrakeStop"})
        EXPECT_TRUE(TypeRegistry::Call(*sound, method)) << method;
    EXPECT_EQ(w.recorder().CountPlays("horn"), 1);
    EXPECT_EQ(w.recorder().CountPlays("telolet"), 1);
    EXPECT_EQ(w.recorder().CountPlays("brake-release"), 1);
}

class FinishFlag : public BusSound {
  protected:
    // The box is centred on z and 4 m long, so it covers z - 2 to z + 2: 45 gives 43 to 47. At a
    // height of 2 m and 4 m tall it stands on the ground.
    GameObject* AddTrigger(const std::string& tag, float z) {
        GameObject* o = GameObject::Create("Volume " + tag);
        o->SetTag(tag);
        o->transform().SetPosition(Vec3(0.0f, 2.0f, z));
        auto* box = o->AddComponent<BoxCollider>();
        box->isTrigger = true;
        box->size = Vec3(10.0f, 4.0f, 4.0f);
        return o;
    }
};

TEST_F(FinishFlag, RisesWhenTheBusEntersTheFinishVolumeAndOnlyThen) {
    AddTrigger("Sensor", 20.0f);
    AddTrigger("Finish", 45.0f);
    EXPECT_FALSE(sound->finish);
    w.bus->SetThrottleInput(0.7f);
    // Through the other volume: nothing.
    ASSERT_GT(w.RunUntil([&] { return w.position().z > 26.0f; }, 30.0f), 0.0f);
    // With its centre at 26 m the nose is near 32 m, past the front of the Sensor volume at 18 m
    // but still short of the finish at 43 m.
    EXPECT_FALSE(sound->finish);
    // The bus's nose reaches the finish volume about 6 m before its centre does.
    float t = w.RunUntil([&] { return sound->finish; }, 30.0f);
    ASSERT_GT(t, 0.0f);
    // The nose may be between 42.5 m and 46 m when the flag rises, which leaves room for the
    // distance covered between two steps.
    EXPECT_GT(w.position().z + 6.0f, 43.0f - 0.5f);
    EXPECT_LT(w.position().z + 6.0f, 43.0f + 3.0f);
    // It stays raised after the bus has left the volume.
    w.Run(4.0f);
    // Measured at the tail, 6 m behind the centre: it must be past 47 m, the far side of the
    // finish volume.
    EXPECT_GT(w.position().z - 6.0f, 47.0f);
    EXPECT_TRUE(sound->finish);
}

}  // namespace
}  // namespace pkg::testing
