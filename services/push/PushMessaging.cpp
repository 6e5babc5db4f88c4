// The inbox is read in file-name order, one message per file. A delivered file is removed; a file
// that is not a message is moved aside to the rejected folder with one line, so it is neither lost
// nor read again. A file still being written (it does not parse and changed within the last two
// seconds) is left for a later look; droppers that write elsewhere and rename in avoid the wait.
#include "services/push/PushMessaging.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <system_error>

#include "engine/appservices/AppServices.h"
#include "engine/core/Log.h"

namespace svc {
namespace fs = std::filesystem;

namespace {

// Turns JSON files into listener calls and holds back callbacks until the frame's service stage.
// DeliverQueued first runs what Post collected, then lets PollInbox look at the folder if the
// interval has passed. PollInbox passes each file to ReadMessage, and from there it goes either to
// Deliver, after the file is removed, or to Reject. The queue and the listener lists have no lock,
// so calls into the service belong on the thread that runs the frames.
constexpr const char* kNotificationPermission = "android.permission.POST_NOTIFICATIONS";
constexpr auto kSettleTime = std::chrono::seconds(2);

// Eight padded words of eight hex digits make a token of 64 characters.
std::string NewToken() {
    std::random_device device;
    std::uniform_int_distribution<uint32_t> word;
    std::string token;
    for (int i = 0; i < 8; ++i) token += fmt::format("{:08x}", word(device));
    return token;
}

// An unreadable time counts as not recent, so such a file is rejected rather than waited for.
bool RecentlyChanged(const fs::path& file) {
    std::error_code ec;
    const auto changed = fs::last_write_time(file, ec);
    return !ec && fs::file_time_type::clock::now() - changed < kSettleTime;
}

// A value of another type is treated like a missing one: "from": 5 gives an empty string, which
// ReadMessage then refuses.
std::string StringOr(const nlohmann::json& j, const char* key) {
    const auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

const char* DependencyStatusName(DependencyStatus status) {
    // There is no default label, so a compiler can warn when a new status is not handled; a value
    // outside the enum still gets a name from the last return.
    switch (status) {
        case DependencyStatus::Available:
            return "Available";
        case DependencyStatus::UnavailableDisabled:
            return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid:
            return "UnavailableInvalid";
        case DependencyStatus::UnavailableMissing:
            return "UnavailableMissing";
        case DependencyStatus::UnavailablePermission:
            return "UnavailablePermission";
        case DependencyStatus::UnavailableUpdating:
            return "UnavailableUpdating";
        case DependencyStatus::UnavailableUpdaterequired:
            return "UnavailableUpdaterequired";
        case DependencyStatus::UnavailableOther:
            break;
    }
    return "UnavailableOther";
}

PushMessaging& PushMessaging::Of(eng::Engine& engine) {
    if (auto* existing = engine.GetSystem<PushMessaging>()) return *existing;
    return *engine.AddSystem(std::make_unique<PushMessaging>(engine, engine.config().dataDir));
}

PushMessaging& PushMessaging::Instance() {
    return Of(eng::Engine::Current());
}

PushMessaging::PushMessaging(eng::Engine& engine, fs::path dataDir)
    : engine_(engine), dataDir_(std::move(dataDir)) {}

fs::path PushMessaging::inboxFolder() const {
    // Joining onto an empty path would give the relative path push/inbox, which lies in the
    // working directory.
    return dataDir_.empty() ? fs::path() : dataDir_ / kInboxFolder;
}

// The check itself runs at once, inside this call; only the report to `done` waits for
// DeliverQueued.
void PushMessaging::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) {
    DependencyStatus status = DependencyStatus::Available;
    if (dataDir_.empty()) {
        status = DependencyStatus::UnavailableMissing;
    } else {
        std::error_code ec;
        fs::create_directories(inboxFolder(), ec);
        // The folder's presence decides, not the result of creating it, so an inbox that was
        // already there passes.
        if (!fs::is_directory(inboxFolder(), ec)) {
            status = DependencyStatus::UnavailablePermission;
        } else {
            // Reading is not enough: delivered messages are removed from the inbox.
            const fs::path probe = inboxFolder() / ".probe";
            // The temporary stream creates the empty file and closes it within this statement. The
            // leading dot makes PollInbox pass over the probe.
            std::ofstream(probe) << "";
            if (!fs::exists(probe, ec)) status = DependencyStatus::UnavailablePermission;
            fs::remove(probe, ec);
        }
    }
    Post([done = std::move(done), status] {
        if (done) done(status);
    });
}

void PushMessaging::RequestPermissionAsync(std::function<void(bool)> done) {
    auto* app = engine_.GetSystem<eng::AppServices>();
    // The state is taken now, not when the callback runs. An engine without AppServices counts as
    // granted.
    const bool granted = !app || app->HasPermission(kNotificationPermission);
    Post([done = std::move(done), granted] {
        if (done) done(granted);
    });
}

// Message and token listeners draw their ids from one counter, so an id is not shared between the
// two lists.
int PushMessaging::AddMessageReceived(MessageListener listener) {
    messageListeners_.push_back({nextListenerId_, std::move(listener)});
    return nextListenerId_++;
}

// An id that is not in the list removes nothing.
void PushMessaging::RemoveMessageReceived(int id) {
    std::erase_if(messageListeners_, [id](const auto& l) { return l.first == id; });
}

int PushMessaging::AddTokenReceived(TokenListener listener) {
    if (token_.empty()) token_ = NewToken();
    const int id = nextListenerId_++;
    tokenListeners_.push_back({id, std::move(listener)});
    // The closure carries the id and looks the listener up when it runs, so one removed in the
    // meantime is not called.
    Post([this, id] {
        for (auto& [lid, f] : tokenListeners_)
            if (lid == id) {
                auto call = f;  // the listener may remove itself
                call(this, TokenReceivedEventArgs{token_});
                break;
            }
    });
    return id;
}

void PushMessaging::RemoveTokenReceived(int id) {
    std::erase_if(tokenListeners_, [id](const auto& l) { return l.first == id; });
}

// Returns nothing and fills `why` when the file is not a message; a sender is the one field it
// insists on.
std::optional<PushMessage> PushMessaging::ReadMessage(const fs::path& file, std::string& why) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    if (!in) return why = "it cannot be read", std::nullopt;
    nlohmann::json j = nlohmann::json::parse(text.str(), nullptr, false);
    if (j.is_discarded() || !j.is_object()) return why = "it is not a JSON object", std::nullopt;
    PushMessage m;
    m.from = StringOr(j, "from");
    if (m.from.empty()) return why = "it names no sender (\"from\")", std::nullopt;
    m.messageId = StringOr(j, "messageId");
    // A file 42.json without a message id gets the id "42".
    if (m.messageId.empty()) m.messageId = file.stem().string();
    // A notification of the wrong type is ignored, while "data" of the wrong type below refuses
    // the whole file.
    if (const auto n = j.find("notification"); n != j.end() && n->is_object()) {
        m.notificationTitle = StringOr(*n, "title");
        m.notificationBody = StringOr(*n, "body");
    }
    if (const auto d = j.find("data"); d != j.end()) {
        if (!d->is_object()) return why = "its \"data\" is not an object", std::nullopt;
        // Strings are taken as they are and other values as their JSON text, so 3 becomes "3" and
        // true becomes "true".
        for (const auto& [k, v] : d->items())
            m.data[k] = v.is_string() ? v.get<std::string>() : v.dump();
    }
    return m;
}

void PushMessaging::Reject(const fs::path& file, const std::string& why) {
    std::error_code ec;
    const fs::path folder = dataDir_ / kRejectedFolder;
    fs::create_directories(folder, ec);
    fs::path target = folder / file.filename();
    // Renaming onto an existing file can replace it, so a free name is sought: bad.json, then
    // bad.1.json, then bad.2.json.
    for (int n = 1; fs::exists(target, ec); ++n)
        target =
            folder / (file.stem().string() + "." + std::to_string(n) + file.extension().string());
    fs::rename(file, target, ec);
    if (ec)
        eng::Log::Warning(
            fmt::format("push: the inbox file {} is not a message ({}) and cannot be "
                        "moved aside ({}); it is skipped",
                        file.string(), why, ec.message()));
    else
        eng::Log::Warning(fmt::format("push: the inbox file {} is not a message ({}); moved to {}",
                                      file.string(), why, target.string()));
}

// Because the list is copied, a listener removed during the loop still gets this message, and one
// added waits for the next.
void PushMessaging::Deliver(const PushMessage& message) {
    auto listeners = messageListeners_;  // a listener may add or remove listeners
    for (auto& [id, f] : listeners) f(this, MessageReceivedEventArgs{message});
}

void PushMessaging::PollInbox() {
    // With nobody listening the files stay where they are, so messages dropped early wait for the
    // first listener.
    if (messageListeners_.empty() || dataDir_.empty()) return;
    std::error_code ec;
    if (!fs::is_directory(inboxFolder(), ec)) return;
    // Paths are gathered before any is handled, because the second loop removes and renames files
    // in the folder being walked.
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(inboxFolder(), ec)) {
        const fs::path& p = entry.path();
        const std::string name = p.filename().string();
        if (!entry.is_regular_file(ec) || name.empty() || name[0] == '.') continue;
        if (p.extension() != ".json") continue;  // droppers write *.tmp and rename
        files.push_back(p);
    }
    // Directory order is unspecified. The comparison is by text, so 10.json comes before 2.json;
    // droppers that need numeric order must pad their numbers.
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        std::string why;
        std::optional<PushMessage> message = ReadMessage(file, why);
        if (!message) {
            // A fresh file that does not parse is passed over for this look, and the ones after it
            // are still delivered.
            if (!RecentlyChanged(file)) Reject(file, why);
            continue;
        }
        // The file goes before the listeners run, so a listener that fails or polls again does not
        // meet the same message twice.
        fs::remove(file, ec);
        if (ec) {
            // Delivering it again at every look would flood the listeners.
            eng::Log::Warning(
                fmt::format("push: the inbox file {} cannot be removed ({}); "
                            "messages stop until it can",
                            file.string(), ec.message()));
            // Leaving here also holds back the later files, which keeps the order of delivery.
            return;
        }
        Deliver(*message);
    }
}

void PushMessaging::DeliverQueued() {
    // The queue is emptied first, so a callback that posts another adds it for the next call
    // instead of growing the vector being walked.
    auto due = std::move(queue_);
    queue_.clear();
    for (auto& call : due) call();
    const double now = engine_.time().unscaledTime;
    if (now >= nextPoll_) {
        // The next look is counted from now, not from the missed time: at 7.3 with an interval of
        // 1 it is due at 8.3, and a long stall leads to one look rather than a burst.
        nextPoll_ = now + pollInterval_;
        PollInbox();
    }
}

}  // namespace svc
