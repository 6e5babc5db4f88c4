// Stepped routines as C++20 coroutines. A routine belongs to the component that started it and
// ends with it; awaitables say when it resumes. Awaiting another Routine runs it as a nested step.
#pragma once
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace eng {

class Component;
class AsyncOperation;

enum class WaitKind {
    None,
    NextFrame,
    Seconds,
    RealSeconds,
    EndOfFrame,
    FixedStep,
    Async,
    Routine,
    Until
};

/// Identifies a started routine; stopping an ended routine does nothing.
struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

struct RoutinePromise;

class [[nodiscard]] Routine {
  public:
    using promise_type = RoutinePromise;
    using Handle = std::coroutine_handle<RoutinePromise>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = nullptr; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool valid() const { return static_cast<bool>(handle_); }
    bool done() const;
    Handle handle() const { return handle_; }

    // Awaiting a routine from inside another runs it to its end before the outer one continues.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume() const noexcept {}

  private:
    Handle handle_;
};

struct RoutinePromise {
    WaitKind wait = WaitKind::None;
    double until = 0.0;
    uint64_t suspendSeq = 0;    // when it suspended, so that a wait never resumes in the same pass
    int64_t suspendFrame = -1;  // frame waits resume in a later frame than this
    std::shared_ptr<AsyncOperation> operation;
    std::function<bool()> predicate;
    RoutineHandle awaited;
    Routine::Handle child;
    Routine::Handle parent;

    Routine get_return_object() { return Routine(Routine::Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
        FinalAwaiter() = default;
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Routine::Handle h) noexcept;
        void await_resume() const noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();

    void SetWait(WaitKind kind);
};

// Every awaiter has a constructor and private state. g++ 12 destroys an aggregate (a lambda too)
// that is created inside a co_await expression twice, as in `co_await Awaiter{x}`; an awaiter with
// a constructor is initialised by it, which it compiles correctly.
namespace detail {
class WaitAwaiter {
  public:
    explicit WaitAwaiter(WaitKind kind, double seconds = 0.0) : kind_(kind), seconds_(seconds) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}

  private:
    WaitKind kind_;
    double seconds_;
};
}  // namespace detail

/// Resumes in the next frame's update pass.
inline detail::WaitAwaiter NextFrame() {
    return detail::WaitAwaiter(WaitKind::NextFrame);
}
/// Resumes once the given scaled time has passed (checked in the update pass).
inline detail::WaitAwaiter WaitSeconds(float s) {
    return detail::WaitAwaiter(WaitKind::Seconds, s);
}
/// Resumes once the given real (unscaled) time has passed.
inline detail::WaitAwaiter WaitRealSeconds(float s) {
    return detail::WaitAwaiter(WaitKind::RealSeconds, s);
}
/// Resumes at the end of the current frame, after rendering.
inline detail::WaitAwaiter EndOfFrame() {
    return detail::WaitAwaiter(WaitKind::EndOfFrame);
}
/// Resumes after the next fixed step (FixedUpdate and physics).
inline detail::WaitAwaiter NextFixedStep() {
    return detail::WaitAwaiter(WaitKind::FixedStep);
}

/// Resumes when the operation is done (at once for none): `co_await WaitAsync(op)`.
class WaitAsync {
  public:
    explicit WaitAsync(std::shared_ptr<AsyncOperation> op) : op_(std::move(op)) {}
    bool await_ready() const noexcept;
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}

  private:
    std::shared_ptr<AsyncOperation> op_;
};
/// Resumes in the first update pass in which the predicate holds. The predicate must be named
/// (it is copied): `auto ready = [&] { ... }; co_await WaitUntil(ready);`. A lambda written inside
/// the co_await is refused, because g++ 12 destroys it twice there.
class WaitUntil {
  public:
    template <class Predicate>
    requires(!std::is_same_v<std::remove_cvref_t<Predicate>, WaitUntil>) explicit WaitUntil(
        Predicate& predicate)
        : predicate_(predicate) {}
    template <class Predicate>
    requires(!std::is_same_v<std::remove_cvref_t<Predicate>, WaitUntil>) explicit WaitUntil(
        Predicate&& predicate) = delete;
    bool await_ready() const { return predicate_(); }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}

  private:
    std::function<bool()> predicate_;
};
/// Resumes when another started routine has ended: `co_await WaitRoutine(handle)`.
class WaitRoutine {
  public:
    explicit WaitRoutine(RoutineHandle handle) : handle_(handle) {}
    bool await_ready() const noexcept;
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}

  private:
    RoutineHandle handle_;
};

static_assert(!std::is_aggregate_v<detail::WaitAwaiter> && !std::is_aggregate_v<WaitAsync> &&
                  !std::is_aggregate_v<WaitUntil> && !std::is_aggregate_v<WaitRoutine> &&
                  !std::is_aggregate_v<RoutinePromise::FinalAwaiter>,
              "an awaiter must not be an aggregate (see above)");

}  // namespace eng
