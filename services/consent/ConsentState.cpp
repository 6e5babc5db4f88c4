// Reading and writing the consent record; the damaged-file path mirrors the settings store's.
#include "services/consent/ConsentState.h"

#include <fmt/format.h>

#include <cstdint>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <system_error>

#include "engine/core/Log.h"

namespace svc {
namespace fs = std::filesystem;

namespace {

// Keeps the consent record as one JSON object on disk and hands it out as a value. Load begins
// with a fresh record and gives it up only when Parse accepts the whole file; otherwise the file
// is moved to the name AsideName finds. Save writes the same four keys that Parse demands. The
// version must match exactly, so raising this number sends existing records down the damaged-file
// path.
constexpr int kVersion = 1;

// Takes each byte by xor and then multiplies, with unsigned overflow wrapping as the hash expects.
// The loop variable is unsigned char so that bytes above 127 are not sign-extended into the high
// bits.
uint64_t Fnv1a(std::string_view text, uint64_t basis) {
    uint64_t h = basis;
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

// The first free "<name>.damaged", "<name>.damaged.1", ... beside the file.
fs::path AsideName(const fs::path& file) {
    fs::path aside = file;
    aside += ".damaged";
    std::error_code ec;
    // A failing exists() returns false and ends the search. Each try starts again from `file`, so
    // the suffixes do not pile up.
    for (int n = 1; fs::exists(aside, ec); ++n) {
        aside = file;
        aside += ".damaged." + std::to_string(n);
    }
    return aside;
}

// `out` is touched only after the last check, so a refused text never leaves it half filled.
bool Parse(const std::string& text, ConsentState& out, std::string& why) {
    // The last argument turns parse exceptions off; bad text gives a discarded value instead.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return why = "it is not a JSON object", false;
    if (!j.contains("version") || j["version"] != kVersion)
        return why = "its version is not " + std::to_string(kVersion), false;
    const auto id = j.find("deviceId");
    const auto answered = j.find("answered");
    const auto personalised = j.find("personalisedAds");
    if (id == j.end() || !id->is_string() || id->get<std::string>().empty())
        return why = "it has no device id", false;
    if (answered == j.end() || !answered->is_boolean() || personalised == j.end() ||
        !personalised->is_boolean())
        return why = "its answer is not recorded as true or false", false;
    out.deviceId = id->get<std::string>();
    out.answered = answered->get<bool>();
    out.personalisedAds = personalised->get<bool>();
    return true;
}

}  // namespace

std::string ConsentState::NewDeviceId() {
    std::random_device device;
    std::uniform_int_distribution<uint32_t> word;
    // Zero padding keeps the id at 32 digits even when a word is small: 0x2a becomes 0000002a.
    return fmt::format("{:08x}{:08x}{:08x}{:08x}", word(device), word(device), word(device),
                       word(device));
}

std::string ConsentState::HashedDeviceId() const {
    // Two passes over the same id from different starting values give the two 16-digit halves.
    return fmt::format("{:016X}{:016X}", Fnv1a(deviceId, 14695981039346656037ull),
                       Fnv1a(deviceId, 0x84222325cbf29ce4ull));
}

ConsentState ConsentState::Load(const fs::path& file) {
    ConsentState fresh;
    // Load does not write this id back, so it lasts beyond the run only if the caller saves the
    // record.
    fresh.deviceId = NewDeviceId();
    std::error_code ec;
    if (file.empty() || !fs::exists(file, ec)) return fresh;
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    ConsentState read;
    std::string why = "it cannot be opened";
    // `why` keeps its first text when the open failed, because Parse is then not called.
    if (in && Parse(text.str(), read, why)) return read;
    const fs::path aside = AsideName(file);
    fs::rename(file, aside, ec);
    if (ec)
        eng::Log::Error(fmt::format(
            "consent: the state file {} cannot be read ({}) nor moved aside ({}); a fresh state is "
            "used and the file is left as it is",
            file.string(), why, ec.message()));
    else
        eng::Log::Error(fmt::format(
            "consent: the state file {} cannot be read ({}); it is kept as {} and a fresh state "
            "is used",
            file.string(), why, aside.string()));
    return fresh;
}

bool ConsentState::Save(const fs::path& file) const {
    if (file.empty()) return true;  // a run without a data folder keeps the answer in memory
    nlohmann::json j = {{"version", kVersion},
                        {"deviceId", deviceId},
                        {"answered", answered},
                        {"personalisedAds", personalisedAds}};
    std::error_code ec;
    // The error is ignored here because a missing folder shows up as a failed write below.
    fs::create_directories(file.parent_path(), ec);
    fs::path temp = file;
    temp += ".tmp";
    {
        // The enclosing block closes the stream before the rename.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << j.dump(2) << "\n";
        // Without the flush a full disk could go unnoticed until the destructor, too late for the
        // check.
        out.flush();
        if (!out) {
            eng::Log::Warning("consent: the state cannot be written to " + temp.string());
            fs::remove(temp, ec);
            return false;
        }
    }
    fs::rename(temp, file, ec);
    if (ec) {
        eng::Log::Warning(fmt::format("consent: the state cannot be stored as {}: {}",
                                      file.string(), ec.message()));
        fs::remove(temp, ec);
        return false;
    }
    return true;
}

}  // namespace svc
