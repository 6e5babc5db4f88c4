// Distances are measured between the controls' centres on the screen, so a control shrunk or
// scaled with its page is reached where it is drawn.
#include "engine/ui/UiNavigation.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace eng {
namespace {

struct Span {
    float lo, hi;
};

// Where a control lies along `axis` on the screen.
Span SpanAcross(const Selectable& control, Vec2 axis) {
    const RectTransform* rt = control.gameObject().GetComponent<RectTransform>();
    if (!rt) return {0.0f, 0.0f};
    Span span{std::numeric_limits<float>::max(), std::numeric_limits<float>::lowest()};
    for (const Vec2& corner : rt->GetWorldCorners()) {
        const float at = glm::dot(corner, axis);
        span.lo = std::min(span.lo, at);
        span.hi = std::max(span.hi, at);
    }
    return span;
}

}  // namespace

std::vector<Selectable*> UiNavigation::Targets(GameObject& root) {
    std::vector<Selectable*> out;
    for (Selectable* s : root.GetComponentsInChildren<Selectable>())
        if (s->IsInteractable() && s->gameObject().activeInHierarchy() &&
            s->gameObject().GetComponent<RectTransform>())
            out.push_back(s);
    return out;
}

Vec2 UiNavigation::CentreOf(const Selectable& control) {
    const RectTransform* rt = control.gameObject().GetComponent<RectTransform>();
    if (!rt) return Vec2(0.0f);
    const auto c = rt->GetWorldCorners();
    return 0.5f * (c[0] + c[2]);
}

Selectable* UiNavigation::Next(const std::vector<Selectable*>& targets, const Selectable* from,
                               Vec2 direction) {
    if (targets.empty()) return nullptr;
    if (!from || std::find(targets.begin(), targets.end(), from) == targets.end()) {
        // Reading order: the highest row first, and in it the leftmost.
        return *std::min_element(targets.begin(), targets.end(), [](Selectable* a, Selectable* b) {
            const Vec2 pa = CentreOf(*a), pb = CentreOf(*b);
            if (std::abs(pa.y - pb.y) > 1.0f) return pa.y > pb.y;
            return pa.x < pb.x;
        });
    }
    const float length = glm::length(direction);
    if (!(length > 0.0f)) return nullptr;
    const Vec2 ahead = direction / length, aside(-ahead.y, ahead.x);
    const Vec2 here = CentreOf(*from);
    const Span lane = SpanAcross(*from, aside);
    // First the controls in the same lane (overlapping it across the way), the nearest ahead;
    // only when there is none, the nearest anywhere that way, a step aside counting double.
    Selectable* best = nullptr;
    bool bestInLane = false;
    float bestScore = std::numeric_limits<float>::max();
    for (Selectable* s : targets) {
        if (s == from) continue;
        const Vec2 d = CentreOf(*s) - here;
        const float along = glm::dot(d, ahead), across = std::abs(glm::dot(d, aside));
        if (along <= 1.0f) continue;  // not that way
        const Span span = SpanAcross(*s, aside);
        const bool inLane = span.lo < lane.hi - 1.0f && span.hi > lane.lo + 1.0f;
        if (bestInLane && !inLane) continue;
        const float score = inLane ? along + 0.01f * across : along + 2.0f * across;
        if ((inLane && !bestInLane) || score < bestScore) {
            bestScore = score;
            bestInLane = inLane;
            best = s;
        }
    }
    return best;
}

}  // namespace eng
