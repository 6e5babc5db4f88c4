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

consent::ConsentInformation& Service(eng::Component& c) {
    return consent::ConsentInformation::Of(c.gameObject().engine());
}

// Runs `f` on the component only while it lives.
template <class F>
auto Guarded(const std::shared_ptr<ConsentManager*>& alive, F f) {
    return [weak = std::weak_ptr<ConsentManager*>(alive), f](auto&&... args) {
        if (auto self = weak.lock(); self && *self)
            f(**self, std::forward<decltype(args)>(args)...);
    };
}

}  // namespace

void ConsentManager::Start() {
    consent::ConsentDebugSettings debug;
    debug.debugGeography = consent::ConsentGeography::EEA;
    if (!testDeviceHashedId.empty()) debug.testDeviceHashedIds = {testDeviceHashedId};
    consent::ConsentRequestParameters request;
    request.tagForUnderAgeOfConsent = false;
    request.consentDebugSettings = debug;
    Service(*this).Update(request, Guarded(alive_, [](ConsentManager& self, const auto& error) {
                              self.OnConsentInfoUpdated(error);
                          }));
}

void ConsentManager::OnDestroy() {
    *alive_ = nullptr;
}

void ConsentManager::OnConsentInfoUpdated(const std::optional<consent::FormError>& error) {
    if (error) {
        eng::Log::Error(error->message);
        return;
    }
    if (Service(*this).IsConsentFormAvailable()) LoadConsentForm();
}

void ConsentManager::LoadConsentForm() {
    Service(*this).LoadConsentForm(
        Guarded(alive_, [](ConsentManager& self, std::shared_ptr<consent::ConsentForm> form,
                           const std::optional<consent::FormError>& error) {
            self.OnLoadConsentForm(std::move(form), error);
        }));
}

void ConsentManager::OnLoadConsentForm(std::shared_ptr<consent::ConsentForm> consentForm,
                                       const std::optional<consent::FormError>& error) {
    if (error) {
        eng::Log::Error(error->message);
        return;
    }
    _consentForm = std::move(consentForm);
    if (_consentForm && Service(*this).consentStatus() == consent::ConsentStatus::Required)
        _consentForm->Show(Guarded(
            alive_, [](ConsentManager& self, const auto& shown) { self.OnShowForm(shown); }));
}

void ConsentManager::OnShowForm(const std::optional<consent::FormError>& error) {
    if (error) {
        eng::Log::Error(error->message);
        return;
    }
    LoadConsentForm();
}

void ConsentManager::Register() {
    eng::Reflect<ConsentManager>("ConsentManager")
        .Field("testDeviceHashedId", &ConsentManager::testDeviceHashedId)
        .Method("LoadConsentForm", &ConsentManager::LoadConsentForm);
}

}  // namespace trayek
