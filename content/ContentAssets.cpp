// Meshes, materials and animation clips are made fresh on every start: they are small. The sounds
// take a seeded synthesis that costs more than the rest of a start's loading, so the content
// builder writes them as wave files and the game reads those.
#include "content/ContentAssets.h"

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <system_error>

#include "content/Paint.h"
#include "content/city/CityAssets.h"
#include "content/crossings/CrossingAssets.h"
#include "content/hud/HudArt.h"
#include "content/play/AmbienceAssets.h"
#include "engine/animation/AnimationClip.h"
#include "engine/audio/Synth.h"
#include "engine/audio/WavFile.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Primitives.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

namespace trayek::content {
namespace {

// Fills the engine's asset library by code and names each asset with a constant, because scene and
// template files look assets up by that name. The helpers each build one kind of asset, and
// RegisterContentAssets runs them in turn. Sounds take two routes that meet in the content folder:
// WriteSounds synthesises them and saves wave files, while AddSounds loads those files and falls
// back to the same synthesis for a name that does not load. SoundFile builds the path for both
// routes, so writer and reader agree on it.
template <class T>
std::shared_ptr<T> Named(std::shared_ptr<T> asset, const char* name) {
    asset->SetName(name);
    return asset;
}

// A lamp lights itself: its colour also goes into the emission.
std::shared_ptr<eng::Material> Lamp(const char* name, eng::Color color, float glow) {
    auto m = eng::Material::Make(name, color);
    // The glow multiplies the three colour channels but leaves alpha at 1. LampYellow at glow 2
    // emits 2.0, 1.3 and 0.1; a glow of 0 gives black emission, which is how the two off lamps
    // share this helper with the lit ones.
    m->SetColor("_EmissionColor", eng::Color(color.r * glow, color.g * glow, color.b * glow, 1.0f));
    return m;
}

void AddMeshes(eng::AssetLibrary& lib) {
    // The meshes are one unit across, so the scale a part gives them is its size: a box scaled by
    // 3 along x is 3 long. Changing a size here would resize the parts that are scaled from that
    // mesh.
    lib.Add(Named(eng::Primitives::Box(), asset::Box));
    lib.Add(Named(eng::Primitives::Cylinder(0.5f, 1.0f, 20), asset::Cylinder));
    lib.Add(Named(eng::Primitives::Sphere(0.5f, 16, 10), asset::Sphere));
    lib.Add(Named(eng::Primitives::Plane(1.0f, 1.0f, 1, 1), asset::Plane));
}

void AddMaterials(eng::AssetLibrary& lib) {
    lib.Add(Paint(asset::BusPaint, {0.12f, 0.42f, 0.72f, 1.0f}));
    lib.Add(Paint(asset::BusPaintRed, {0.72f, 0.14f, 0.12f, 1.0f}));
    lib.Add(Paint(asset::BusPaintGreen, {0.14f, 0.52f, 0.3f, 1.0f}));
    lib.Add(Paint(asset::BusPaintSilver, {0.7f, 0.72f, 0.75f, 1.0f}));
    lib.Add(Paint(asset::BusPaintOrange, {0.88f, 0.42f, 0.08f, 1.0f}));
    auto glass = Paint(asset::Glass, {0.15f, 0.22f, 0.3f, 1.0f});
    // Glass starts as an ordinary paint; the gloss is set on the shared material before it goes
    // into the library.
    glass->SetFloat("_Glossiness", 0.9f);
    lib.Add(glass);
    lib.Add(Paint(asset::Tyre, {0.06f, 0.06f, 0.06f, 1.0f}));
    lib.Add(Paint(asset::Trim, {0.7f, 0.7f, 0.72f, 1.0f}));
    lib.Add(Paint(asset::Seat, {0.45f, 0.1f, 0.1f, 1.0f}));
    // Paired with asset::CarPaints by index: entry 0 colours CatMobilPutih, entry 7
    // CatMobilOranye. The loop below is bounded by the names, so a name added in the header needs
    // a colour here at the same position, or the loop reads past the end of this array.
    const eng::Color carColours[] = {{0.92f, 0.92f, 0.9f, 1.0f},  {0.08f, 0.08f, 0.09f, 1.0f},
                                     {0.62f, 0.64f, 0.66f, 1.0f}, {0.7f, 0.1f, 0.1f, 1.0f},
                                     {0.12f, 0.25f, 0.6f, 1.0f},  {0.9f, 0.75f, 0.12f, 1.0f},
                                     {0.15f, 0.45f, 0.22f, 1.0f}, {0.9f, 0.45f, 0.1f, 1.0f}};
    for (size_t i = 0; i < std::size(asset::CarPaints); ++i)
        lib.Add(Paint(asset::CarPaints[i], carColours[i]));
    lib.Add(Paint(asset::Road, {0.22f, 0.22f, 0.24f, 1.0f}));
    lib.Add(Paint(asset::Marking, {0.95f, 0.95f, 0.9f, 1.0f}));
    lib.Add(Paint(asset::Grass, {0.28f, 0.52f, 0.22f, 1.0f}));
    lib.Add(Paint(asset::SignBoard, {0.1f, 0.35f, 0.8f, 1.0f}));
    lib.Add(Paint(asset::Finish, {0.9f, 0.75f, 0.1f, 1.0f}));
    lib.Add(Paint(asset::Skin, {0.78f, 0.58f, 0.42f, 1.0f}));
    lib.Add(Paint(asset::Shirt1, {0.85f, 0.2f, 0.2f, 1.0f}));
    lib.Add(Paint(asset::Shirt2, {0.2f, 0.6f, 0.3f, 1.0f}));
    lib.Add(Paint(asset::Shirt3, {0.95f, 0.85f, 0.3f, 1.0f}));
    lib.Add(Paint(asset::Trousers, {0.15f, 0.18f, 0.3f, 1.0f}));

    // The off lamps are materials of their own, because a lamp is switched by exchanging its
    // material and not by changing a colour in place.
    lib.Add(Lamp(asset::LampOff, {0.25f, 0.25f, 0.25f, 1.0f}, 0.0f));
    lib.Add(Lamp(asset::LampYellow, {1.0f, 0.65f, 0.05f, 1.0f}, 2.0f));
    lib.Add(Lamp(asset::LampRed, {0.95f, 0.05f, 0.05f, 1.0f}, 2.0f));
    lib.Add(Lamp(asset::LampWhite, {1.0f, 1.0f, 0.95f, 1.0f}, 2.5f));
    lib.Add(Lamp(asset::StrobeOff, {0.1f, 0.1f, 0.3f, 1.0f}, 0.0f));
    // The strobe-on surface has a shader of its own: the strobe pattern runs while it is worn.
    auto strobe = Lamp(asset::StrobeOn, {0.1f, 0.3f, 1.0f, 1.0f}, 3.0f);
    // The shader is replaced after Lamp has set colour and emission, and before the material is
    // added, so that the library receives it complete.
    strobe->SetShader(eng::Shader::Create(asset::StrobeShader, eng::ShaderKind::Standard));
    lib.Add(strobe);
}

// Walker clips move the body below the walker's root: standing, a bobbing stride, sitting down
// (and staying down), and a short hop of a run that the animator follows back to standing.
void AddViewTargets(eng::AssetLibrary& lib) {
    // A square of 256 pixels for the minimap. The header's size constants are the single place to
    // change the resolution.
    lib.Add(Named(eng::Texture::RenderTarget(asset::kMinimapViewSize, asset::kMinimapViewSize),
                  asset::MinimapView));
    // Each mirror gets a texture of its own, 240 x 120, since the two show different views at the
    // same time.
    for (const char* name : {asset::MirrorLeftView, asset::MirrorRightView})
        lib.Add(Named(eng::Texture::RenderTarget(asset::kMirrorViewWidth, asset::kMirrorViewHeight),
                      name));
}

void AddWalkerClips(eng::AssetLibrary& lib) {
    // The scale at 2.0 s equals the one at 0 s, so the loop restarts without a jump. In between
    // the body grows by 1.5 percent in height only, which reads as breathing.
    auto idle = std::make_shared<eng::AnimationClip>(asset::WalkerIdle, 2.0f, true);
    // The track finds its part by name, so the walker needs a child called kWalkerBody for this
    // and the other walker clips to move.
    idle->AddTrack(kWalkerBody)
        .AddScale(0.0f, eng::Vec3(1.0f))
        .AddScale(1.0f, eng::Vec3(1.0f, 1.015f, 1.0f))
        .AddScale(2.0f, eng::Vec3(1.0f));
    lib.Add(idle);

    // One cycle is two steps: the body rises 0.05 at 0.2 s and again at 0.6 s, while it rolls from
    // -3 to 3 degrees and back once. Position and roll both end on their starting values, which
    // the loop needs. To change the length, move all the key times along with it.
    auto walk = std::make_shared<eng::AnimationClip>(asset::WalkerWalk, 0.8f, true);
    walk->AddTrack(kWalkerBody)
        .AddPosition(0.0f, eng::Vec3(0.0f))
        .AddPosition(0.2f, eng::Vec3(0.0f, 0.05f, 0.0f))
        .AddPosition(0.4f, eng::Vec3(0.0f))
        .AddPosition(0.6f, eng::Vec3(0.0f, 0.05f, 0.0f))
        .AddPosition(0.8f, eng::Vec3(0.0f))
        .AddEuler(0.0f, eng::Vec3(0.0f, 0.0f, -3.0f))
        .AddEuler(0.4f, eng::Vec3(0.0f, 0.0f, 3.0f))
        .AddEuler(0.8f, eng::Vec3(0.0f, 0.0f, -3.0f));
    lib.Add(walk);

    // Not looped, and the last keys are the seated pose: 0.45 lower, 0.1 along z and tilted by -8
    // degrees. Looping it would make a seated walker stand up again every 0.8 s.
    auto sit = std::make_shared<eng::AnimationClip>(asset::WalkerSit, 0.8f, false);
    sit->AddTrack(kWalkerBody)
        .AddPosition(0.0f, eng::Vec3(0.0f))
        .AddPosition(0.8f, eng::Vec3(0.0f, -0.45f, 0.1f))
        .AddEuler(0.0f, eng::Vec3(0.0f))
        .AddEuler(0.8f, eng::Vec3(-8.0f, 0.0f, 0.0f));
    lib.Add(sit);

    // Two hops of 0.12, peaking at 0.15 s and 0.45 s, with the body back at height 0 at the end.
    // The two equal rotation keys hold the 12 degree lean over the whole clip.
    auto run = std::make_shared<eng::AnimationClip>(asset::WalkerRun, 0.6f, false);
    run->AddTrack(kWalkerBody)
        .AddPosition(0.0f, eng::Vec3(0.0f))
        .AddPosition(0.15f, eng::Vec3(0.0f, 0.12f, 0.0f))
        .AddPosition(0.3f, eng::Vec3(0.0f))
        .AddPosition(0.45f, eng::Vec3(0.0f, 0.12f, 0.0f))
        .AddPosition(0.6f, eng::Vec3(0.0f))
        .AddEuler(0.0f, eng::Vec3(12.0f, 0.0f, 0.0f))
        .AddEuler(0.6f, eng::Vec3(12.0f, 0.0f, 0.0f));
    lib.Add(run);
}

void AddWiperClip(eng::AssetLibrary& lib) {
    // From the arm's rest, lying along the foot of the windscreen, up across the glass and back.
    auto sweep = std::make_shared<eng::AnimationClip>(asset::WiperSweep, 1.2f, true);
    // With kWiperRest at -80 degrees the middle key is -80 + 80 = 0, which is upright. The end key
    // repeats the first, so the sweep loops smoothly; both follow the constant if the rest angle
    // changes.
    sweep->AddTrack(kWiperArm)
        .AddEuler(0.0f, eng::Vec3(0.0f, 0.0f, kWiperRest))
        .AddEuler(0.6f, eng::Vec3(0.0f, 0.0f, kWiperRest + 80.0f))
        .AddEuler(1.2f, eng::Vec3(0.0f, 0.0f, kWiperRest));
    lib.Add(sweep);
}

// The list AddSounds looks for. It must hold the same names as the clips made in SynthesizeSounds:
// a name without a clip there would be counted as missing and never be filled in, and a clip not
// listed here would never be added to the library.
const char* const kSoundNames[] = {asset::EngineLoop,     asset::Horn,          asset::SpecialHorn,
                                   asset::BrakeRelease,   asset::BrakeHold,     asset::WiperSound,
                                   asset::Click,          asset::Beep,          asset::EngineStart,
                                   asset::PassengerVoice, asset::EngineInterior};

std::vector<std::shared_ptr<eng::AudioClip>> SynthesizeSounds() {
    std::vector<std::shared_ptr<eng::AudioClip>> clips;
    using namespace eng::synth;
    // The engine: a low saw with its fifth and a rumble, looped without a click.
    std::vector<float> engine = Saw(55.0f, 1.0f, 0.5f);
    // 82.5 Hz is one and a half times 55 Hz, the fifth. Over one second it runs 82.5 cycles and so
    // stops in mid-cycle; fading the ends below hides the jump this would make at the loop point.
    MixInto(engine, Saw(82.5f, 1.0f, 0.25f));
    MixInto(engine, Noise(1.0f, 0.15f, 7));
    LowPass(engine, 400.0f);
    // Levelled after mixing and filtering, since both change the loudness; the fade comes last so
    // that nothing alters the ends afterwards.
    Normalize(engine, 0.8f);
    FadeEnds(engine, 0.005f);
    // From the driver's seat the cabin swallows the rasp: only the fundamental and a low hum
    // come through, quieter.
    std::vector<float> cabin = engine;
    // Works on a copy of the finished engine sound, which therefore has to be taken before that
    // buffer is moved into its clip.
    LowPass(cabin, 160.0f);
    // An octave below the engine's 55 Hz. At 27.5 cycles in one second it also ends in mid-cycle,
    // so the cabin sound needs a second fade of its own.
    MixInto(cabin, Saw(27.5f, 1.0f, 0.1f));
    Normalize(cabin, 0.55f);
    FadeEnds(cabin, 0.005f);
    clips.push_back(MakeClip(asset::EngineLoop, std::move(engine)));
    clips.push_back(MakeClip(asset::EngineInterior, std::move(cabin)));

    std::vector<float> horn = Square(330.0f, 0.6f, 0.5f);
    // 415 Hz over 330 Hz is close to a major third, which gives the horn its two-tone chord.
    MixInto(horn, Square(415.0f, 0.6f, 0.4f));
    LowPass(horn, 2500.0f);
    ApplyEnvelope(horn, {0.02f, 0.05f, 0.9f, 0.1f});
    Normalize(horn);
    clips.push_back(MakeClip(asset::Horn, std::move(horn)));

    // Three rising notes, the tune buses play for the crowd.
    std::vector<float> tune;
    // The pitches stand at about 1, 1.26 and 1.5 times the first, a major chord played one note
    // after another.
    const float notes[] = {392.0f, 494.0f, 587.0f};
    for (int i = 0; i < 3; ++i) {
        std::vector<float> note = Square(notes[i], 0.35f, 0.5f);
        ApplyEnvelope(note, {0.01f, 0.05f, 0.8f, 0.08f});
        // Notes start at 0, 0.3 and 0.6 s and last 0.35 s each, so neighbours overlap by 0.05 s
        // and the tune ends at 0.95 s. The buffer starts empty and is filled by this mixing alone.
        MixInto(tune, note, 1.0f, 0.3f * static_cast<float>(i));
    }
    LowPass(tune, 3000.0f);
    Normalize(tune);
    clips.push_back(MakeClip(asset::SpecialHorn, std::move(tune)));

    std::vector<float> release = Noise(0.5f, 0.8f, 11);
    LowPass(release, 3000.0f);
    ApplyEnvelope(release, {0.005f, 0.1f, 0.4f, 0.3f});
    clips.push_back(MakeClip(asset::BrakeRelease, std::move(release)));

    std::vector<float> hold = Noise(1.0f, 0.3f, 13);
    LowPass(hold, 1500.0f);
    // This noise is for a held brake and has no envelope; only its ends are softened, unlike the
    // release above, which dies away.
    FadeEnds(hold, 0.005f);
    clips.push_back(MakeClip(asset::BrakeHold, std::move(hold)));

    std::vector<float> wiper = Sweep(180.0f, 120.0f, 0.6f, 0.3f);
    // The second sweep mirrors the first and starts where it ends, at 0.6 s. Together they last
    // 1.2 s, the same as one cycle of the wiper animation, so change both lengths together.
    MixInto(wiper, Sweep(120.0f, 180.0f, 0.6f, 0.3f), 1.0f, 0.6f);
    FadeEnds(wiper, 0.01f);
    clips.push_back(MakeClip(asset::WiperSound, std::move(wiper)));

    std::vector<float> click = Noise(0.03f, 0.6f, 17);
    ApplyEnvelope(click, {0.001f, 0.01f, 0.2f, 0.01f});
    clips.push_back(MakeClip(asset::Click, std::move(click)));

    std::vector<float> beep = Sine(880.0f, 0.15f, 0.5f);
    ApplyEnvelope(beep, {0.005f, 0.0f, 1.0f, 0.03f});
    clips.push_back(MakeClip(asset::Beep, std::move(beep)));

    std::vector<float> start = Sweep(20.0f, 55.0f, 1.2f, 0.6f);
    MixInto(start, Noise(1.2f, 0.2f, 19));
    LowPass(start, 500.0f);
    ApplyEnvelope(start, {0.05f, 0.2f, 0.8f, 0.3f});
    clips.push_back(MakeClip(asset::EngineStart, std::move(start)));

    std::vector<float> voice = Sweep(220.0f, 300.0f, 0.25f, 0.4f);
    ApplyEnvelope(voice, {0.02f, 0.05f, 0.7f, 0.08f});
    clips.push_back(MakeClip(asset::PassengerVoice, std::move(voice)));
    return clips;
}

// The built sound files when they are all there and readable; otherwise the synthesis, for the
// ones that are not, with one warning line.
void AddSounds(eng::AssetLibrary& lib, const std::string& contentDir) {
    // Collects names that have no file as well as those whose file does not load; both are handled
    // alike below.
    std::vector<std::string> missing;
    for (const char* name : kSoundNames) {
        // With the error code passed in, a path that cannot be examined counts as not being a file
        // and does not throw.
        std::error_code ec;
        const std::string path = SoundFile(contentDir, name);
        std::shared_ptr<eng::AudioClip> clip;
        if (!contentDir.empty() && std::filesystem::is_regular_file(path, ec))
            clip = eng::LoadWav(path);  // says why when the file is broken
        if (clip)
            lib.Add(clip);
        else
            missing.emplace_back(name);
    }
    // The usual way out when the content has been built: the costly synthesis is skipped entirely.
    if (missing.empty()) return;
    for (const std::shared_ptr<eng::AudioClip>& clip : SynthesizeSounds())
        if (std::find(missing.begin(), missing.end(), clip->name()) != missing.end()) lib.Add(clip);
    // Running without a content folder is a normal mode in which all sounds are synthesised, so it
    // gives no warning.
    if (!contentDir.empty())
        eng::Log::Warning("content: " + std::to_string(missing.size()) +
                          " sounds are missing from " + contentDir +
                          "/sounds; synthesised them instead (run the content builder)");
}

}  // namespace

// For a folder "content" and the name "Klakson" this gives content/sounds/Klakson.wav. An empty
// folder would give a path at the file system's root, which is why AddSounds checks for that
// before it looks.
std::string SoundFile(const std::string& contentDir, const std::string& name) {
    return contentDir + "/sounds/" + name + ".wav";
}

bool WriteSounds(const std::string& contentDir) {
    std::error_code ec;
    // The folder has to exist before the first file is saved. One that is already there is no
    // error, so the builder can run again over its old output.
    std::filesystem::create_directories(contentDir + "/sounds", ec);
    if (ec) {
        eng::Log::Error("content: cannot make the sound folder " + contentDir +
                        "/sounds: " + ec.message());
        return false;
    }
    for (const std::shared_ptr<eng::AudioClip>& clip : SynthesizeSounds())
        if (!eng::SaveWav(*clip, SoundFile(contentDir, clip->name()))) return false;
    return true;
}

// An asset added later replaces one of the same name, so the order of these steps decides which
// would stay if two of them shared a name. The folder comes from the engine's configuration, not
// from the caller.
void RegisterContentAssets(eng::Engine& engine) {
    eng::AssetLibrary& lib = engine.assets();
    AddMeshes(lib);
    RegisterAmbienceAssets(lib, engine.config().contentDir);
    RegisterCrossingAssets(lib);
    RegisterCityAssets(lib);
    AddMaterials(lib);
    AddViewTargets(lib);
    AddWalkerClips(lib);
    AddWiperClip(lib);
    AddSounds(lib, engine.config().contentDir);
    hud::RegisterHudAssets(engine);
}

}  // namespace trayek::content
