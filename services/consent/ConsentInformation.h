// The consent service: updates the consent information for this device (its geography, or the
// debug geography when it is a listed test device), tells whether a form is available and what
// the consent status is, and loads the consent form. Callbacks run on the main thread, from the
// frame after the call, never from inside it.
#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "services/consent/ConsentState.h"
#include "services/consent/ConsentTypes.h"

namespace svc {

class ConsentForm;

class ConsentInformation : public eng::System {
  public:
    using UpdateCallback = std::function<void(const std::optional<FormError>& error)>;
    using LoadCallback =
        std::function<void(std::shared_ptr<ConsentForm> form, const std::optional<FormError>&)>;

    /// The file of the service's state inside a data folder.
    static constexpr const char* kStateFile = "consent.json";

    /// The engine's service, added on first use (state kept in the engine's data folder).
    static ConsentInformation& Of(eng::Engine& engine);
    /// The current engine's service.
    static ConsentInformation& Instance();

    /// `stateFile` empty: nothing is kept between runs.
    explicit ConsentInformation(std::filesystem::path stateFile);
    ~ConsentInformation() override;

    /// Works out the geography and the status for `parameters`; `done` receives an error or none.
    void Update(const ConsentRequestParameters& parameters, UpdateCallback done);
    /// A consent form can be loaded (the last update found the device in the EEA).
    bool IsConsentFormAvailable() const;
    /// Unknown until the first update.
    ConsentStatus consentStatus() const { return status_; }
    /// Adverts may be personalised (only after the player agreed).
    bool personalisedAds() const { return state_.answered && state_.personalisedAds; }
    /// Loads the consent form; `done` receives the form or an error.
    void LoadConsentForm(LoadCallback done);
    /// Forgets the player's answer (the privacy option of a settings page); the next update asks
    /// again where consent is required.
    void Reset();

    /// The hashed id of this device, as the debug settings list it.
    std::string hashedDeviceId() const { return state_.HashedDeviceId(); }
    /// The geography this device is in when no debug settings apply; by default taken from the
    /// country of the user's locale (LC_ALL, LC_MESSAGES, LANG).
    void SetGeography(ConsentGeography geography) { geography_ = geography; }
    ConsentGeography geography() const { return geography_; }
    /// The geography the last update settled on.
    ConsentGeography effectiveGeography() const { return effective_; }
    /// The geography of a locale name such as "de_DE.UTF-8".
    static ConsentGeography GeographyOfLocale(std::string_view locale);

    /// Records the player's answer (from the form) and stores it.
    void RecordAnswer(bool personalisedAds);

    eng::FrameStages stages() const override { return {eng::FrameStage::ServiceCallbacks}; }
    void RunStage(eng::FrameStage) override { DeliverQueued(); }
    /// Delivers the callbacks queued by earlier calls.
    void DeliverQueued();

  private:
    void Post(std::function<void()> call) { queue_.push_back(std::move(call)); }
    void Settle();

    std::filesystem::path stateFile_;
    ConsentState state_;
    ConsentGeography geography_ = ConsentGeography::Unknown;
    ConsentGeography effective_ = ConsentGeography::Unknown;
    ConsentStatus status_ = ConsentStatus::Unknown;
    bool updated_ = false;
    std::vector<std::function<void()>> queue_;
};

}  // namespace svc
