// Coroutine plumbing for stepped routines: ownership of frames, nesting, waits.
#include "engine/core/Routine.h"

#include <exception>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace eng {

// Owns coroutine frames and records on each promise what its routine is waiting for. An awaiter's
// await_suspend stores the wait kind and its data there, and Scheduler reads them later to decide
// when to resume. Nested routines are linked through child and parent, so control passes down at a
// co_await and back up at the final suspend point.
Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (handle_) handle_.destroy();
        handle_ = o.handle_;
        o.handle_ = nullptr;
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

bool Routine::done() const {
    return !handle_ || handle_.done();
}

std::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
    handle_.promise().parent = parent;
    parent.promise().child = handle_;
    parent.promise().wait = WaitKind::None;
    return handle_;  // the nested routine starts at once
}

// Clearing child makes the parent the innermost step again, and returning its handle continues it
// within the same resume. Without a parent, control goes back to whoever called resume().
std::coroutine_handle<> RoutinePromise::FinalAwaiter::await_suspend(Routine::Handle h) noexcept {
    Routine::Handle parent = h.promise().parent;
    if (parent) {
        parent.promise().child = nullptr;
        return parent;
    }
    return std::noop_coroutine();
}

// The exception ends here: a nested routine that throws still reaches its final suspend, so its
// parent carries on as after a normal end.
void RoutinePromise::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("a stepped routine ended with an exception: ") + e.what());
    } catch (...) {
        Log::Error("a stepped routine ended with an unknown exception");
    }
}

void RoutinePromise::SetWait(WaitKind kind) {
    wait = kind;
    Engine& e = Engine::Current();
    suspendSeq = e.scheduler().NextSuspendSeq();
    suspendFrame = e.time().frameCount;
}

void detail::WaitAwaiter::await_suspend(Routine::Handle h) const {
    RoutinePromise& p = h.promise();
    p.SetWait(kind_);
    const TimeState& t = Engine::Current().time();
    // The deadline is absolute: WaitSeconds(2) begun at time 10 stores 12.
    if (kind_ == WaitKind::Seconds) p.until = t.time + seconds_;
    if (kind_ == WaitKind::RealSeconds) p.until = t.unscaledTime + seconds_;
}

bool WaitAsync::await_ready() const noexcept {
    return !op_ || op_->isDone();
}
void WaitAsync::await_suspend(Routine::Handle h) const {
    h.promise().SetWait(WaitKind::Async);
    h.promise().operation = op_;
}

void WaitUntil::await_suspend(Routine::Handle h) const {
    h.promise().SetWait(WaitKind::Until);
    h.promise().predicate = predicate_;
}

// An id that has ended or was never started counts as not running, so the co_await continues
// without suspending.
bool WaitRoutine::await_ready() const noexcept {
    Engine* e = Engine::CurrentOrNull();
    return !e || !e->scheduler().IsRunning(handle_);
}
void WaitRoutine::await_suspend(Routine::Handle h) const {
    h.promise().SetWait(WaitKind::Routine);
    h.promise().awaited = handle_;
}

}  // namespace eng
