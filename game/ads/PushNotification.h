// Asks for the notification permission when it wakes and starts push messaging when it starts;
// it only logs what arrives. The registration token is never logged or kept.
#pragma once
#include <string>

#include "engine/core/Component.h"
#include "services/push/PushTypes.h"

namespace trayek {

class PushNotification : public eng::Component {
  public:
    static constexpr const char* kPermission = "android.permission.POST_NOTIFICATIONS";

    /// The outcome of the dependency check; UnavailableOther until it completes.
    svc::DependencyStatus dependencyStatus = svc::DependencyStatus::UnavailableOther;

    void requestPermission();
    void PermissionCallbacks_PermissionGranted(const std::string& permissionName);
    void PermissionCallbacks_PermissionDenied(const std::string& permissionName);
    void PermissionCallbacks_PermissionDeniedAndDontAskAgain(const std::string& permissionName);
    virtual void OnMessageReceived(const void* sender, const svc::MessageReceivedEventArgs& e);
    virtual void OnTokenReceived(const void* sender, const svc::TokenReceivedEventArgs& token);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    static void Register();

  private:
    void InitializeMessaging();

    std::shared_ptr<PushNotification*> alive_ = std::make_shared<PushNotification*>(this);
    int messageListener_ = 0;
    int tokenListener_ = 0;
};

}  // namespace trayek
