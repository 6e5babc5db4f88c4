// The strobe sheet: the scale-offset vector picks one frame of the sheet; offsets in Random
// order accumulate and rely on the sheet repeating.
#include "game/ambience/StroboLamp.h"

#include "engine/core/Random.h"
#include "engine/core/Reflect.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace eng {
// Plays a list of sprite-sheet animations on the lamp's emission map, one coroutine at a time.
// OnEnable fetches the material and starts the first entry through NextAnimation; PlayAnimation
// steps through the tiles and, when its passes are done, calls NextAnimation again, so the list
// repeats until OnDisable stops it. The coroutine also ends by itself once the renderer no longer
// carries the material it writes to. The names here give the TOrder values their text form.
template <>
inline const std::vector<std::string>& EnumNames<trayek::TOrder>() {
    static const std::vector<std::string> names{"Order", "PingPong", "Random"};
    return names;
}
}  // namespace eng

namespace trayek {
namespace {

constexpr const char* kEmissionMap = "_EmissionMap";
constexpr const char* kEmissionColor = "_EmissionColor";
constexpr const char* kScaleOffset = "_EmissionMapScaleOffset";

}  // namespace

eng::Color StroboLamp::PassColor(int pass) {
    static const eng::Color kColors[] = {
        {0.0f, 1.0f, 0.0f, 1.0f},                 // green
        {1.0f, 0.0f, 0.0f, 1.0f},                 // red
        {0.0f, 0.0f, 1.0f, 1.0f},                 // blue
        {1.0f, 0.92156863f, 0.015686275f, 1.0f},  // yellow
        {0.0f, 1.0f, 1.0f, 1.0f},                 // cyan
        {1.0f, 0.0f, 1.0f, 1.0f},                 // magenta, kept for every later pass
    };
    // The colour depends on the pass within the current animation, so each new animation begins at
    // green again; pass 5 and later all give magenta.
    return kColors[std::clamp(pass, 0, 5)];
}

// Walks the sheet from left to right and from the top row down, with v = 0 at the bottom. On a 4
// by 2 sheet, tile (1, 0) gives (0.25, 0.5) and the last tile, (3, 1), gives (0.75, 0).
eng::Vec2 StroboLamp::ForwardOffset(int x, int y, int xTiles, int yTiles) {
    const float sx = 1.0f / static_cast<float>(xTiles), sy = 1.0f / static_cast<float>(yTiles);
    return {sx * static_cast<float>(x), 1.0f - sy - sy * static_cast<float>(y)};
}

// The exact reverse of ForwardOffset: on a 4 by 2 sheet, tile (0, 0) gives (0.75, 0), where the
// forward walk ended, and (3, 1) gives (0, 0.5), where it began.
eng::Vec2 StroboLamp::BackwardOffset(int x, int y, int xTiles, int yTiles) {
    const float sx = 1.0f / static_cast<float>(xTiles), sy = 1.0f / static_cast<float>(yTiles);
    return {1.0f - sx - sx * static_cast<float>(x), sy * static_cast<float>(y)};
}

void StroboLamp::OnEnable() {
    if (Animations.empty()) return;
    renderer_ = GetComponent<eng::Renderer>();
    mat = renderer_ ? renderer_->material() : nullptr;
    lastText = mat ? mat->GetTexture(kEmissionMap) : nullptr;
    // One before the first index, because NextAnimation advances before it reads.
    animID = -1;
    NextAnimation();
}

void StroboLamp::OnDisable() {
    // One pattern per lamp: switching on again starts afresh from the first animation.
    StopRoutine(playing_);
    playing_ = {};
}

void StroboLamp::NextAnimation() {
    if (Animations.empty()) return;
    // With three animations the index runs 0, 1, 2 and then 0 again.
    animID = animID + 1 >= static_cast<int>(Animations.size()) ? 0 : animID + 1;
    anim = Animations[static_cast<size_t>(animID)];
    // PlayAnimation relies on these checks: it writes to mat without testing it and divides by
    // FPS.
    if (anim.AnimTexture && anim.FPS > 0.0f && mat)
        playing_ = StartRoutine(PlayAnimation(anim));
    else
        playing_ = {};  // the lamp keeps its last frame and colour
}

// Another material may be put on the renderer while the coroutine waits, so this is asked again
// after each wait, before anything is written.
bool StroboLamp::StillOurs() const {
    return renderer_ && mat && renderer_->MaterialFor(0) == mat;
}

// The animation is taken by value, so the coroutine keeps its own copy across its waits and is
// unaffected when anim is reassigned.
eng::Routine StroboLamp::PlayAnimation(TAnimation a) {
    // Tile counts below 1 are treated as 1, which avoids a division by zero and shows the whole
    // texture along that axis.
    const int xTiles = std::max(a.XTiles, 1), yTiles = std::max(a.YTiles, 1);
    const float stepx = 1.0f / static_cast<float>(xTiles);
    const float stepy = 1.0f / static_cast<float>(yTiles);
    // x and y hold the size of one tile and stay fixed; z and w hold the offset, starting at the
    // top left tile.
    eng::Vec4 s(stepx, stepy, 0.0f, 1.0f - stepy);
    bool backward = false;
    if (lastText != a.AnimTexture) {
        mat->SetTexture(kEmissionMap, a.AnimTexture);
        lastText = a.AnimTexture;
    }
    for (int pass = 0; pass < a.PlayCount; ++pass) {
        if (!StillOurs()) co_return;
        mat->SetColor(kEmissionColor, PassColor(pass));
        for (int y = 0; y < yTiles; ++y) {
            for (int x = 0; x < xTiles; ++x) {
                if (!StillOurs()) co_return;  // the material we wrote to was let go
                if (a.FramesOrder == TOrder::Random) {
                    s.z += stepx * static_cast<float>(eng::Random::Range(0, xTiles - 1));
                    s.w += stepy * static_cast<float>(eng::Random::Range(0, yTiles - 1));
                } else {
                    const eng::Vec2 o = backward ? BackwardOffset(x, y, xTiles, yTiles)
                                                 : ForwardOffset(x, y, xTiles, yTiles);
                    s.z = o.x;
                    s.w = o.y;
                }
                mat->SetVector(kScaleOffset, s);
                // At 10 frames per second each tile stays for 0.1 seconds.
                co_await eng::WaitSeconds(1.0f / a.FPS);
            }
        }
        // The reversed pass opens on the tile that closed the previous one, so that tile is held
        // for two frame times at each turn.
        if (a.FramesOrder == TOrder::PingPong) backward = !backward;
    }
    // Reached only when all passes are done; the early exits above skip it, so a lamp that lost
    // its material starts nothing new.
    NextAnimation();
}

void StroboLamp::Register() {
    // The entries of Animations are TAnimation values, so their fields are described as well.
    eng::ReflectStruct<TAnimation>()
        .Field("AnimTexture", &TAnimation::AnimTexture)
        .Field("FramesOrder", &TAnimation::FramesOrder)
        .Field("PlayCount", &TAnimation::PlayCount)
        .Field("XTiles", &TAnimation::XTiles)
        .Field("YTiles", &TAnimation::YTiles)
        .Field("FPS", &TAnimation::FPS);
    eng::Reflect<StroboLamp>("StroboLamp")
        .Field("Animations", &StroboLamp::Animations)
        .Method("NextAnimation", &StroboLamp::NextAnimation);
}

}  // namespace trayek
