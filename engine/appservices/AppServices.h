// What the game asks of the operating system: open an address in the browser or store, the
// application's identity, the memory size, runtime permissions and focus changes.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"

namespace eng {

enum class PermissionResult { Granted, Denied, DeniedAndDontAskAgain };

/// Added to the engine by the runtime; each frame it delivers answers and reaps launched helpers.
class AppServices : public System {
  public:
    /// Receives the permission's name and the answer, on the main thread.
    using PermissionCallback =
        std::function<void(const std::string& name, PermissionResult result)>;
    /// Receives true when the application comes to the foreground, false when it leaves it.
    using FocusListener = std::function<void(bool focused)>;
    /// Starts a program with these arguments (argv[0] is the program); false when it cannot.
    using Launcher = std::function<bool(const std::vector<std::string>& argv)>;

    AppServices();
    ~AppServices() override;

    /// Headless runs only log the addresses they would open.
    void SetHeadless(bool headless) { headless_ = headless; }
    bool headless() const { return headless_; }

    /// Opens an http, https or market address with the desktop's opener (no shell involved).
    /// Anything else is refused with one warning. True when the address was accepted.
    bool OpenUrl(std::string_view url);
    /// Whether OpenUrl accepts the address.
    static bool IsOpenableUrl(std::string_view url);
    /// Replaces the step that starts the opener (tests use a spy); an empty one restores it.
    void SetLauncher(Launcher launcher);
    /// Launched openers that have not been reaped yet.
    int runningLaunches() const { return static_cast<int>(children_.size()); }

    /// The application's identifier, as used for its store page.
    const std::string& applicationIdentifier() const { return applicationIdentifier_; }
    /// Accepts a reverse-domain name (letters, digits, '_' and '.'); anything else is refused.
    bool SetApplicationIdentifier(std::string_view identifier);
    const std::string& productName() const { return productName_; }
    /// Refuses an empty name.
    bool SetProductName(std::string_view name);

    /// Physical memory in megabytes.
    static int SystemMemorySize();

    /// True when the permission is granted (on the desktop: when its configured answer is).
    bool HasPermission(std::string_view name) const;
    /// Asks for a permission; the callback runs from the next Poll, never from inside this call.
    void RequestPermission(std::string name, PermissionCallback callback);
    /// The desktop's answer to every permission without its own answer (Granted by default).
    void SetDefaultPermissionAnswer(PermissionResult answer) { defaultAnswer_ = answer; }
    /// The desktop's answer to one permission.
    void SetPermissionAnswer(std::string_view name, PermissionResult answer);
    /// Requests waiting for the next Poll.
    int pendingPermissionRequests() const { return static_cast<int>(pending_.size()); }

    /// Called by the platform when the window gains or loses focus; listeners hear changes only.
    void SetFocus(bool focused);
    bool focused() const { return focused_; }
    /// The returned id removes the listener again.
    int AddFocusListener(FocusListener listener);
    void RemoveFocusListener(int id);

    /// Delivers permission answers and reaps finished openers; called once per frame.
    void Poll();
    FrameStages stages() const override { return {FrameStage::ServiceCallbacks}; }
    void RunStage(FrameStage) override { Poll(); }

  private:
    struct PendingRequest {
        std::string name;
        PermissionCallback callback;
    };
    PermissionResult AnswerFor(std::string_view name) const;
    bool Spawn(const std::vector<std::string>& argv);
    void ReapChildren();

    bool headless_ = false;
    std::string applicationIdentifier_ = "com.trayek.game";
    std::string productName_ = "Trayek";
    Launcher launcher_;
    std::vector<int> children_;  // process ids of launched openers
    PermissionResult defaultAnswer_ = PermissionResult::Granted;
    std::map<std::string, PermissionResult, std::less<>> answers_;
    std::vector<PendingRequest> pending_;
    bool focused_ = true;
    std::vector<std::pair<int, FocusListener>> focusListeners_;
    int nextListenerId_ = 1;
};

}  // namespace eng
