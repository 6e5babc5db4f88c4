// The consent rules: inside the EEA the player is asked until they answer; elsewhere nothing is
// required. Debug settings move listed test devices into a geography, so that the form can be
// tried anywhere.
#include "services/consent/ConsentInformation.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>

#include "engine/core/Log.h"
#include "services/consent/ConsentForm.h"

namespace svc {

namespace {

// The countries of the European Economic Area, with the United Kingdom and Switzerland, whose
// rules ask for the same consent.
constexpr std::array<const char*, 32> kEeaCountries = {
    "AT", "BE", "BG", "HR", "CY", "CZ", "DK", "EE", "FI", "FR", "DE", "GR", "HU", "IE", "IT", "LV",
    "LT", "LU", "MT", "NL", "PL", "PT", "RO", "SK", "SI", "ES", "SE", "IS", "LI", "NO", "GB", "CH"};

// Follows the usual POSIX precedence, in which LC_ALL overrides the category and LANG comes last.
// A variable that is set but empty is passed over, and with none left the empty result leads to an
// unknown geography.
const char* LocaleFromEnvironment() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* v = std::getenv(name); v && *v) return v;
    return "";
}

}  // namespace

const char* ConsentStatusName(ConsentStatus status) {
    switch (status) {
        case ConsentStatus::NotRequired:
            return "not required";
        case ConsentStatus::Required:
            return "required";
        case ConsentStatus::Obtained:
            return "obtained";
        case ConsentStatus::Unknown:
            break;
    }
    return "unknown";
}

// Reads only the two characters after the first underscore: \"de_DE.UTF-8\" gives DE and so the
// EEA, \"en_US\" gives US and so not the EEA. Names without a country, such as \"C\" or \"de\",
// stay unknown.
ConsentGeography ConsentInformation::GeographyOfLocale(std::string_view locale) {
    // language[_COUNTRY][.codeset][@modifier]
    const size_t underscore = locale.find('_');
    // The 3 stands for the underscore and two letters: \"en_G\" has its underscore at 2 and needs
    // 5 characters, but has 4.
    if (underscore == std::string_view::npos || locale.size() < underscore + 3)
        return ConsentGeography::Unknown;
    std::string country(locale.substr(underscore + 1, 2));
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // a plain char can hold.
    for (char& c : country) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const bool eea = std::any_of(kEeaCountries.begin(), kEeaCountries.end(),
                                 [&](const char* code) { return country == code; });
    return eea ? ConsentGeography::EEA : ConsentGeography::NotEEA;
}

// Looks for an existing service first, so repeated calls share one, owned by the engine. Without a
// data folder the path stays empty and nothing is kept between runs.
ConsentInformation& ConsentInformation::Of(eng::Engine& engine) {
    if (auto* existing = engine.GetSystem<ConsentInformation>()) return *existing;
    std::filesystem::path file;
    if (!engine.config().dataDir.empty())
        file = std::filesystem::path(engine.config().dataDir) / kStateFile;
    return *engine.AddSystem(std::make_unique<ConsentInformation>(file));
}

ConsentInformation& ConsentInformation::Instance() {
    return Of(eng::Engine::Current());
}

// Relies on the order in which the members are declared: the state is loaded from the stored path,
// not from the parameter, which has been moved from by then.
ConsentInformation::ConsentInformation(std::filesystem::path stateFile)
    : stateFile_(std::move(stateFile)),
      state_(ConsentState::Load(stateFile_)),
      geography_(GeographyOfLocale(LocaleFromEnvironment())) {}

ConsentInformation::~ConsentInformation() = default;

// Settles the geography and status before returning; only the callback waits for a later frame.
void ConsentInformation::Update(const ConsentRequestParameters& parameters, UpdateCallback done) {
    // Starts again from the device's own geography, so a debug geography from an earlier update
    // doesn't linger when this one has none.
    effective_ = geography_;
    if (parameters.consentDebugSettings) {
        const ConsentDebugSettings& debug = *parameters.consentDebugSettings;
        const std::string mine = state_.HashedDeviceId();
        const auto& ids = debug.testDeviceHashedIds;
        // A debug geography applies only when it is set and this device is on the list. If only
        // the listing is lacking, the id is logged so that it can be copied into the settings.
        if (debug.debugGeography != ConsentGeography::Unknown &&
            std::find(ids.begin(), ids.end(), mine) != ids.end())
            effective_ = debug.debugGeography;
        else if (debug.debugGeography != ConsentGeography::Unknown)
            eng::Log::Info("consent: debug geography not applied; this device's hashed id is " +
                           mine);
    }
    // Must come before Settle, which reports an unknown status for as long as this is false.
    updated_ = true;
    Settle();
    // The record keeps this device's id from run to run; an unwritable folder is only a warning.
    state_.Save(stateFile_);
    Post([done = std::move(done)] {
        if (done) done(std::nullopt);
    });
}

// Derives the status from the update flag, the effective geography and the stored answer, so it
// has to run after a change to any of them. An unknown geography counts as not required: only the
// EEA leads to a question.
void ConsentInformation::Settle() {
    if (!updated_) {
        status_ = ConsentStatus::Unknown;
        return;
    }
    if (effective_ != ConsentGeography::EEA)
        status_ = ConsentStatus::NotRequired;
    else
        status_ = state_.answered ? ConsentStatus::Obtained : ConsentStatus::Required;
}

// Doesn't look at the answer, so a player who has already answered can load a form again and
// change it.
bool ConsentInformation::IsConsentFormAvailable() const {
    return updated_ && effective_ == ConsentGeography::EEA;
}

void ConsentInformation::LoadConsentForm(LoadCallback done) {
    if (!IsConsentFormAvailable()) {
        Post([done = std::move(done)] {
            if (done)
                done(nullptr,
                     FormError{1,
                               "no consent form is available; update the consent information "
                               "first"});
        });
        return;
    }
    // Each load makes a new form, since a form can be shown only once. It keeps a reference to
    // this service, which must therefore outlive it; the queued call holds the form until the
    // callback has received it.
    auto form = std::make_shared<ConsentForm>(*this);
    Post([done = std::move(done), form] {
        if (done) done(form, std::nullopt);
    });
}

// Refusing counts as an answer as well: in the EEA either button moves the status from required to
// obtained, and only personalisedAds tells them apart.
void ConsentInformation::RecordAnswer(bool personalisedAds) {
    state_.answered = true;
    state_.personalisedAds = personalisedAds;
    Settle();
    state_.Save(stateFile_);
    eng::Log::Info(fmt::format("consent: the player answered; personalised adverts {}",
                               personalisedAds ? "allowed" : "refused"));
}

// Keeps the update flag and the effective geography, so in the EEA the status returns to required
// at once, without waiting for another update.
void ConsentInformation::Reset() {
    state_.answered = false;
    state_.personalisedAds = false;
    Settle();
    state_.Save(stateFile_);
}

void ConsentInformation::DeliverQueued() {
    // A callback may queue more calls; those wait for the next frame.
    auto due = std::move(queue_);
    // A moved-from vector has no guaranteed content, so it is emptied explicitly. Running the
    // calls from the separate list also lets a callback add to the queue without invalidating the
    // loop.
    queue_.clear();
    for (auto& call : due) call();
}

}  // namespace svc
