// A list of handlers for one advert event; the network raises it on the main thread.
#pragma once
#include <functional>
#include <utility>
#include <vector>

namespace svc {

template <class... Args>
class AdEvent {
  public:
    using Handler = std::function<void(Args...)>;
    /// Adds a handler (the `+=` of the network's API).
    AdEvent& operator+=(Handler h) {
        handlers_.push_back(std::move(h));
        return *this;
    }
    void Clear() { handlers_.clear(); }
    bool empty() const { return handlers_.empty(); }
    /// Calls every handler; a handler may add more, which hear the next raise.
    void Raise(Args... args) const {
        auto copy = handlers_;
        for (auto& h : copy)
            if (h) h(args...);
    }

  private:
    std::vector<Handler> handlers_;
};

}  // namespace svc
