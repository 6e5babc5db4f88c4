// The consent service's own record in the data folder: this device's id and the player's answer.
// It is not kept in the game's settings store, so that clearing the game's progress does not
// clear a privacy answer. A file that cannot be read is kept aside untouched.
#pragma once
#include <filesystem>
#include <string>

namespace svc {

class ConsentState {
  public:
    /// A random id for this device, made once and kept in the record.
    std::string deviceId;
    /// The player answered the consent form.
    bool answered = false;
    /// The answer: adverts may be personalised.
    bool personalisedAds = false;

    /// Reads `file`; a missing file gives a fresh record with a new device id. A damaged file
    /// is renamed aside (never overwritten), reported in one line, and a fresh record is used.
    static ConsentState Load(const std::filesystem::path& file);
    /// Writes the record (through a temporary file, so a crash leaves the old one whole); false
    /// with one warning line when it cannot.
    bool Save(const std::filesystem::path& file) const;
    /// The id the debug settings list: a hash of the device id, 32 upper-case hex digits.
    std::string HashedDeviceId() const;

    static std::string NewDeviceId();
};

}  // namespace svc
