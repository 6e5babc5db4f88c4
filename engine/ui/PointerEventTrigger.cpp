// Pointer-event trigger: bindings and listeners per event kind.
#include "engine/ui/PointerEventTrigger.h"

#include <algorithm>

#include "engine/core/Reflect.h"

namespace eng {

// Lets one object answer pointer events through scene-file bindings and C++ listeners.
// HandlesPointer claims a kind only if one of the two lists has an entry for it, which decides
// whether the search for a handler stops here or goes on to the parent. OnPointerEvent then runs
// the matching bindings first and the listeners after, and only the listeners get the event data.
template <>
inline const std::vector<std::string>& EnumNames<PointerEventType>() {
    return PointerEventTypeNames();
}

int PointerEventTrigger::AddListener(PointerEventType type, Callback f) {
    listeners_.push_back({++nextId_, type, std::move(f)});
    return nextId_;
}

void PointerEventTrigger::RemoveListener(int id) {
    std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
}

bool PointerEventTrigger::HandlesPointer(PointerEventType type) const {
    return std::any_of(triggers.begin(), triggers.end(),
                       [type](const auto& e) { return e.eventID == type; }) ||
           std::any_of(listeners_.begin(), listeners_.end(),
                       [type](const auto& l) { return l.type == type; });
}

void PointerEventTrigger::OnPointerEvent(PointerEventType type, PointerEventData& data) {
    const std::string& event = PointerEventTypeNames()[static_cast<size_t>(type)];
    for (const PointerTriggerEntry& e : triggers)
        if (e.eventID == type) InvokeUiCalls(e.calls, {}, name(), event);
    auto copy = listeners_;  // a callback may add or remove listeners
    // A listener removed by an earlier one still runs for this event, and one added now waits for
    // the next.
    for (const Listener& l : copy)
        if (l.type == type) l.f(data);
}

void PointerEventTrigger::Register() {
    // Keeps a repeated Register from describing the entry struct twice.
    static bool structs = false;
    if (!structs) {
        ReflectStruct<PointerTriggerEntry>()
            .Field("eventID", &PointerTriggerEntry::eventID)
            .Field("calls", &PointerTriggerEntry::calls);
        structs = true;
    }
    Reflect<PointerEventTrigger>("PointerEventTrigger")
        .Field("triggers", &PointerEventTrigger::triggers);
}

}  // namespace eng
