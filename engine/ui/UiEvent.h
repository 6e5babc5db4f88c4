// What a control calls when it fires: a list of bindings stored in scene files ({target object,
// method name, optional argument}, invoked by name through the type registry) and C++ listeners
// added at run time.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/TypeRegistry.h"

namespace eng {

class GameObject;

/// The argument a binding passes: none, a fixed int, float or string, or the event's own value
/// (a slider's value, a toggle's state).
enum class UiCallArg { None, Int, Float, String, Value };

struct UiCall {
    GameObject* target = nullptr;
    std::string component;  // type name; empty: the first component of the target with the method
    std::string method;
    UiCallArg arg = UiCallArg::None;
    int intArg = 0;
    float floatArg = 0.0f;
    std::string stringArg;
};

/// Runs bindings; a missing target or method is one error line naming `owner` and `event`.
void InvokeUiCalls(const std::vector<UiCall>& calls, const MethodArg& value, std::string_view owner,
                   std::string_view event);

template <class... Args>
class UiEvent {
  public:
    using Listener = std::function<void(Args...)>;

    /// Bindings from the scene file, called first, in order.
    std::vector<UiCall> calls;

    /// Adds a C++ listener; the id removes it again.
    int AddListener(Listener f) {
        listeners_.push_back({++nextId_, std::move(f)});
        return nextId_;
    }
    void RemoveListener(int id) {
        std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
    }
    /// Removes the C++ listeners; the scene's bindings stay.
    void RemoveAllListeners() { listeners_.clear(); }
    int listenerCount() const { return static_cast<int>(listeners_.size()); }

    /// Calls the bindings, then the listeners (a listener may add or remove listeners).
    void Invoke(std::string_view owner, std::string_view event, Args... args) {
        InvokeUiCalls(calls, ValueArg(args...), owner, event);
        auto copy = listeners_;
        for (auto& [id, f] : copy) f(args...);
    }

  private:
    static MethodArg ValueArg() { return {}; }
    static MethodArg ValueArg(float v) { return v; }
    static MethodArg ValueArg(bool v) { return v ? 1 : 0; }
    static MethodArg ValueArg(int v) { return v; }

    std::vector<std::pair<int, Listener>> listeners_;
    int nextId_ = 0;
};

}  // namespace eng
