// The local advert network behind the SDK calls: how often it fills, fails and how long it takes,
// the outcomes a test scripts, the delivery of every answer on the main thread (through the
// engine's scheduler, never from inside the call that asked), and the list of ad units with
// their states that the inspector shows.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "services/ads/AdTypes.h"

namespace svc {

struct NetworkSettings {
    float fillRate = 1.0f;               ///< share of loads answered with an advert
    float errorRate = 0.0f;              ///< share of loads that fail with a network error
    float loadDelay = 0.5f;              ///< seconds from a load to its answer
    float initDelay = 0.25f;             ///< seconds from Initialize to its report
    bool initFails = false;              ///< Initialize reports no status at all
    float fullScreenSeconds = 5.0f;      ///< countdown of app-open and interstitial adverts
    float rewardedSeconds = 15.0f;       ///< countdown of a rewarded advert: watched to its end
    bool closeWhenDoneHeadless = true;   ///< headless runs close an advert when its countdown ends
    std::string deviceId = "SIMULATOR";  ///< this device, matched against the test-device ids
    uint32_t seed = 12345;
};

/// What the next load of a format gets, when a test says so.
struct LoadOutcome {
    enum class Kind { Fill, NoFill, Error };
    Kind kind = Kind::Fill;
    std::string message;  ///< the error's text (Error only)
};

class AdNetwork {
  public:
    /// The live settings; changes apply to later loads.
    static NetworkSettings& settings();
    /// Forgets every unit, scripted outcome and the initialisation, and restores the settings
    /// (a new engine, a test).
    static void Reset();

    /// The next load of `format` gets `outcome` instead of a drawn one (queued in order).
    static void Script(AdFormat format, LoadOutcome outcome);
    /// The next show of `format` fails to open.
    static void ScriptShowFailure(AdFormat format);
    /// Draws (or takes the scripted) answer of a load.
    static LoadOutcome NextOutcome(AdFormat format);
    static bool TakeShowFailure(AdFormat format);

    /// Runs `fn` on the main thread once `seconds` of real time have passed, at the earliest in
    /// the next frame. Nothing runs when no engine is running.
    static void Post(float seconds, std::function<void()> fn);

    /// True when this device is one of the configured test devices.
    static bool IsTestDevice();

    // ---- the inspector's list ----
    struct Unit {
        int id = 0;
        AdFormat format = AdFormat::Banner;
        std::string unitId;
        std::string state;
    };
    static int AddUnit(AdFormat format, const std::string& unitId, const std::string& state);
    static void SetState(int id, const std::string& state);
    static void RemoveUnit(int id);
    static std::vector<Unit> Units();

    /// An advert covers the screen now (only one at a time).
    static bool fullScreenShowing();
    static void SetFullScreenShowing(bool on);

    /// Calls the game has made into the SDK since the last reset (initialise, load, show).
    static int callCount();
    static void CountCall();

    /// A running number used to pick house adverts in turn.
    static int NextCreative();
};

}  // namespace svc
