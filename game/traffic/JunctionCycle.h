// The fixed light cycle the junction controllers share: each head in turn is green for 10 s, with
// 3 s of all red between heads, so a crossroads cycles in 49 s and a T-junction in 36 s. A frame
// that passes the end of the cycle only resets the timer; the first head turns green on the next.
#pragma once
#include <span>

namespace eng {
class GameObject;
}

namespace trayek {

/// One head's red and green objects, as a controller holds them.
struct JunctionHeadObjects {
    eng::GameObject* merah = nullptr;
    eng::GameObject* hijau = nullptr;
};

class JunctionCycle {
  public:
    static constexpr float kGreenSeconds = 10.0f;
    static constexpr float kAllRedSeconds = 3.0f;

    explicit constexpr JunctionCycle(int heads) : heads_(heads) {}

    int heads() const { return heads_; }
    /// The end of the cycle, seconds.
    float length() const {
        return static_cast<float>(heads_) * (kGreenSeconds + kAllRedSeconds) - kAllRedSeconds;
    }
    /// The head (1..heads) that is green `t` seconds into the cycle; 0 in an all-red gap, and -1
    /// before the cycle starts (a negative timer shows nothing).
    int GreenAt(float t) const;
    /// Advances `timer` by `dt` and shows the heads for it (one object per head, `heads()` of
    /// them; missing objects are skipped).
    void Step(float& timer, float dt, std::span<const JunctionHeadObjects> objects) const;

  private:
    int heads_;
};

}  // namespace trayek
