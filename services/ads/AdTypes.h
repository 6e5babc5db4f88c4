// The values the advert network hands to the game: requests, sizes, errors, paid values, rewards
// and the initialisation report.
#pragma once
#include <map>
#include <string>
#include <vector>

namespace svc {

enum class AdFormat { AppOpen, Banner, Interstitial, Rewarded, Native };
const char* FormatName(AdFormat format);

/// What a load asks for; the local network reads only the keywords (for its inspector).
struct AdRequest {
    std::vector<std::string> keywords;
};

/// Where a banner sits on the screen.
enum class AdPosition { Top, Bottom, Center };

/// A banner's size in density-independent units.
struct AdSize {
    int width = 320;
    int height = 50;
    /// The anchored adaptive size for the current orientation at `width`: the height follows
    /// the screen's shorter side, within the network's 32..90 band.
    static AdSize CurrentOrientationAnchoredAdaptive(int width);
};

/// Why something failed: a code, a message and the network that said so.
struct AdError {
    int code = 0;
    std::string message;
    std::string domain = "local-ads";
    std::string ToString() const;
};
/// A failed load; the same shape, kept apart so that handlers read as the network's API.
struct LoadAdError : AdError {};

/// What an impression earned.
struct AdValue {
    enum class Precision { Unknown, Estimated, PublisherProvided, Precise };
    Precision precision = Precision::Estimated;
    long long valueMicros = 0;
    std::string currencyCode = "USD";
};

/// The reward a rewarded advert grants when it is watched to the end.
struct Reward {
    double amount = 0.0;
    std::string type;
};

enum class AdapterState { NotReady, Ready };
struct AdapterStatus {
    AdapterState state = AdapterState::NotReady;
    std::string description;
    int latencyMillis = 0;
};
/// The initialisation report: every mediation adapter by its class name.
struct InitializationStatus {
    std::map<std::string, AdapterStatus> adapters;
};

/// Settings applied to every later request.
struct RequestConfiguration {
    std::vector<std::string> testDeviceIds;
};

}  // namespace svc
