// The words of the consent service: the player's consent status, the geography a device is
// treated as being in, the debug settings that move listed test devices into a geography, the
// parameters of an information update and the error its callbacks receive.
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace svc {

/// Whether the player must still be asked before adverts may be shown.
enum class ConsentStatus { Unknown, NotRequired, Required, Obtained };

/// Where the consent rules treat the device as being.
enum class ConsentGeography { Unknown, EEA, NotEEA };

/// The status's name for log lines.
const char* ConsentStatusName(ConsentStatus status);

struct ConsentDebugSettings {
    /// Applied only to the devices listed below; Unknown leaves the real geography.
    ConsentGeography debugGeography = ConsentGeography::Unknown;
    /// Hashed ids of the test devices the debug geography applies to.
    std::vector<std::string> testDeviceHashedIds;
};

struct ConsentRequestParameters {
    /// The player is under the age of consent (the service then asks for nothing personal).
    bool tagForUnderAgeOfConsent = false;
    std::optional<ConsentDebugSettings> consentDebugSettings;
};

/// What went wrong in an update, a form load or a form show.
struct FormError {
    int errorCode = 0;
    std::string message;
};

}  // namespace svc
