// Stepped routines as C++20 coroutines. A routine belongs to the component that started it and
// ends with it; awaitables say when it resumes. Awaiting another Routine runs it as a nested step.
#pragma once
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>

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
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Routine::Handle h) noexcept;
        void await_resume() const noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();

    void SetWait(WaitKind kind);
};

namespace detail {
struct WaitAwaiter {
    WaitKind kind;
    double seconds = 0.0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};
}  // namespace detail

/// Resumes in the next frame's update pass.
inline detail::WaitAwaiter NextFrame() {
    return {WaitKind::NextFrame};
}
/// Resumes once the given scaled time has passed (checked in the update pass).
inline detail::WaitAwaiter WaitSeconds(float s) {
    return {WaitKind::Seconds, s};
}
/// Resumes once the given real (unscaled) time has passed.
inline detail::WaitAwaiter WaitRealSeconds(float s) {
    return {WaitKind::RealSeconds, s};
}
/// Resumes at the end of the current frame, after rendering.
inline detail::WaitAwaiter EndOfFrame() {
    return {WaitKind::EndOfFrame};
}
/// Resumes after the next fixed step (FixedUpdate and physics).
inline detail::WaitAwaiter NextFixedStep() {
    return {WaitKind::FixedStep};
}

/// Resumes when the operation is done.
struct WaitAsync {
    std::shared_ptr<AsyncOperation> op;
    bool await_ready() const noexcept;
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};
/// Resumes in the first update pass in which the predicate holds.
struct WaitUntil {
    std::function<bool()> predicate;
    bool await_ready() const { return predicate(); }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};
/// Resumes when another started routine has ended.
struct WaitRoutine {
    RoutineHandle handle;
    bool await_ready() const noexcept;
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

}  // namespace eng
