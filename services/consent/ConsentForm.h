// A loaded consent form: shown once, as an in-game dialog over everything else, with an agree and
// a refuse button. Either answer is stored by the service and dismisses the form.
#pragma once
#include <functional>
#include <optional>

#include "engine/core/Ref.h"
#include "services/consent/ConsentTypes.h"

namespace eng {
class GameObject;
}

namespace svc {

class ConsentInformation;

class ConsentForm {
  public:
    using DismissCallback = std::function<void(const std::optional<FormError>& error)>;

    /// Names of the dialog's objects (for tests and the automation console).
    static constexpr const char* kDialogName = "ConsentForm";
    static constexpr const char* kAgreeName = "TombolSetuju";
    static constexpr const char* kRefuseName = "TombolTolak";

    explicit ConsentForm(ConsentInformation& service) : service_(service) {}
    ~ConsentForm();

    /// Shows the dialog; `dismissed` runs once the player has answered (or with an error when
    /// this form was already shown or another form is on screen).
    void Show(DismissCallback dismissed);
    /// The dialog is on screen.
    bool showing() const;

  private:
    void Answer(bool personalisedAds);

    ConsentInformation& service_;
    eng::GameObject* dialog_ = nullptr;
    int64_t dialogId_ = 0;
    bool shown_ = false;
    DismissCallback dismissed_;
};

}  // namespace svc
