// The consent flow of one start: update, form available, load, show while required, reload on
// dismissal.
#include "game/ads/ConsentManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "services/consent/ConsentForm.h"
#include "services/consent/ConsentInformation.h"

namespace trayek {

namespace {

// Runs the consent flow as a chain of service callbacks, each step starting the next. Start sends
// the update request, its answer leads to loading a form if one is available, and a loaded form is
// shown only while consent is required. Dismissing the form loads it again, which closes the loop
// until the status changes. An error at any step is logged and stops the chain.
svc::ConsentInformation& Service(eng::Component& c) {
    return svc::ConsentInformation::Of(c.gameObject().engine());
}

// Runs `f` on the component only while it lives.
template <class F>
auto Guarded(const std::shared_ptr<ConsentManager*>& alive, F f) {
    // The callback holds only a weak pointer, so a pending request does not prolong the life of
    // the shared cell. Both checks count: the lock fails once the cell is freed, and the inner
    // pointer is null once OnDestroy has run.
    return [weak = std::weak_ptr<ConsentManager*>(alive), f](auto&&... args) {
        if (auto self = weak.lock(); self && *self)
            f(**self, std::forward<decltype(args)>(args)...);
    };
}

}  // namespace

void ConsentManager::Start() {
    svc::ConsentDebugSettings debug;
    debug.debugGeography = svc::ConsentGeography::EEA;
    // An empty setting leaves the list of test devices empty instead of adding a blank id to it.
    if (!testDeviceHashedId.empty()) debug.testDeviceHashedIds = {testDeviceHashedId};
    svc::ConsentRequestParameters request;
    request.tagForUnderAgeOfConsent = false;
    request.consentDebugSettings = debug;
    Service(*this).Update(request, Guarded(alive_, [](ConsentManager& self, const auto& error) {
                              self.OnConsentInfoUpdated(error);
                          }));
}

// Clearing the shared cell silences pending callbacks from this moment, even if the object itself
// is freed later.
void ConsentManager::OnDestroy() {
    *alive_ = nullptr;
}

void ConsentManager::OnConsentInfoUpdated(const std::optional<svc::FormError>& error) {
    if (error) {
        eng::Log::Error(error->message);
        return;
    }
    if (Service(*this).IsConsentFormAvailable()) LoadConsentForm();
}

void ConsentManager::LoadConsentForm() {
    Service(*this).LoadConsentForm(
        Guarded(alive_, [](ConsentManager& self, std::shared_ptr<svc::ConsentForm> form,
                           const std::optional<svc::FormError>& error) {
            self.OnLoadConsentForm(std::move(form), error);
        }));
}

void ConsentManager::OnLoadConsentForm(std::shared_ptr<svc::ConsentForm> consentForm,
                                       const std::optional<svc::FormError>& error) {
    if (error) {
        eng::Log::Error(error->message);
        return;
    }
    // The form is stored whatever the status is. If the status is not Required, it is kept without
    // being shown and the flow ends here.
    _consentForm = std::move(consentForm);
    if (_consentForm && Service(*this).consentStatus() == svc::ConsentStatus::Required)
        _consentForm->Show(Guarded(
            alive_, [](ConsentManager& self, const auto& shown) { self.OnShowForm(shown); }));
}

void ConsentManager::OnShowForm(const std::optional<svc::FormError>& error) {
    if (error) {
        eng::Log::Error(error->message);
        return;
    }
    // Loading again rereads the status in OnLoadConsentForm: if it is still Required after the
    // dismissal, the form appears once more, otherwise the new form is only stored.
    LoadConsentForm();
}

void ConsentManager::Register() {
    eng::Reflect<ConsentManager>("ConsentManager")
        .Field("testDeviceHashedId", &ConsentManager::testDeviceHashedId)
        .Method("LoadConsentForm", &ConsentManager::LoadConsentForm);
}

}  // namespace trayek
