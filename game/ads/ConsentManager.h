// Asks the consent service whether the player must give advertising consent and, while it is
// required, loads and shows the consent form; every failure is logged and ends the flow.
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "services/consent/ConsentTypes.h"

namespace svc {
class ConsentForm;
}

namespace trayek {

class ConsentManager : public eng::Component {
  public:
    /// The form loaded last.
    std::shared_ptr<svc::ConsentForm> _consentForm;
    /// The hashed id of the test device the debug geography applies to (a setting).
    std::string testDeviceHashedId;

    void OnConsentInfoUpdated(const std::optional<svc::FormError>& error);
    void LoadConsentForm();
    void OnLoadConsentForm(std::shared_ptr<svc::ConsentForm> consentForm,
                           const std::optional<svc::FormError>& error);
    void OnShowForm(const std::optional<svc::FormError>& error);

    void Start() override;
    void OnDestroy() override;

    static void Register();

  private:
    // Callbacks arrive frames later; one that finds this component gone does nothing.
    std::shared_ptr<ConsentManager*> alive_ = std::make_shared<ConsentManager*>(this);
};

}  // namespace trayek
