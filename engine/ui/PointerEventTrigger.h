// Pointer events of one UI object handed to callbacks: entries of the scene file ({event, bindings
// by name}) and C++ listeners that receive the event data (the steering wheel, pedals). It takes
// only the kinds of events it has callbacks for, so other events still reach the parents.
#pragma once
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UiEvent.h"

namespace eng {

struct PointerTriggerEntry {
    PointerEventType eventID = PointerEventType::PointerDown;
    std::vector<UiCall> calls;
};

class PointerEventTrigger : public Component, public PointerHandler {
  public:
    using Callback = std::function<void(PointerEventData&)>;

    /// Entries from the scene file, run in order before the listeners.
    std::vector<PointerTriggerEntry> triggers;

    /// Adds a listener for one kind of event; the id removes it again.
    int AddListener(PointerEventType type, Callback f);
    void RemoveListener(int id);
    void RemoveAllListeners() { listeners_.clear(); }

    bool HandlesPointer(PointerEventType type) const override;
    void OnPointerEvent(PointerEventType type, PointerEventData& data) override;

    static void Register();

  private:
    struct Listener {
        int id;
        PointerEventType type;
        Callback f;
    };
    std::vector<Listener> listeners_;
    int nextId_ = 0;
};

}  // namespace eng
