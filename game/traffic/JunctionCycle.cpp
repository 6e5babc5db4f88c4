// The phase table is walked from the last phase back, so that each boundary is compared with the
// timer exactly as the authored timings state it (a phase starts at its boundary, inclusive).
#include "game/traffic/JunctionCycle.h"

#include "game/traffic/JunctionHead.h"

namespace trayek {

int JunctionCycle::GreenAt(float t) const {
    for (int head = heads_; head >= 1; --head) {
        const float start = static_cast<float>(head - 1) * (kGreenSeconds + kAllRedSeconds);
        if (head > 1 && t >= start - kAllRedSeconds && t < start) return 0;
        if (t >= start) return head;
    }
    return -1;
}

void JunctionCycle::Step(float& timer, float dt,
                         std::span<const JunctionHeadObjects> objects) const {
    timer += dt;
    if (timer >= length()) {
        timer = 0.0f;
        return;
    }
    const int green = GreenAt(timer);
    if (green < 0) return;
    for (size_t i = 0; i < objects.size(); ++i)
        ShowJunctionHead(objects[i].merah, objects[i].hijau, green == static_cast<int>(i) + 1);
}

}  // namespace trayek
