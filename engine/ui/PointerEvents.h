// Pointer events as the event system delivers them: the kinds, the data each carries, and the
// interface of components that receive them (buttons, sliders, toggles, pointer-event triggers,
// and game components that want raw pointer input).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Math.h"

namespace eng {

class GameObject;

enum class PointerEventType { PointerDown, PointerUp, PointerClick, BeginDrag, Drag, EndDrag };

/// The mouse when it is not also touch 0 (InputState::mouseIsTouch false).
inline constexpr int kMousePointerId = -1;

struct PointerEventData {
    int pointerId = 0;             // the touch's finger id; 0 is also the mouse on desktop
    Vec2 position{0};              // pixels, origin bottom-left
    Vec2 delta{0};                 // movement since the last event of this pointer
    Vec2 pressPosition{0};         // where it went down
    bool dragging = false;         // a drag has begun
    bool useDragThreshold = true;  // a handler may clear it when a drag might start
    bool eligibleForClick = false;
    int64_t pointerPressId = 0;     // instance id of the object that took the press
    int64_t pointerDragId = 0;      // instance id of the object that takes the drag
    GameObject* hovered = nullptr;  // the top-most control under the pointer now, or null
    /// Set by a handler that dealt with the event; later receivers of the same event see it.
    bool used = false;
    void Use() { used = true; }
};

/// A component that takes pointer events. The event system sends each event to the first object,
/// from the control under the pointer up through its parents, that has a handler for it.
class PointerHandler {
  public:
    virtual ~PointerHandler() = default;
    /// Whether this handler takes events of this kind.
    virtual bool HandlesPointer(PointerEventType type) const = 0;
    /// Receives one event.
    virtual void OnPointerEvent(PointerEventType type, PointerEventData& data) = 0;
    /// A drag might start (the pointer went down on this drag target); may clear useDragThreshold.
    virtual void OnInitializePotentialDrag(PointerEventData& /*data*/) {}
};

const std::vector<std::string>& PointerEventTypeNames();

}  // namespace eng
