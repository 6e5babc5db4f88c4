// The notifier listens to the current engine's application services once it has a subscriber;
// a new engine (a new run, a test) is listened to afresh.
#include "services/ads/AppStateEventNotifier.h"

#include <utility>
#include <vector>

#include "engine/appservices/AppServices.h"
#include "engine/core/Engine.h"

namespace svc {
namespace {

// Passes the application's focus changes on to every subscribed handler. Subscribe first attaches
// one listener to the current engine through Listen, and that listener turns focus into an
// AppState for Notify. The handlers and the engine being listened to live in one shared Notifier.
struct Notifier {
    std::vector<std::pair<int, AppStateEventNotifier::Handler>> handlers;
    int nextId = 1;
    eng::AppServices* listened = nullptr;
    int listenerId = 0;
};

Notifier& N() {
    static Notifier n;
    return n;
}

void Listen() {
    eng::Engine* e = eng::Engine::CurrentOrNull();
    eng::AppServices* app = e ? e->GetSystem<eng::AppServices>() : nullptr;
    // Further subscriptions under the same engine stop here, so a focus change is not delivered
    // twice.
    if (!app || app == N().listened) return;
    N().listened = app;
    N().listenerId = app->AddFocusListener([](bool focused) {
        AppStateEventNotifier::Notify(focused ? AppState::Foreground : AppState::Background);
    });
}

}  // namespace

const char* AppStateName(AppState state) {
    return state == AppState::Foreground ? "Foreground" : "Background";
}

int AppStateEventNotifier::Subscribe(Handler handler) {
    Listen();
    int id = N().nextId++;
    N().handlers.emplace_back(id, std::move(handler));
    return id;
}

void AppStateEventNotifier::Unsubscribe(int id) {
    std::erase_if(N().handlers, [id](const auto& h) { return h.first == id; });
}

void AppStateEventNotifier::Notify(AppState state) {
    // Works on a copy because a handler may subscribe or unsubscribe while it runs; such a change
    // counts from the next Notify.
    auto copy = N().handlers;
    for (auto& [id, h] : copy)
        if (h) h(state);
}

int AppStateEventNotifier::subscriberCount() {
    return static_cast<int>(N().handlers.size());
}

void AppStateEventNotifier::ResetForNewRun() {
    // Handlers and their ids stay; the next Subscribe attaches again.
    N().listened = nullptr;
    N().listenerId = 0;
}

}  // namespace svc
