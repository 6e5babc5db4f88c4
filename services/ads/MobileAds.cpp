// Initialisation reports the network's two adapters: the local network itself and the house
// adverts it serves from.
#include "services/ads/MobileAds.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "services/ads/AdNetwork.h"

namespace svc {
namespace {

// Keeps the advertising SDK's settings in one process-wide state and hands callbacks to
// AdNetwork::Post instead of calling them directly. A successful initialisation sets the flag that
// the ad inspector checks before it lists the units. The request configuration and the two
// switches are stored and have no effect on the code here. A reset puts the whole state back to
// its defaults, so the inspector answers with an error until an initialisation succeeds again.
struct SdkState {
    bool started = false;
    bool initialized = false;
    RequestConfiguration config;
    bool pauseOnBackground = false;
    bool mainThreadEvents = false;
};

SdkState& Sdk() {
    static SdkState s;
    return s;
}

InitializationStatus Report() {
    InitializationStatus status;
    status.adapters["LocalAdNetwork"] = {AdapterState::Ready, "Local advert network", 12};
    status.adapters["HouseAdsAdapter"] = {AdapterState::Ready, "Trayek house adverts", 3};
    return status;
}

}  // namespace

void MobileAds::Initialize(std::function<void(const InitializationStatus*)> done) {
    Sdk().started = true;
    AdNetwork::CountCall();
    // The delay is picked at the time of the call: after an earlier success it is 0, but a second
    // call made while the first is still pending waits the full initDelay too.
    float delay = Sdk().initialized ? 0.0f : AdNetwork::settings().initDelay;
    AdNetwork::Post(delay, [done = std::move(done)] {
        // Read when the posted call runs, so a setting changed during the delay still counts. A
        // failure leaves the initialized flag as it was.
        if (AdNetwork::settings().initFails) {
            if (done) done(nullptr);
            return;
        }
        Sdk().initialized = true;
        // The report lives only for the length of the callback, which must copy whatever it wants
        // to keep beyond that.
        InitializationStatus status = Report();
        if (done) done(&status);
    });
}

bool MobileAds::initialized() {
    return Sdk().initialized;
}

void MobileAds::SetRequestConfiguration(RequestConfiguration config) {
    Sdk().config = std::move(config);
}

const RequestConfiguration& MobileAds::requestConfiguration() {
    return Sdk().config;
}

void MobileAds::SetiOSAppPauseOnBackground(bool pause) {
    Sdk().pauseOnBackground = pause;
}

void MobileAds::SetRaiseAdEventsOnMainThread(bool on) {
    Sdk().mainThreadEvents = on;
}

bool MobileAds::raiseAdEventsOnMainThread() {
    return Sdk().mainThreadEvents;
}

void MobileAds::OpenAdInspector(std::function<void(const AdError*)> done) {
    AdNetwork::Post(0.0f, [done = std::move(done)] {
        // Checked on delivery, not on request, so an initialisation that finishes in between is
        // enough for the listing.
        if (!Sdk().initialized) {
            AdError error{0, "The SDK is not initialized.", "local-ads"};
            if (done) done(&error);
            return;
        }
        auto units = AdNetwork::Units();
        eng::Log::Info(fmt::format("Ad inspector: {} ad unit(s){}", units.size(),
                                   AdNetwork::IsTestDevice() ? " (test device)" : ""));
        for (const auto& u : units)
            eng::Log::Info(fmt::format("Ad inspector: #{} {} \"{}\" {}", u.id, FormatName(u.format),
                                       u.unitId, u.state));
        if (done) done(nullptr);
    });
}

void MobileAds::ResetForNewRun() {
    Sdk() = SdkState{};
}

}  // namespace svc
