// Press, drag, release and click sequencing per pointer.
#include "engine/ui/PointerDispatcher.h"

#include <algorithm>
#include <set>

#include "engine/core/Engine.h"

namespace eng {

// Keeps one PointerEventData per held pointer in active_ and turns each frame's samples into
// handler calls. Process sends a new id to Press, a known one to Move, and an ended or missing one
// to Release, after which the entry is erased. Press decides which objects own the press and the
// drag; Move and Release look them up again through Resolve, because only instance ids are kept
// between frames and an object may be gone by then. FindHandler picks a receiver by walking up the
// parents, and Execute delivers to it.
GameObject* PointerDispatcher::Resolve(int64_t id) const {
    return id ? engine_.FindByInstanceId(id) : nullptr;
}

const PointerEventData* PointerDispatcher::Find(int pointerId) const {
    auto it = active_.find(pointerId);
    return it == active_.end() ? nullptr : &it->second;
}

namespace {
std::vector<PointerHandler*> HandlersOn(GameObject& o, PointerEventType type) {
    std::vector<PointerHandler*> out;
    if (!o.activeInHierarchy()) return out;
    for (const auto& c : o.components())
        if (auto* h = ComponentCast<PointerHandler>(c.get());
            h && c->isActiveAndEnabled() && h->HandlesPointer(type))
            out.push_back(h);
    return out;
}
}  // namespace

GameObject* PointerDispatcher::FindHandler(GameObject* from, PointerEventType type) {
    for (GameObject* o = from; o;
         o = o->transform().parent() ? &o->transform().parent()->gameObject() : nullptr)
        if (!HandlersOn(*o, type).empty()) return o;
    return nullptr;
}

bool PointerDispatcher::Execute(GameObject* target, PointerEventType type, PointerEventData& data) {
    if (!target) return false;
    // The receivers are fixed before the first call, so a handler that enables or disables another
    // during the event does not change who gets it.
    std::vector<PointerHandler*> list = HandlersOn(*target, type);
    data.used = false;
    for (PointerHandler* h : list) h->OnPointerEvent(type, data);
    return !list.empty();
}

void PointerDispatcher::Process(const std::vector<PointerSample>& samples, const Raycast& raycast,
                                float dragThreshold) {
    std::set<int> seen;
    for (const PointerSample& s : samples) {
        seen.insert(s.id);
        auto it = active_.find(s.id);
        if (it == active_.end()) {
            Press(s, raycast);
            it = active_.find(s.id);
            if (!s.down) Release(it->second, raycast);  // went down and up between two frames
        } else {
            // Runs before a release so that the final position counts for the drag and for the
            // click test.
            Move(it->second, s.position, raycast, dragThreshold);
            if (!s.down) Release(it->second, raycast);
        }
        if (!s.down) active_.erase(s.id);
    }
    for (auto it = active_.begin(); it != active_.end();) {
        if (seen.count(it->first)) {
            ++it;
            continue;
        }
        Release(it->second, raycast);  // the pointer vanished (ended before this frame was sampled)
        it = active_.erase(it);
    }
}

void PointerDispatcher::Press(const PointerSample& s, const Raycast& raycast) {
    PointerEventData d;
    d.pointerId = s.id;
    d.position = d.pressPosition = s.position;
    d.hovered = raycast(s.position);
    if (GameObject* hit = d.hovered) {
        GameObject* down = FindHandler(hit, PointerEventType::PointerDown);
        if (down) Execute(down, PointerEventType::PointerDown, d);
        // An object that takes clicks but not PointerDown still becomes the press owner; otherwise
        // Release could not click it.
        GameObject* press = down ? down : FindHandler(hit, PointerEventType::PointerClick);
        d.pointerPressId = press ? press->GetInstanceID() : 0;
        d.eligibleForClick = true;
        if (GameObject* drag = FindHandler(hit, PointerEventType::Drag)) {
            d.pointerDragId = drag->GetInstanceID();
            for (PointerHandler* h : HandlersOn(*drag, PointerEventType::Drag))
                h->OnInitializePotentialDrag(d);
        }
    }
    d.hovered = nullptr;  // not kept across frames: objects may go away
    // Stored even when nothing was hit, with both ids 0, so sliding onto a control later does not
    // press it.
    active_[s.id] = d;
}

void PointerDispatcher::Move(PointerEventData& d, Vec2 position, const Raycast& raycast,
                             float dragThreshold) {
    d.delta = position - d.position;
    d.position = position;
    const bool moving = d.delta != Vec2(0.0f);
    GameObject* drag = Resolve(d.pointerDragId);
    // Distance is measured from the press point, not per frame: with a threshold of 10, two moves
    // of 6 in the same direction begin the drag on the second. That frame also sends the first
    // Drag below.
    if (drag && !d.dragging && moving &&
        (!d.useDragThreshold || glm::length(position - d.pressPosition) >= dragThreshold)) {
        d.hovered = raycast(position);
        Execute(drag, PointerEventType::BeginDrag, d);
        d.dragging = true;
        // When one object took both, it keeps the press and can still be clicked after the drag.
        if (d.pointerPressId != d.pointerDragId) {
            // Dragging something else than what was pressed cancels the press and its click.
            if (GameObject* press = Resolve(d.pointerPressId))
                Execute(press, PointerEventType::PointerUp, d);
            d.eligibleForClick = false;
            d.pointerPressId = 0;
        }
    }
    if (drag && d.dragging && moving) {
        d.hovered = raycast(position);
        Execute(drag, PointerEventType::Drag, d);
    }
    d.hovered = nullptr;
}

void PointerDispatcher::Release(PointerEventData& d, const Raycast& raycast) {
    d.hovered = raycast(d.position);
    GameObject* press = Resolve(d.pointerPressId);
    if (press) Execute(press, PointerEventType::PointerUp, d);
    // Walking up from the hovered object lets a release over a child that takes no clicks itself
    // still count for the pressed parent.
    GameObject* clickTarget =
        d.hovered ? FindHandler(d.hovered, PointerEventType::PointerClick) : nullptr;
    if (press && d.eligibleForClick && press == clickTarget)
        Execute(press, PointerEventType::PointerClick, d);
    if (d.dragging)
        if (GameObject* drag = Resolve(d.pointerDragId))
            Execute(drag, PointerEventType::EndDrag, d);
    d.hovered = nullptr;
}

}  // namespace eng
