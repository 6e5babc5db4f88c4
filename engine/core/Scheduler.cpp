// The scheduler keeps started routines in start order and resumes the innermost step of each
// when its wait is over. Stopping is deferred while a pass walks the list.
#include "engine/core/Scheduler.h"

#include <algorithm>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/TypeRegistry.h"

namespace eng {

// Drives started routines and delayed calls from the frame passes. Start runs a routine to its
// first wait, and each later pass tests the innermost step's promise and resumes those that are
// due. Stopping only marks an entry; Sweep destroys marked entries once no routine is executing,
// which depth_ tracks. Delayed calls follow the same pattern: cancelling sets a flag, and
// RunInvokes erases the flagged ones after its loop.
struct Scheduler::Entry {
    uint64_t id;
    Component* owner;
    Routine routine;
    bool stopped = false;
    bool running = false;
};

struct Scheduler::Invocation {
    Component* owner;
    std::string method;
    double at;
    float rate;  // < 0: once
    bool cancelled = false;
};

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

namespace {
// The wait is stored on the deepest nested step, since the outer ones are suspended on their
// child.
RoutinePromise& Innermost(const Routine& r) {
    Routine::Handle h = r.handle();
    while (h.promise().child) h = h.promise().child;
    return h.promise();
}
Routine::Handle InnermostHandle(const Routine& r) {
    Routine::Handle h = r.handle();
    while (h.promise().child) h = h.promise().child;
    return h;
}
}  // namespace

RoutineHandle Scheduler::Start(Component* owner, Routine routine) {
    // An empty or finished routine gets the zero handle, which tests false.
    if (!routine.valid() || routine.done()) return {};
    entries_.push_back(std::make_unique<Entry>(Entry{nextId_++, owner, std::move(routine)}));
    // Entries live on the heap, so this reference survives when the resumed routine starts others
    // and entries_ grows.
    Entry& e = *entries_.back();
    RoutineHandle handle{e.id};
    Resume(e);
    if (depth_ == 0 && needsSweep_) Sweep();
    return handle;
}

void Scheduler::Resume(Entry& e) {
    Routine::Handle h = InnermostHandle(e.routine);
    // Clears the old wait, so that only a wait set during this run can make the routine due again.
    h.promise().wait = WaitKind::None;
    e.running = true;
    // Resumes nest when a routine starts another. Sweep does nothing until the count is back to 0,
    // so a routine that stops itself does not lose the frame it is executing in.
    ++depth_;
    h.resume();
    --depth_;
    e.running = false;
    if (e.routine.done()) e.stopped = true;
    if (e.stopped) needsSweep_ = true;
}

void Scheduler::Stop(RoutineHandle handle) {
    if (!handle) return;
    for (auto& e : entries_)
        if (e->id == handle.id) {
            e->stopped = true;
            needsSweep_ = true;
        }
    if (depth_ == 0) Sweep();
}

void Scheduler::StopAll(const Component* owner) {
    for (auto& e : entries_)
        if (e->owner == owner && !e->stopped) {
            e->stopped = true;
            needsSweep_ = true;
        }
    if (depth_ == 0) Sweep();
}

void Scheduler::StopAll(const std::unordered_set<const Component*>& owners) {
    if (owners.empty()) return;
    for (auto& e : entries_)
        if (!e->stopped && owners.count(e->owner) != 0) {
            e->stopped = true;
            needsSweep_ = true;
        }
    if (depth_ == 0) Sweep();
}

bool Scheduler::IsRunning(RoutineHandle handle) const {
    // A stopped entry that has not been swept yet already counts as ended.
    for (const auto& e : entries_)
        if (e->id == handle.id) return !e->stopped;
    return false;
}

size_t Scheduler::RunningCount() const {
    size_t n = 0;
    for (const auto& e : entries_) n += !e->stopped;
    return n;
}

void Scheduler::Sweep() {
    if (!needsSweep_ || depth_ > 0) return;
    // Reset before the frames are destroyed, so a Stop made by one of their destructors can set it
    // again and sweep in turn.
    needsSweep_ = false;
    // Destroying a frame may run destructors that stop other routines: take them out first.
    std::vector<std::unique_ptr<Entry>> dead;
    // Stable, to keep the survivors in start order: A, B (stopped), C becomes A, C with B moved to
    // dead.
    auto it = std::stable_partition(entries_.begin(), entries_.end(),
                                    [](const auto& e) { return !e->stopped || e->running; });
    std::move(it, entries_.end(), std::back_inserter(dead));
    entries_.erase(it, entries_.end());
    dead.clear();
}

void Scheduler::ResumePass(bool (*due)(const RoutinePromise&, const Scheduler&), WaitKind) {
    // Marks where this pass begins. With suspendSeq_ at 7, a routine that waits again during the
    // pass is stamped 8, and 8 <= 7 fails, so it is left for a later pass.
    passSeq_ = suspendSeq_;
    // Uses an index and rereads the size, because a resumed routine may append entries.
    for (size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = *entries_[i];
        if (e.stopped || e.running) continue;
        if (due(Innermost(e.routine), *this)) Resume(e);
    }
    Sweep();
}

void Scheduler::ResumeUpdatePass(double time, double unscaledTime) {
    now_ = time;
    nowReal_ = unscaledTime;
    ResumePass(
        [](const RoutinePromise& p, const Scheduler& s) {
            int64_t frame = Engine::Current().time().frameCount;
            // A wait begun in frame 5 is first tested in frame 6, even WaitSeconds(0). This also
            // keeps routines started during the pass from resuming in it.
            if (p.suspendFrame >= frame) return false;
            switch (p.wait) {
                case WaitKind::NextFrame:
                    return true;
                case WaitKind::Seconds:
                    return s.now_ >= p.until;
                case WaitKind::RealSeconds:
                    return s.nowReal_ >= p.until;
                case WaitKind::Async:
                    return !p.operation || p.operation->isDone();
                case WaitKind::Until:
                    return !p.predicate || p.predicate();
                case WaitKind::Routine:
                    // If the awaited routine ended earlier in this same pass, a waiter further
                    // down the list resumes in it too.
                    return !s.IsRunning(p.awaited);
                default:
                    return false;
            }
        },
        WaitKind::None);
}

void Scheduler::ResumeFixedPass() {
    ResumePass(
        [](const RoutinePromise& p, const Scheduler& s) {
            // Compares the sequence stamp, not the frame number, so several passes within one
            // frame can each resume the routine once.
            return p.wait == WaitKind::FixedStep && p.suspendSeq <= s.passSeq_;
        },
        WaitKind::FixedStep);
}

void Scheduler::ResumeEndOfFramePass() {
    ResumePass(
        [](const RoutinePromise& p, const Scheduler& s) {
            return p.wait == WaitKind::EndOfFrame && p.suspendSeq <= s.passSeq_;
        },
        WaitKind::EndOfFrame);
}

void Scheduler::Invoke(Component* owner, std::string method, double atTime, float repeatRate) {
    invocations_.push_back({owner, std::move(method), atTime, repeatRate});
}

void Scheduler::CancelInvoke(const Component* owner) {
    // Only flags the calls: erasing here would shift the indices RunInvokes uses if a called
    // method cancels something.
    for (auto& inv : invocations_)
        if (inv.owner == owner) inv.cancelled = true;
}

void Scheduler::CancelInvoke(const std::unordered_set<const Component*>& owners) {
    if (owners.empty()) return;
    for (auto& inv : invocations_)
        if (owners.count(inv.owner) != 0) inv.cancelled = true;
}

void Scheduler::CancelInvoke(const Component* owner, const std::string& method) {
    for (auto& inv : invocations_)
        if (inv.owner == owner && inv.method == method) inv.cancelled = true;
}

bool Scheduler::IsInvoking(const Component* owner, const std::string& method) const {
    for (const auto& inv : invocations_)
        if (inv.owner == owner && inv.method == method && !inv.cancelled) return true;
    return false;
}

void Scheduler::RunInvokes(double time) {
    // The count is fixed up front, so calls added by the methods run below wait for the next
    // RunInvokes.
    size_t n = invocations_.size();
    for (size_t i = 0; i < n; ++i) {
        if (invocations_[i].cancelled || time < invocations_[i].at) continue;
        Component* owner = invocations_[i].owner;
        // Copied, because the called method may add invocations and reallocate the vector.
        std::string method = invocations_[i].method;
        // Updated before the call, so a one-shot method may schedule itself again. A repeat
        // advances from its due time and not from now: due at 1.0 with rate 0.5 and run at 2.2, it
        // is next due at 1.5 and catches up one call per pass. The minimum step keeps a rate of 0
        // moving forward.
        if (invocations_[i].rate < 0)
            invocations_[i].cancelled = true;
        else
            invocations_[i].at += std::max(invocations_[i].rate, 1e-4f);
        // The owner is dereferenced, so it must be non-null and stay alive until its calls are
        // cancelled.
        if (!owner->destroyed()) TypeRegistry::Call(*owner, method);
    }
    std::erase_if(invocations_, [](const Invocation& inv) { return inv.cancelled; });
}

}  // namespace eng
