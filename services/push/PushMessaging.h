// The push-messaging service of a desktop build: messages arrive as JSON files dropped into an
// inbox folder of the data folder, which the service polls from the main thread while anyone
// listens; a registration token is made for the run and handed to the token listeners only.
// Every callback and event runs on the main thread, from a later frame than the call.
#pragma once
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "services/push/PushTypes.h"

namespace svc {

class PushMessaging : public eng::System {
  public:
    /// Receives the object that raised the event and its arguments.
    using MessageListener =
        std::function<void(const void* sender, const MessageReceivedEventArgs&)>;
    using TokenListener = std::function<void(const void* sender, const TokenReceivedEventArgs&)>;

    /// The inbox below a data folder.
    static constexpr const char* kInboxFolder = "push/inbox";
    /// Where inbox files that are not messages are moved.
    static constexpr const char* kRejectedFolder = "push/rejected";
    static constexpr float kDefaultPollInterval = 1.0f;

    /// The engine's service, added on first use (inbox in the engine's data folder).
    static PushMessaging& Of(eng::Engine& engine);
    static PushMessaging& Instance();

    /// `dataDir` empty: no inbox, the dependency check fails.
    PushMessaging(eng::Engine& engine, std::filesystem::path dataDir);

    /// Makes sure the inbox exists and can be read and written; `done` gets the outcome.
    void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done);
    /// Asks for the permission to show notifications; `done` gets whether it is granted.
    void RequestPermissionAsync(std::function<void(bool granted)> done);

    int AddMessageReceived(MessageListener listener);
    void RemoveMessageReceived(int id);
    /// The first token listener makes the run's token; each new listener receives it.
    int AddTokenReceived(TokenListener listener);
    void RemoveTokenReceived(int id);

    /// Seconds of real time between two looks at the inbox.
    void SetPollInterval(float seconds) { pollInterval_ = seconds; }
    std::filesystem::path inboxFolder() const;
    /// Looks at the inbox now and delivers what is there (tests; the frame does it on its own).
    void PollInbox();

    eng::FrameStages stages() const override { return {eng::FrameStage::ServiceCallbacks}; }
    /// Delivers the queued callbacks and looks at the inbox when its interval has passed.
    void RunStage(eng::FrameStage) override { DeliverQueued(); }
    void DeliverQueued();

  private:
    void Post(std::function<void()> call) { queue_.push_back(std::move(call)); }
    void Deliver(const PushMessage& message);
    void Reject(const std::filesystem::path& file, const std::string& why);
    std::optional<PushMessage> ReadMessage(const std::filesystem::path& file, std::string& why);

    eng::Engine& engine_;
    std::filesystem::path dataDir_;
    std::vector<std::function<void()>> queue_;
    std::vector<std::pair<int, MessageListener>> messageListeners_;
    std::vector<std::pair<int, TokenListener>> tokenListeners_;
    int nextListenerId_ = 1;
    std::string token_;
    float pollInterval_ = kDefaultPollInterval;
    double nextPoll_ = 0.0;
};

}  // namespace svc
