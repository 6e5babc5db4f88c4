// Component: enabled flag, routines and delayed calls through the engine's scheduler.
#include "engine/core/Component.h"

#include "engine/core/Engine.h"

namespace eng {

// Gives a component access to its object and to the engine's scheduler, holding only its own
// flags. Nearly every call goes through gameObject_, so the component must be attached first;
// isActiveAndEnabled alone tests for that. Routines and delayed calls are started with this
// component as owner, which lets them be cancelled together.
Transform& Component::transform() const {
    return gameObject_->transform();
}
const std::string& Component::name() const {
    return gameObject_->name();
}
bool Component::CompareTag(std::string_view tag) const {
    return gameObject_->CompareTag(tag);
}

void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    Engine& e = gameObject_->engine();
    // The new flag is already stored, so code run by the engine call sees it. On an inactive
    // object or during a batch, only the flag changes.
    if (!gameObject_->activeInHierarchy() || e.inBatch() || destroyed_) return;
    if (on)
        e.WakeComponent(*this);
    else
        e.DisableComponent(*this);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && gameObject_ && gameObject_->activeInHierarchy() && !destroyed_;
}

RoutineHandle Component::StartRoutine(Routine routine) {
    return gameObject_->engine().scheduler().Start(this, std::move(routine));
}
void Component::StopRoutine(RoutineHandle handle) {
    gameObject_->engine().scheduler().Stop(handle);
}
void Component::StopAllRoutines() {
    gameObject_->engine().scheduler().StopAll(this);
}

void Component::Invoke(const std::string& method, float delay) {
    Engine& e = gameObject_->engine();
    // The scheduler gets an absolute time: a delay of 2 at time 10 is due at 12. The -1 fills the
    // slot where InvokeRepeating passes its rate.
    e.scheduler().Invoke(this, method, e.time().time + delay, -1.0f);
}
void Component::InvokeRepeating(const std::string& method, float delay, float rate) {
    Engine& e = gameObject_->engine();
    e.scheduler().Invoke(this, method, e.time().time + delay, rate);
}
void Component::CancelInvoke() {
    gameObject_->engine().scheduler().CancelInvoke(this);
}
void Component::CancelInvoke(const std::string& method) {
    gameObject_->engine().scheduler().CancelInvoke(this, method);
}
bool Component::IsInvoking(const std::string& method) const {
    return gameObject_->engine().scheduler().IsInvoking(this, method);
}
void Component::SendMessage(const std::string& method, const MethodArg& arg) const {
    gameObject_->SendMessage(method, arg);
}

}  // namespace eng
