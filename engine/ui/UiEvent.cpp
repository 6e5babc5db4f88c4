// Invoking bindings by name on the target's components.
#include "engine/ui/UiEvent.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/PointerEvents.h"

namespace eng {

// Runs an event's stored bindings. For each one it picks the argument, then offers the method name
// to the target's components through the type registry until one takes it. A binding that cannot
// be carried out is logged, and the ones after it still run. The pointer event names are one
// shared list, built on first use.
const std::vector<std::string>& PointerEventTypeNames() {
    static const std::vector<std::string> names = {"PointerDown", "PointerUp", "PointerClick",
                                                   "BeginDrag",   "Drag",      "EndDrag"};
    return names;
}

void InvokeUiCalls(const std::vector<UiCall>& calls, const MethodArg& value, std::string_view owner,
                   std::string_view event) {
    for (const UiCall& call : calls) {
        // A lambda, so the text is put together only when an error is logged.
        auto where = [&] { return std::string(event) + " of \"" + std::string(owner) + "\""; };
        if (!call.target) {
            Log::Error(where() + ": the binding to \"" + call.method + "\" has no target object");
            continue;
        }
        MethodArg arg;
        switch (call.arg) {
            case UiCallArg::None:
                break;
            case UiCallArg::Int:
                arg = call.intArg;
                break;
            case UiCallArg::Float:
                arg = call.floatArg;
                break;
            case UiCallArg::String:
                arg = call.stringArg;
                break;
            case UiCallArg::Value:
                // For a toggle, UiEvent has already turned the bool into an int: the method
                // receives 1 when it is switched on and 0 when off.
                arg = value;
                break;
        }
        // Copy: a handler may add or remove components of the target.
        std::vector<Component*> list;
        for (const auto& c : call.target->components()) list.push_back(c.get());
        bool called = false;
        for (Component* c : list) {
            if (c->destroyed()) continue;
            if (!call.component.empty()) {
                const TypeInfo* info = TypeRegistry::Get().Of(*c);
                // The type name has to match exactly; a component without type info is passed over
                // too.
                if (!info || info->name != call.component) continue;
            }
            // A component that cannot take the call leaves the search going; the first that can
            // ends it, so one binding reaches at most one component.
            if (TypeRegistry::Call(*c, call.method, arg)) {
                called = true;
                break;
            }
        }
        if (!called)
            Log::Error(where() + ": no component " +
                       (call.component.empty() ? "" : "\"" + call.component + "\" ") + "of \"" +
                       call.target->name() + "\" has a method \"" + call.method + "\"");
    }
}

}  // namespace eng
