// Runs stepped routines and delayed calls (Invoke, InvokeRepeating) in the engine's frame passes.
#pragma once
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/core/Routine.h"

namespace eng {

class Scheduler {
  public:
    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    /// Runs the routine at once up to its first wait; owner may be null for engine routines.
    RoutineHandle Start(Component* owner, Routine routine);
    void Stop(RoutineHandle handle);
    void StopAll(const Component* owner);
    /// Stops the routines of every owner in `owners` in one pass.
    void StopAll(const std::unordered_set<const Component*>& owners);
    bool IsRunning(RoutineHandle handle) const;
    size_t RunningCount() const;

    void Invoke(Component* owner, std::string method, double atTime, float repeatRate);
    void CancelInvoke(const Component* owner);
    void CancelInvoke(const std::unordered_set<const Component*>& owners);
    void CancelInvoke(const Component* owner, const std::string& method);
    bool IsInvoking(const Component* owner, const std::string& method) const;

    /// Frame passes: waits on frames, seconds, operations and predicates; then delayed calls.
    void ResumeUpdatePass(double time, double unscaledTime);
    void RunInvokes(double time);
    void ResumeFixedPass();
    void ResumeEndOfFramePass();

    uint64_t NextSuspendSeq() { return ++suspendSeq_; }

  private:
    struct Entry;
    struct Invocation;
    void ResumePass(bool (*due)(const RoutinePromise&, const Scheduler&), WaitKind onlyKind);
    void Resume(Entry& e);
    void Sweep();

    std::vector<std::unique_ptr<Entry>> entries_;
    std::vector<Invocation> invocations_;
    uint64_t nextId_ = 1;
    uint64_t suspendSeq_ = 0;
    uint64_t passSeq_ = 0;
    double now_ = 0.0, nowReal_ = 0.0;
    int depth_ = 0;
    bool needsSweep_ = false;
};

}  // namespace eng
