// Turns pointer samples (a position and whether it is down, per pointer, once per frame) into
// press, release, click and drag events on the controls under them: a press goes to the first
// object up from the control under the pointer that takes it, a click needs the release over the
// same control, and a drag begins once the pointer has moved past the drag threshold.
#pragma once
#include <functional>
#include <map>
#include <vector>

#include "engine/ui/PointerEvents.h"

namespace eng {

class Engine;

struct PointerSample {
    int id = 0;
    Vec2 position{0};
    bool down = true;  // false for a touch that has ended (possibly in the frame it began)
};

class PointerDispatcher {
  public:
    using Raycast = std::function<GameObject*(Vec2)>;
    explicit PointerDispatcher(Engine& engine) : engine_(engine) {}

    /// One frame: every pointer present now; pointers missing from `samples` are released.
    void Process(const std::vector<PointerSample>& samples, const Raycast& raycast,
                 float dragThreshold);
    bool IsTracking(int pointerId) const { return active_.count(pointerId) != 0; }
    /// The event data of a pointer that is down, or null.
    const PointerEventData* Find(int pointerId) const;

    /// The first object from `from` up through its parents with an enabled handler for `type`.
    static GameObject* FindHandler(GameObject* from, PointerEventType type);
    /// Sends the event to every enabled handler on `target` that takes it; false if none did.
    static bool Execute(GameObject* target, PointerEventType type, PointerEventData& data);

  private:
    void Press(const PointerSample& s, const Raycast& raycast);
    void Move(PointerEventData& d, Vec2 position, const Raycast& raycast, float dragThreshold);
    void Release(PointerEventData& d, const Raycast& raycast);
    GameObject* Resolve(int64_t id) const;

    Engine& engine_;
    std::map<int, PointerEventData> active_;
};

}  // namespace eng
