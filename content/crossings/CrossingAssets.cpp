// The track is baked into one mesh per section so that two kilometres of it stay a few dozen
// objects; the paints come through vertex colours on a white material. The sounds are short and
// cheap to make, so they are synthesised at every start.
#include "content/crossings/CrossingAssets.h"

#include <memory>
#include <vector>

#include "content/Paint.h"
#include "engine/animation/AnimationClip.h"
#include "engine/audio/Synth.h"
#include "engine/core/Asset.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Primitives.h"

namespace trayek::content {
namespace {

constexpr float kArmUp = 82.0f;  // degrees the arm stands up from the road when open

void AddBox(eng::Mesh& into, eng::Vec3 centre, eng::Vec3 size, eng::Color colour) {
    auto box = eng::Primitives::Box(size);
    box->colors.assign(box->vertices.size(), colour);
    into.Append(*box, glm::translate(eng::Mat4(1.0f), centre), 0);
}

// Along +z from 0 to kTrackSection, the rail heads at kRailTop: a ballast bed from y = 0 for
// where the ground falls away, the ballast's top dressing between the sleepers just under them,
// sleepers every 0.65 m and two rails. Laid in a corridor whose ground is a little under the rail
// heads, the dressing and the sleepers show and the bed stays buried.
std::shared_ptr<eng::Mesh> TrackSection() {
    auto mesh = std::make_shared<eng::Mesh>();
    mesh->SetName(asset::TrackSection);
    const float len = asset::kTrackSection, top = asset::kRailTop;
    const eng::Color ballast(0.42f, 0.39f, 0.36f, 1.0f), dressing(0.5f, 0.47f, 0.43f, 1.0f);
    const eng::Color sleeper(0.55f, 0.55f, 0.52f, 1.0f), rail(0.45f, 0.36f, 0.3f, 1.0f);
    const eng::Color head(0.78f, 0.78f, 0.8f, 1.0f);
    AddBox(*mesh, {0, (top - 0.2f) / 2, len / 2}, {4.0f, top - 0.2f, len}, ballast);
    AddBox(*mesh, {0, top - 0.19f, len / 2}, {3.2f, 0.06f, len}, dressing);
    for (float z = 0.325f; z < len; z += 0.65f)
        AddBox(*mesh, {0, top - 0.16f, z}, {2.2f, 0.12f, 0.24f}, sleeper);
    const float railX = asset::kTrackGauge / 2 + 0.035f;
    for (float side : {-1.0f, 1.0f}) {
        AddBox(*mesh, {side * railX, top - 0.08f, len / 2}, {0.07f, 0.12f, len}, rail);
        AddBox(*mesh, {side * railX, top - 0.02f, len / 2}, {0.075f, 0.04f, len}, head);
    }
    mesh->RecalculateBounds();
    return mesh;
}

void AddPaints(eng::AssetLibrary& lib) {
    lib.Add(Paint(asset::Ballast, {1.0f, 1.0f, 1.0f, 1.0f}));  // the track's own colours
    lib.Add(Paint(asset::Steel, {0.55f, 0.56f, 0.58f, 1.0f}, 0.7f));
    lib.Add(Paint(asset::Concrete, {0.62f, 0.61f, 0.58f, 1.0f}));
    lib.Add(Paint(asset::Timber, {0.42f, 0.3f, 0.2f, 1.0f}));
    lib.Add(Paint(asset::StripeRed, {0.82f, 0.08f, 0.08f, 1.0f}));
    lib.Add(Paint(asset::StripeWhite, {0.95f, 0.95f, 0.93f, 1.0f}));
    lib.Add(Paint(asset::PostGrey, {0.35f, 0.36f, 0.38f, 1.0f}));
    lib.Add(Paint(asset::WarningBoard, {0.98f, 0.78f, 0.08f, 1.0f}));
    lib.Add(Paint(asset::LocoPaint, {0.9f, 0.45f, 0.08f, 1.0f}, 0.5f));
    lib.Add(Paint(asset::CarriagePaint, {0.85f, 0.86f, 0.88f, 1.0f}, 0.5f));
    lib.Add(Paint(asset::Roof, {0.3f, 0.32f, 0.36f, 1.0f}));
    lib.Add(Paint(asset::TrainWindow, {0.08f, 0.12f, 0.18f, 1.0f}));
    lib.Add(Paint(asset::HullPaint, {0.1f, 0.22f, 0.45f, 1.0f}));
    lib.Add(Paint(asset::DeckPaint, {0.32f, 0.34f, 0.33f, 1.0f}));
    lib.Add(Paint(asset::CabinPaint, {0.94f, 0.94f, 0.9f, 1.0f}));
    lib.Add(Paint(asset::Funnel, {0.85f, 0.6f, 0.1f, 1.0f}));
}

// Lowering swings the arm down with both lamps flashing; once down the barrier goes on to the
// looped closed state (the crossing's scene says so), and raising puts the lamps out.
void AddBarrierClips(eng::AssetLibrary& lib) {
    auto flash = [](eng::AnimationClip& clip, float length) {
        auto& a = clip.AddTrack(kBarrierLampA, eng::Interpolation::Step);
        auto& b = clip.AddTrack(kBarrierLampB, eng::Interpolation::Step);
        for (float t = 0.0f; t < length; t += 1.0f) {
            a.AddScale(t, eng::Vec3(1.0f)).AddScale(t + 0.5f, eng::Vec3(0.0f));
            b.AddScale(t, eng::Vec3(0.0f)).AddScale(t + 0.5f, eng::Vec3(1.0f));
        }
        a.AddScale(length, eng::Vec3(1.0f));
        b.AddScale(length, eng::Vec3(0.0f));
    };
    auto lower = std::make_shared<eng::AnimationClip>(asset::BarrierLower, kBarrierSwing, false);
    lower->AddTrack(kBarrierArm)
        .AddEuler(0.0f, eng::Vec3(0, 0, kArmUp))
        .AddEuler(kBarrierSwing, eng::Vec3(0.0f));
    flash(*lower, kBarrierSwing);
    lib.Add(lower);

    auto down = std::make_shared<eng::AnimationClip>(asset::BarrierDown, 1.0f, true);
    down->AddTrack(kBarrierArm).AddEuler(0.0f, eng::Vec3(0.0f)).AddEuler(1.0f, eng::Vec3(0.0f));
    flash(*down, 1.0f);
    lib.Add(down);

    auto raise = std::make_shared<eng::AnimationClip>(asset::BarrierRaise, kBarrierSwing, false);
    raise->AddTrack(kBarrierArm)
        .AddEuler(0.0f, eng::Vec3(0.0f))
        .AddEuler(kBarrierSwing, eng::Vec3(0, 0, kArmUp));
    for (const char* lamp : {kBarrierLampA, kBarrierLampB})
        raise->AddTrack(lamp, eng::Interpolation::Step)
            .AddScale(0.0f, eng::Vec3(0.0f))
            .AddScale(kBarrierSwing, eng::Vec3(0.0f));
    lib.Add(raise);
}

void AddDoorClips(eng::AssetLibrary& lib) {
    auto lower = std::make_shared<eng::AnimationClip>(asset::DoorLower, kDoorSwing, false);
    lower->AddTrack(kDoorLeaf)
        .AddEuler(0.0f, eng::Vec3(0.0f))
        .AddEuler(kDoorSwing, eng::Vec3(kDoorOpenAngle, 0, 0));
    lib.Add(lower);
    auto raise = std::make_shared<eng::AnimationClip>(asset::DoorRaise, kDoorSwing, false);
    raise->AddTrack(kDoorLeaf)
        .AddEuler(0.0f, eng::Vec3(kDoorOpenAngle, 0, 0))
        .AddEuler(kDoorSwing, eng::Vec3(0.0f));
    lib.Add(raise);
}

void AddSounds(eng::AssetLibrary& lib) {
    using namespace eng::synth;
    // The crossing bell: two quick strikes of a bright tone a second, looped.
    std::vector<float> bell;
    for (float at : {0.0f, 0.5f}) {
        std::vector<float> strike = Sine(1320.0f, 0.4f, 0.6f);
        MixInto(strike, Sine(1980.0f, 0.4f, 0.25f));
        ApplyEnvelope(strike, {0.002f, 0.3f, 0.1f, 0.08f});
        MixInto(bell, strike, 1.0f, at);
    }
    bell.resize(kDefaultRate, 0.0f);
    Normalize(bell, 0.8f);
    lib.Add(MakeClip(asset::CrossingBell, std::move(bell)));

    // The train: wheels on the rail joints over a low rumble, looped.
    std::vector<float> rumble = Noise(1.0f, 0.5f, 31);
    LowPass(rumble, 220.0f);
    for (float at : {0.1f, 0.22f, 0.6f, 0.72f}) {
        std::vector<float> knock = Noise(0.05f, 0.9f, 37);
        LowPass(knock, 900.0f);
        ApplyEnvelope(knock, {0.001f, 0.02f, 0.3f, 0.02f});
        MixInto(rumble, knock, 1.0f, at);
    }
    rumble.resize(kDefaultRate);
    Normalize(rumble, 0.8f);
    FadeEnds(rumble, 0.005f);
    lib.Add(MakeClip(asset::TrainRumble, std::move(rumble)));

    // The ferry's horn: a deep chord held for a second and a half.
    std::vector<float> horn = Saw(110.0f, 1.6f, 0.5f);
    MixInto(horn, Saw(138.6f, 1.6f, 0.35f));
    LowPass(horn, 700.0f);
    ApplyEnvelope(horn, {0.08f, 0.1f, 0.85f, 0.3f});
    Normalize(horn);
    lib.Add(MakeClip(asset::FerryHorn, std::move(horn)));

    std::vector<float> engine = Saw(38.0f, 1.0f, 0.5f);
    MixInto(engine, Noise(1.0f, 0.2f, 41));
    LowPass(engine, 260.0f);
    Normalize(engine, 0.7f);
    FadeEnds(engine, 0.005f);
    lib.Add(MakeClip(asset::FerryEngine, std::move(engine)));
}

}  // namespace

void RegisterCrossingAssets(eng::AssetLibrary& lib) {
    lib.Add(TrackSection());
    AddPaints(lib);
    AddBarrierClips(lib);
    AddDoorClips(lib);
    AddSounds(lib);
}

}  // namespace trayek::content
