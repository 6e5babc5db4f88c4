// The network's state is process-wide, as an SDK's is; Reset starts it afresh.
#include "services/ads/AdNetwork.h"

#include <algorithm>
#include <map>
#include <random>

#include "engine/core/Engine.h"
#include "engine/core/Routine.h"
#include "services/ads/AppStateEventNotifier.h"
#include "services/ads/MobileAds.h"

namespace svc {
namespace {

// Simulates an advert network inside the process: load results come from a script or from seeded
// random draws, and callbacks are delivered later by the engine's scheduler. All of it rests on
// the single NetworkState behind Net(), which also lists the live units, counts calls and
// remembers whether a full-screen advert is showing. Tests or callers can queue outcomes and show
// failures per format ahead of time, and Reset returns everything to its defaults.
struct NetworkState {
    NetworkSettings settings;
    // Must stay below `settings`, since members are initialised in order of declaration. Changing
    // the seed later through settings() does not reseed the generator.
    std::mt19937 random{settings.seed};
    std::map<AdFormat, std::deque<LoadOutcome>> scripted;
    std::map<AdFormat, int> showFailures;
    std::vector<AdNetwork::Unit> units;
    int nextUnit = 1;
    int creative = 0;
    int calls = 0;
    bool fullScreen = false;
};

NetworkState& Net() {
    static NetworkState s;
    return s;
}

// Even a zero or negative delay waits for the next frame, so the callback does not run straight
// away in the caller. `fn` is taken by value so that it lives in the coroutine while it is
// suspended.
eng::Routine Deliver(float seconds, std::function<void()> fn) {
    if (seconds > 0.0f)
        co_await eng::WaitRealSeconds(seconds);
    else
        co_await eng::NextFrame();
    fn();
}

}  // namespace

NetworkSettings& AdNetwork::settings() {
    return Net().settings;
}

void AdNetwork::Reset() {
    // Assigns over the same object, so a reference obtained from settings() stays valid but now
    // reads the defaults. Unit ids start again at 1.
    Net() = NetworkState{};
    MobileAds::ResetForNewRun();
    AppStateEventNotifier::ResetForNewRun();
}

void AdNetwork::Script(AdFormat format, LoadOutcome outcome) {
    Net().scripted[format].push_back(std::move(outcome));
}

void AdNetwork::ScriptShowFailure(AdFormat format) {
    ++Net().showFailures[format];
}

LoadOutcome AdNetwork::NextOutcome(AdFormat format) {
    CountCall();
    // Scripted outcomes are used first, oldest first, and take no random draw, so they leave the
    // random sequence unchanged.
    auto& queue = Net().scripted[format];
    if (!queue.empty()) {
        LoadOutcome o = queue.front();
        queue.pop_front();
        return o;
    }
    const NetworkSettings& n = Net().settings;
    float draw = std::uniform_real_distribution<float>(0.0f, 1.0f)(Net().random);
    if (draw < n.errorRate) return {LoadOutcome::Kind::Error, "Network error."};
    // With an errorRate of 0.1 and a fillRate of 0.7, draws below 0.1 are errors, those from there
    // up to 0.4 are no fill, and the rest fill.
    if (draw < n.errorRate + (1.0f - n.fillRate)) return {LoadOutcome::Kind::NoFill, ""};
    return {LoadOutcome::Kind::Fill, ""};
}

bool AdNetwork::TakeShowFailure(AdFormat format) {
    // Indexing creates a zero count for a format that was never scripted, which reads as no
    // failure. Each scripted failure is used up by one call.
    int& n = Net().showFailures[format];
    if (n <= 0) return false;
    --n;
    return true;
}

void AdNetwork::Post(float seconds, std::function<void()> fn) {
    eng::Engine* e = eng::Engine::CurrentOrNull();
    // Without an engine there is no scheduler, so the callback is dropped and never called.
    if (!e) return;
    (void)e->scheduler().Start(nullptr, Deliver(seconds, std::move(fn)));
}

bool AdNetwork::IsTestDevice() {
    const auto& ids = MobileAds::requestConfiguration().testDeviceIds;
    return std::find(ids.begin(), ids.end(), Net().settings.deviceId) != ids.end();
}

int AdNetwork::AddUnit(AdFormat format, const std::string& unitId, const std::string& state) {
    // Ids only grow until Reset, so a removed unit's id is not handed out again before then.
    int id = Net().nextUnit++;
    Net().units.push_back({id, format, unitId, state});
    return id;
}

void AdNetwork::SetState(int id, const std::string& state) {
    for (auto& u : Net().units)
        if (u.id == id) u.state = state;
}

void AdNetwork::RemoveUnit(int id) {
    std::erase_if(Net().units, [id](const Unit& u) { return u.id == id; });
}

// Returns a copy, so later state changes and removals do not show in a list already taken.
std::vector<AdNetwork::Unit> AdNetwork::Units() {
    return Net().units;
}

bool AdNetwork::fullScreenShowing() {
    return Net().fullScreen;
}

void AdNetwork::SetFullScreenShowing(bool on) {
    Net().fullScreen = on;
}

int AdNetwork::callCount() {
    return Net().calls;
}

void AdNetwork::CountCall() {
    ++Net().calls;
}

int AdNetwork::NextCreative() {
    // Gives the value before the increment, so the first call after Reset returns 0.
    return Net().creative++;
}

}  // namespace svc
