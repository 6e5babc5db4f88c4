// AdsController: the SDK's set-up and the inspector.
#include "game/ads/AdsController.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "game/ads/Config.h"
#include "services/ads/MobileAds.h"

namespace trayek {

// Sets up the advert SDK when a controller wakes: options and test devices first, then Initialize,
// whose callback logs the adapters and sets the flag all controllers share. The inspector is
// registered as a method, so a binding can open it by name.
bool AdsController::_isInitialized = false;

void AdsController::Awake() {
    if (_isInitialized) return;
    svc::MobileAds::SetiOSAppPauseOnBackground(true);
    svc::MobileAds::SetRaiseAdEventsOnMainThread(true);
    svc::RequestConfiguration config;
    // Added ahead of the configured ids, so the simulator is a test device even when the
    // configuration lists none.
    config.testDeviceIds.push_back(svc::MobileAds::kSimulatorId);
    for (const std::string& id : Config::Current().testDeviceIds)
        config.testDeviceIds.push_back(id);
    svc::MobileAds::SetRequestConfiguration(config);

    eng::Log::Info("Initializing the advert network.");
    svc::MobileAds::Initialize([](const svc::InitializationStatus* status) {
        // A null status means failure. The flag stays false, so a controller that wakes later runs
        // the set-up again.
        if (!status) {
            eng::Log::Error("Advert network initialization failed.");
            return;
        }
        // An adapter that is not ready is only logged; initialization still counts as complete.
        for (const auto& [adapter, s] : status->adapters)
            eng::Log::Info(fmt::format("Adapter {} is {}", adapter,
                                       s.state == svc::AdapterState::Ready ? "Ready" : "NotReady"));
        eng::Log::Info("Advert network initialization complete.");
        _isInitialized = true;
    });
}

void AdsController::OpenAdInspector() {
    eng::Log::Info("Opening ad Inspector.");
    svc::MobileAds::OpenAdInspector([](const svc::AdError* error) {
        // The callback's error is null when the inspector opened.
        if (error)
            eng::Log::Info("Ad Inspector failed to open with error: " + error->ToString());
        else
            eng::Log::Info("Ad Inspector opened successfully.");
    });
}

void AdsController::Register() {
    eng::Reflect<AdsController>("AdsController")
        .Method("OpenAdInspector", &AdsController::OpenAdInspector);
}

}  // namespace trayek
