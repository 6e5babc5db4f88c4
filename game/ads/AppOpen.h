// The app-open placement: loaded once the SDK is up, shown at the end of the boot screen and
// whenever the game comes back to the foreground (while ShowAppOpen holds).
#pragma once
#include <memory>

#include "engine/core/Component.h"

namespace svc {
class AppOpenAd;
enum class AppState;
}  // namespace svc

namespace trayek {

class AppOpen : public eng::Component {
  public:
    /// Show on a return to the foreground; switched by the loading flow's facade.
    bool ShowAppOpen = true;
    std::shared_ptr<svc::AppOpenAd> appOpenAd;

    void Start() override;
    void OnDestroy() override;
    void LoadAppOpenAd();
    void ShowAppOpenAd();

    static void Register();

  private:
    void OnAppStateChanged(svc::AppState state);
    void RegisterEventHandlers(svc::AppOpenAd& ad);
    int subscription_ = 0;
};

}  // namespace trayek
