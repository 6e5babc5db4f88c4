// The advertising SDK's entry points: initialisation with the adapters' report, the request
// configuration with the test devices, the event-delivery switches and the ad inspector.
#pragma once
#include <functional>
#include <string>

#include "services/ads/AdTypes.h"

namespace svc {

class MobileAds {
  public:
    /// The id a simulator or desktop build reports, always accepted as a test device.
    static constexpr const char* kSimulatorId = "SIMULATOR";

    /// Starts the SDK; `done` receives the adapters' report (null when initialisation failed),
    /// on the main thread. A second call reports again without starting twice.
    static void Initialize(std::function<void(const InitializationStatus*)> done);
    static bool initialized();
    /// Applies to every later request.
    static void SetRequestConfiguration(RequestConfiguration config);
    static const RequestConfiguration& requestConfiguration();
    /// Pause the application while an advert covers it (an iOS switch; kept for the record).
    static void SetiOSAppPauseOnBackground(bool pause);
    /// Raise every advert event on the main thread. The local network always does; the switch
    /// is kept so that the game's set-up reads as it would against any network.
    static void SetRaiseAdEventsOnMainThread(bool on);
    static bool raiseAdEventsOnMainThread();
    /// Lists every ad unit with its state in the log; `done` receives null on success or the
    /// error, on the main thread.
    static void OpenAdInspector(std::function<void(const AdError*)> done);

    /// Back to a fresh SDK (AdNetwork::Reset calls it).
    static void ResetForNewRun();
};

}  // namespace svc
