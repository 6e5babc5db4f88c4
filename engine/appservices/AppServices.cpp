// Desktop answers to the application services: openers started without a shell, permissions
// answered from configuration, and callbacks delivered from the frame rather than from the caller.
#include "engine/appservices/AppServices.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

#include <fcntl.h>
#include <fmt/format.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <limits>

#include "engine/core/Log.h"

extern char** environ;

namespace eng {
namespace {

constexpr size_t kMaxUrlLength = 8192;

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

}  // namespace

AppServices::AppServices() = default;

AppServices::~AppServices() {
    ReapChildren();
}

bool AppServices::IsOpenableUrl(std::string_view url) {
    if (url.empty() || url.size() > kMaxUrlLength) return false;
    // Whitespace and control characters have no place in an address; refusing them also keeps
    // an argument from turning into something the opener reads differently.
    for (char c : url) {
        const auto b = static_cast<unsigned char>(c);
        if (b <= 0x20 || b == 0x7f) return false;
    }
    std::string_view rest;
    bool needsHost = true;
    if (StartsWithNoCase(url, "https://"))
        rest = url.substr(8);
    else if (StartsWithNoCase(url, "http://"))
        rest = url.substr(7);
    else if (StartsWithNoCase(url, "market://")) {
        rest = url.substr(9);
        needsHost = false;
    } else {
        return false;
    }
    if (rest.empty()) return false;
    if (needsHost) {
        const size_t hostEnd = rest.find_first_of("/?#");
        if (hostEnd == 0) return false;
    }
    return true;
}

bool AppServices::OpenUrl(std::string_view url) {
    if (!IsOpenableUrl(url)) {
        Log::Warning(fmt::format(
            "OpenUrl: refused '{}': only http, https and market addresses are opened", url));
        return false;
    }
    if (headless_) {
        Log::Info(fmt::format("OpenUrl (headless): {}", url));
        return true;
    }
    const std::vector<std::string> argv = {"xdg-open", std::string(url)};
#if defined(__EMSCRIPTEN__)
    // A page starts no programs: the browser opens the address in a new tab. The address was
    // checked above and goes over as a string, never as script.
    if (!launcher_) {
        const std::string address(url);
        EM_ASM({ window.open(UTF8ToString($0), "_blank", "noopener"); }, address.c_str());
        return true;
    }
#endif
    return launcher_ ? launcher_(argv) : Spawn(argv);
}

void AppServices::SetLauncher(Launcher launcher) {
    launcher_ = std::move(launcher);
}

bool AppServices::Spawn(const std::vector<std::string>& argv) {
#if defined(__EMSCRIPTEN__)
    // A page has no programs to start (its C library has no process calls at all).
    Log::Warning(
        fmt::format("OpenUrl: cannot start {}: a browser page starts no programs", argv[0]));
    return false;
#else
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    // The opener must not read the game's terminal.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    pid_t pid = -1;
    const int error = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        Log::Warning(fmt::format("OpenUrl: cannot start {}: {}", argv[0], std::strerror(error)));
        return false;
    }
    children_.push_back(pid);
    return true;
#endif
}

void AppServices::ReapChildren() {
    std::erase_if(children_, [](int pid) {
        int status = 0;
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == 0) return false;  // still running
        if (done == pid && WIFEXITED(status) && WEXITSTATUS(status) != 0)
            Log::Warning(
                fmt::format("OpenUrl: xdg-open exited with status {}", WEXITSTATUS(status)));
        else if (done == pid && WIFSIGNALED(status))
            Log::Warning(fmt::format("OpenUrl: xdg-open was ended by signal {}", WTERMSIG(status)));
        return true;  // finished, or no longer ours to wait for
    });
}

bool AppServices::SetApplicationIdentifier(std::string_view identifier) {
    // Reverse-domain: two or more segments, each a letter followed by letters, digits or '_'.
    bool valid = !identifier.empty();
    int segments = 0;
    size_t start = 0;
    while (valid && start <= identifier.size()) {
        const size_t dot = std::min(identifier.find('.', start), identifier.size());
        const std::string_view segment = identifier.substr(start, dot - start);
        valid = !segment.empty() && std::isalpha(static_cast<unsigned char>(segment[0])) &&
                std::all_of(segment.begin(), segment.end(), [](char c) {
                    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
                });
        ++segments;
        start = dot + 1;
    }
    if (!valid || segments < 2) {
        Log::Warning(
            fmt::format("AppServices: refused application identifier '{}' (expected a name like "
                        "com.example.game); keeping '{}'",
                        identifier, applicationIdentifier_));
        return false;
    }
    applicationIdentifier_ = std::string(identifier);
    return true;
}

bool AppServices::SetProductName(std::string_view name) {
    const bool control = std::any_of(name.begin(), name.end(), [](char c) {
        return static_cast<unsigned char>(c) < 0x20 || c == 0x7f;
    });
    if (name.empty() || control) {
        Log::Warning(fmt::format("AppServices: refused product name '{}'; keeping '{}'", name,
                                 productName_));
        return false;
    }
    productName_ = std::string(name);
    return true;
}

int AppServices::SystemMemorySize() {
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGE_SIZE);
    if (pages <= 0 || pageSize <= 0) {
        Log::Warning("AppServices: the system does not report its memory size");
        return 0;
    }
    const long long megabytes = static_cast<long long>(pages) * pageSize / (1024 * 1024);
    return static_cast<int>(std::min<long long>(megabytes, std::numeric_limits<int>::max()));
}

PermissionResult AppServices::AnswerFor(std::string_view name) const {
    auto it = answers_.find(name);
    return it == answers_.end() ? defaultAnswer_ : it->second;
}

bool AppServices::HasPermission(std::string_view name) const {
    return AnswerFor(name) == PermissionResult::Granted;
}

void AppServices::SetPermissionAnswer(std::string_view name, PermissionResult answer) {
    answers_.insert_or_assign(std::string(name), answer);
}

void AppServices::RequestPermission(std::string name, PermissionCallback callback) {
    pending_.push_back({std::move(name), std::move(callback)});
}

void AppServices::SetFocus(bool focused) {
    if (focused == focused_) return;
    focused_ = focused;
    // Listeners may add or remove listeners; one removed during this round is not called.
    std::vector<int> ids;
    for (const auto& [id, listener] : focusListeners_) ids.push_back(id);
    for (int id : ids) {
        auto it = std::find_if(focusListeners_.begin(), focusListeners_.end(),
                               [id](const auto& entry) { return entry.first == id; });
        if (it == focusListeners_.end()) continue;
        FocusListener listener = it->second;  // the entry may go away while it runs
        listener(focused);
    }
}

int AppServices::AddFocusListener(FocusListener listener) {
    focusListeners_.emplace_back(nextListenerId_, std::move(listener));
    return nextListenerId_++;
}

void AppServices::RemoveFocusListener(int id) {
    std::erase_if(focusListeners_, [id](const auto& entry) { return entry.first == id; });
}

void AppServices::Poll() {
    // Requests made by a callback are answered at the next Poll, like a dialog shown later.
    std::vector<PendingRequest> due;
    due.swap(pending_);
    for (auto& request : due)
        if (request.callback) request.callback(request.name, AnswerFor(request.name));
    ReapChildren();
}

}  // namespace eng
