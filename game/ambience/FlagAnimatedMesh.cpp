// Frames are whole meshes made once; a frame step only swaps which one the flag draws.
#include "game/ambience/FlagAnimatedMesh.h"

#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"

namespace trayek {
namespace {

constexpr float kStaggerStep = 0.0005f;  // consecutive flags start half a millisecond apart

}  // namespace

eng::RandomGenerator& FlagAnimatedMesh::Dice() {
    // One draw from the game's generator seeds the flag's own, whenever the flag first needs
    // one (at its start, seen or not); what a flag draws later, at loops that only flags on
    // screen reach, then leaves the game's sequence alone, so that traffic and passengers do not
    // change with what the cameras happen to show or whether a picture is drawn at all.
    if (!diceSeeded_) {
        dice_.Seed(static_cast<uint32_t>(eng::Random::Range(0, 0x7fffffff)));
        diceSeeded_ = true;
    }
    return dice_;
}

float FlagAnimatedMesh::Unit() {
    // A value in [0, 1): the float range includes its upper end.
    const float v = Dice().Range(0.0f, 1.0f);
    return v < 1.0f ? v : std::nextafter(1.0f, 0.0f);
}

float FlagAnimatedMesh::updateSeed = 0.0f;

void FlagAnimatedMesh::BuildFrameList() {
    renderer_ = GetComponent<eng::Renderer>();
    slot_ = GetComponent<eng::MeshFilter>();
    const auto& children = meshContainerFBX->children();
    meshCacheCount = static_cast<int>(children.size());
    meshCached = meshContainerFBX;
    meshCache.clear();
    for (eng::Transform* child : children) {
        auto* filter = child->gameObject().GetComponent<eng::MeshFilter>();
        meshCache.push_back(filter ? filter->sharedMesh : nullptr);
    }
    currentFrame = Unit() * static_cast<float>(meshCacheCount);
    ShowFrame(static_cast<int>(currentFrame));
}

void FlagAnimatedMesh::ShowFrame(int frame) {
    if (frame < 0 || frame >= meshCacheCount || !slot_) return;
    shown_ = frame;
    slot_->sharedMesh = meshCache[static_cast<size_t>(frame)];
}

void FlagAnimatedMesh::Start() {
    if (meshContainerFBX && meshContainerFBX != meshCached) BuildFrameList();
    startDelay = Dice().Range(randomStartDelay.x, randomStartDelay.y);
    updateSeed += kStaggerStep;
    if (playOnStart) Invoke("Play", updateSeed + updateInterval);
    if (updateSeed >= updateInterval) updateSeed = 0.0f;
    if (!renderer_) renderer_ = GetComponent<eng::Renderer>();
}

void FlagAnimatedMesh::Play() {
    CancelInvoke("Play");
    if (meshContainerFBX && meshContainerFBX != meshCached) BuildFrameList();
    currentFrame = randomStartFrame ? Unit() * static_cast<float>(meshCacheCount) : 0.0f;
    ShowFrame(static_cast<int>(currentFrame));
    SetEnabled(true);
    DrawSpeed();
    DrawRotation();
}

void FlagAnimatedMesh::DrawSpeed() {
    currentSpeed = playSpeedRandom > 0.0f
                       ? Dice().Range(playSpeed - playSpeedRandom, playSpeed + playSpeedRandom)
                       : playSpeed;
}

void FlagAnimatedMesh::DrawRotation() {
    if (!randomRotateX && !randomRotateY && !randomRotateZ) return;
    eng::Vec3 e = transform().localEulerAngles();
    if (randomRotateX) e.x = static_cast<float>(Dice().Range(0, 360));
    if (randomRotateY) e.y = static_cast<float>(Dice().Range(0, 360));
    if (randomRotateZ) e.z = static_cast<float>(Dice().Range(0, 360));
    transform().SetLocalRotation(eng::math::Euler(e.x, e.y, e.z));
}

void FlagAnimatedMesh::Update() {
    frameTime_ = eng::Time::deltaTime();
    startDelayCounter += frameTime_;
    if (startDelay < startDelayCounter) {
        if (renderer_) renderer_->SetEnabled(true);
        Animate();
    }
    if (!enabled() && renderer_) renderer_->SetEnabled(false);
}

void FlagAnimatedMesh::Animate() {
    if (!renderer_ || !renderer_->isVisible() || meshCacheCount <= 0) return;
    const float count = static_cast<float>(meshCacheCount);
    bool looped = false;
    if (!pingPong) {
        currentFrame += currentSpeed * frameTime_;
        if (currentFrame > count + 1.0f) {
            currentFrame = 0.0f;
            looped = true;
        } else if (currentFrame >= count) {
            currentFrame = count - currentFrame;  // a small negative overshoot shows frame 0
            looped = true;
        }
        if (looped && !loop) SetEnabled(false);
    } else {
        currentFrame += (pingPongToggle ? currentSpeed : -currentSpeed) * frameTime_;
        if (currentFrame <= 0.0f) {
            currentFrame = 0.0f;
            pingPongToggle = true;
            looped = true;
        } else if (currentFrame >= count) {
            currentFrame = count - 1.0f;
            pingPongToggle = false;
            looped = true;
        }
        if (looped && !loop) SetEnabled(false);
    }
    if (looped) {
        if (randomSpeedLoop) DrawSpeed();
        if (randomRotateLoop) DrawRotation();
    }
    ShowFrame(static_cast<int>(currentFrame));  // toward zero: -0.3 shows frame 0
}

void FlagAnimatedMesh::Register() {
    eng::Reflect<FlagAnimatedMesh>("FlagAnimatedMesh")
        .Field("meshContainerFBX", &FlagAnimatedMesh::meshContainerFBX)
        .Field("playSpeed", &FlagAnimatedMesh::playSpeed)
        .Field("playSpeedRandom", &FlagAnimatedMesh::playSpeedRandom)
        .Field("randomSpeedLoop", &FlagAnimatedMesh::randomSpeedLoop)
        .Field("updateInterval", &FlagAnimatedMesh::updateInterval)
        .Field("randomRotateX", &FlagAnimatedMesh::randomRotateX)
        .Field("randomRotateY", &FlagAnimatedMesh::randomRotateY)
        .Field("randomRotateZ", &FlagAnimatedMesh::randomRotateZ)
        .Field("randomStartFrame", &FlagAnimatedMesh::randomStartFrame)
        .Field("randomRotateLoop", &FlagAnimatedMesh::randomRotateLoop)
        .Field("loop", &FlagAnimatedMesh::loop)
        .Field("pingPong", &FlagAnimatedMesh::pingPong)
        .Field("playOnStart", &FlagAnimatedMesh::playOnStart)
        .Field("randomStartDelay", &FlagAnimatedMesh::randomStartDelay)
        .Method("Play", &FlagAnimatedMesh::Play);
}

}  // namespace trayek
