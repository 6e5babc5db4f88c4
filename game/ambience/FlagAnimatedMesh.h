// A waving flag as a flip-book of whole meshes: the children of a frame container each hold the
// flag's shape at one moment, and the flag shows them one after another in its own mesh slot.
// Flags start a little apart and at random frames, speeds and turns, so that they do not wave
// in step; only flags on screen advance.
#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Random.h"
#include "engine/math/Math.h"

namespace eng {
class Mesh;
class MeshFilter;
class Renderer;
}  // namespace eng

namespace trayek {

class FlagAnimatedMesh : public eng::Component {
  public:
    eng::Transform* meshContainerFBX = nullptr;         // authored: its children are the frames
    eng::Transform* meshCached = nullptr;               // the container the frame list came from
    std::vector<std::shared_ptr<eng::Mesh>> meshCache;  // one shape per frame, in child order
    int meshCacheCount = 0;
    float playSpeed = 1.0f;        // frames per second
    float playSpeedRandom = 0.0f;  // spread of the speed around playSpeed
    bool randomSpeedLoop = false;
    float currentSpeed = 0.0f;
    float currentFrame = 0.0f;
    float updateInterval = 0.05f;  // length of the start-stagger window, seconds
    bool randomRotateX = false;
    bool randomRotateY = false;
    bool randomRotateZ = false;
    bool randomStartFrame = true;
    bool randomRotateLoop = false;
    bool loop = true;  // false: stop and hide after one run
    bool pingPong = false;
    bool playOnStart = true;
    eng::Vec2 randomStartDelay{0.0f, 0.0f};  // the flag shows after a delay drawn from [x, y]
    float startDelay = 0.0f;
    float startDelayCounter = 0.0f;
    bool pingPongToggle = false;  // ping-pong direction: true forward

    /// The stagger offset handed to the next flag that starts; shared by every flag.
    static float updateSeed;

    /// Starts waving from a (random) start frame at a (random) speed.
    void Play();
    /// The frame shown now.
    int shownFrame() const { return shown_; }

    void Start() override;
    void Update() override;

    static void Register();

  private:
    void BuildFrameList();
    void ShowFrame(int frame);
    void DrawSpeed();
    void DrawRotation();
    void Animate();
    /// The flag's own generator, seeded from the game's on first use.
    eng::RandomGenerator& Dice();
    float Unit();

    eng::Renderer* renderer_ = nullptr;
    eng::MeshFilter* slot_ = nullptr;
    float frameTime_ = 0.0f;
    int shown_ = -1;
    eng::RandomGenerator dice_;
    bool diceSeeded_ = false;
};

}  // namespace trayek
