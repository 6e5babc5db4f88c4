// Permission at wake, dependency check and subscriptions at start; callbacks that come back after
// the component has gone do nothing.
#include "game/ads/PushNotification.h"

#include "engine/appservices/AppServices.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "services/push/PushMessaging.h"

namespace trayek {

namespace {

// Asks for the notification permission and connects the component to push messaging, logging the
// outcomes. Two independent chains run: Awake starts the permission request, while Start checks
// the dependencies and adds the listeners only if they are available. Neither waits for the other.
// Callbacks pass through this wrapper, which calls the function only while alive_ still points to
// the component. OnDestroy clears that pointer and removes the listeners.
template <class F>
auto Guarded(const std::shared_ptr<PushNotification*>& alive, F f) {
    // Arguments are forwarded as they come, so one wrapper fits the permission, dependency,
    // message and token callbacks despite their different signatures.
    return [weak = std::weak_ptr<PushNotification*>(alive), f](auto&&... args) {
        if (auto self = weak.lock(); self && *self)
            f(**self, std::forward<decltype(args)>(args)...);
    };
}

}  // namespace

void PushNotification::Awake() {
    requestPermission();
}

void PushNotification::requestPermission() {
    auto* app = gameObject().engine().GetSystem<eng::AppServices>();
    // Without application services the method gives up with a warning; Start and messaging are not
    // affected.
    if (!app) {
        eng::Log::Warning("PushNotification: no application services; the permission is not asked");
        return;
    }
    // A permission already held ends the method here, so none of the PermissionCallbacks methods
    // run in that case.
    if (app->HasPermission(kPermission)) {
        eng::Log::Info("permission granted!!");
        return;
    }
    app->RequestPermission(
        kPermission, Guarded(alive_, [](PushNotification& self, const std::string& name,
                                        eng::PermissionResult result) {
            // Exactly one of the three handlers runs per answer, and they only log. A refusal
            // changes no state, so the messaging set-up goes ahead regardless.
            switch (result) {
                case eng::PermissionResult::Granted:
                    self.PermissionCallbacks_PermissionGranted(name);
                    break;
                case eng::PermissionResult::Denied:
                    self.PermissionCallbacks_PermissionDenied(name);
                    break;
                case eng::PermissionResult::DeniedAndDontAskAgain:
                    self.PermissionCallbacks_PermissionDeniedAndDontAskAgain(name);
                    break;
            }
        }));
}

void PushNotification::PermissionCallbacks_PermissionGranted(const std::string& permissionName) {
    eng::Log::Info(permissionName + " PermissionCallbacks_PermissionGranted");
}

void PushNotification::PermissionCallbacks_PermissionDenied(const std::string& permissionName) {
    eng::Log::Info(permissionName + " PermissionCallbacks_PermissionDenied");
}

void PushNotification::PermissionCallbacks_PermissionDeniedAndDontAskAgain(
    const std::string& permissionName) {
    eng::Log::Info(permissionName + " PermissionDeniedAndDontAskAgain");
}

void PushNotification::Start() {
    // The check is asynchronous: dependencyStatus keeps its initial UnavailableOther until the
    // callback writes the result.
    svc::PushMessaging::Of(gameObject().engine())
        .CheckAndFixDependenciesAsync(
            Guarded(alive_, [](PushNotification& self, svc::DependencyStatus status) {
                self.dependencyStatus = status;
                // Listeners are added only on Available. With any other status both listener ids
                // stay zero and OnDestroy has nothing to remove.
                if (status == svc::DependencyStatus::Available)
                    self.InitializeMessaging();
                else
                    eng::Log::Error(std::string("Could not resolve all messaging dependencies: ") +
                                    svc::DependencyStatusName(status));
            }));
}

void PushNotification::InitializeMessaging() {
    auto& messaging = svc::PushMessaging::Of(gameObject().engine());
    // The returned ids are kept because removal in OnDestroy needs them. The virtual handlers are
    // called through self, so a derived class's override receives the event.
    messageListener_ = messaging.AddMessageReceived(Guarded(
        alive_, [](PushNotification& self, const void* sender,
                   const svc::MessageReceivedEventArgs& e) { self.OnMessageReceived(sender, e); }));
    tokenListener_ = messaging.AddTokenReceived(Guarded(
        alive_, [](PushNotification& self, const void* sender,
                   const svc::TokenReceivedEventArgs& e) { self.OnTokenReceived(sender, e); }));
    eng::Log::Info("Messaging initialized");
    // The answer is ignored on purpose, and the callback captures nothing, so it needs no guard.
    messaging.RequestPermissionAsync([](bool) {});
}

void PushNotification::OnMessageReceived(const void*, const svc::MessageReceivedEventArgs& e) {
    // Only the sender field is logged; the rest of the message is not used here.
    eng::Log::Info("Received a new message from: " + e.message.from);
}

void PushNotification::OnTokenReceived(const void*, const svc::TokenReceivedEventArgs&) {
    // The token stays with the service: it would let anyone send to this device.
    eng::Log::Info("Received Registration Token: ");
}

// The cell is cleared first, so a callback that fires during or after the removal finds no
// component to call.
void PushNotification::OnDestroy() {
    *alive_ = nullptr;
    // The service is looked up as an optional system here, because it may be absent when the
    // component is destroyed; there is then nothing to unregister from.
    if (auto* messaging = gameObject().engine().GetSystem<svc::PushMessaging>()) {
        // Zero means the listener was never added, for example because the dependency check failed
        // or has not finished.
        if (messageListener_) messaging->RemoveMessageReceived(messageListener_);
        if (tokenListener_) messaging->RemoveTokenReceived(tokenListener_);
    }
}

void PushNotification::Register() {
    eng::Reflect<PushNotification>("PushNotification")
        .Method("requestPermission", &PushNotification::requestPermission);
}

}  // namespace trayek
