// Remote content: the list, the fetches under way, and the browser's fetcher.
#include "engine/scene/RemoteContent.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/OutsideFile.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/wget.h>
#endif

namespace eng {
namespace {

// Reads a JSON list that names the files each scene needs, has them fetched into the content
// folder and tells how far they have come. Request starts the fetches of one scene, and the
// fetcher answers through two callbacks that write to a shared State; Pending, Arrived and Error
// only read it. Files are keyed by relative path, so scenes that share a file also share its fetch
// and its outcome. In a browser build BrowserFetcher supplies the fetcher. The list itself may
// take up to 1 MiB.
constexpr size_t kMaxListBytes = 1 << 20;

}  // namespace

// A missing list is no error: the object then knows no scenes, so Pending is false and Arrived is
// 1 for any name.
RemoteContent::RemoteContent(std::string contentDir, Fetcher fetcher)
    : contentDir_(std::move(contentDir)),
      fetcher_(std::move(fetcher)),
      state_(std::make_shared<State>()) {
    const std::string path = contentDir_ + "/" + kListFile;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return;
    std::string text, why;
    if (!OutsideFile::Read(path, kMaxListBytes, text, why)) {
        Log::Error(path + ": cannot read the list of fetched content (" + why + ")");
        return;
    }
    // With exceptions turned off, malformed text gives a discarded value, which fails the
    // is_object test below.
    const nlohmann::json list = nlohmann::json::parse(text, nullptr, false);
    // The list is gathered in locals and moved into place only when every entry has passed, so one
    // bad entry leaves the object empty rather than half filled.
    std::map<std::string, std::vector<std::string>> scenes;
    std::map<std::string, File> files;
    bool ok = list.is_object() && list.contains("scenes") && list["scenes"].is_object();
    if (ok) {
        for (const auto& [scene, entries] : list["scenes"].items()) {
            ok = entries.is_array();
            for (size_t i = 0; ok && i < entries.size(); ++i) {
                const nlohmann::json& e = entries[i];
                ok = e.is_object() && e.contains("file") && e["file"].is_string() &&
                     e.contains("size") && e["size"].is_number_integer() && e["size"] >= 0;
                if (!ok) break;
                File f;
                f.relative = e["file"].get<std::string>();
                // Only files inside the content folder: the list never names a path out of it.
                const std::filesystem::path rel(f.relative);
                // The test is for two dots anywhere in the text, so a harmless name such as a..b
                // is refused as well.
                ok = !f.relative.empty() && rel.is_relative() &&
                     f.relative.find("..") == std::string::npos;
                if (!ok) break;
                f.size = e["size"].get<int64_t>();
                scenes[scene].push_back(f.relative);
                // emplace keeps the first entry of a path, so when two scenes list the same file
                // with different sizes, the first size read counts for both.
                files.emplace(f.relative, f);
            }
            if (!ok) break;
        }
    }
    if (!ok) {
        Log::Error(path + ": not a list of fetched content; nothing is fetched");
        return;
    }
    scenes_ = std::move(scenes);
    state_->files = std::move(files);
}

RemoteContent::~RemoteContent() = default;

// A failed file is not done and keeps its scene pending; callers need Error to tell a failure from
// a slow fetch.
bool RemoteContent::Pending(const std::string& scene) const {
    auto it = scenes_.find(scene);
    if (it == scenes_.end()) return false;
    for (const std::string& f : it->second)
        if (!state_->files.at(f).done) return true;
    return false;
}

void RemoteContent::Request(const std::string& scene) {
    auto it = scenes_.find(scene);
    if (it == scenes_.end()) return;
    for (const std::string& relative : it->second) {
        File& f = state_->files.at(relative);
        // A file that failed is fetched again when asked for again (the network may be back).
        if (f.done || (f.requested && f.error.empty())) continue;
        // The fields are reset before the fetcher is called, because a fetcher may answer at once
        // and a later reset would wipe out its answer.
        f.requested = true;
        f.error.clear();
        f.arrived = 0;
        // The callbacks hold the state weakly: an answer that comes after this object is gone
        // finds nothing to lock and is dropped.
        std::weak_ptr<State> weak = state_;
        const std::string destination = contentDir_ + "/" + relative;
        fetcher_(
            relative, destination,
            [weak, relative](int64_t bytes) {
                if (auto s = weak.lock()) s->files.at(relative).arrived = bytes;
            },
            [weak, relative](const std::string& error) {
                auto s = weak.lock();
                if (!s) return;
                File& file = s->files.at(relative);
                // An empty error string means success. The listed size then replaces the last
                // progress report, which may have stopped short.
                if (error.empty()) {
                    file.arrived = file.size;
                    file.done = true;
                } else {
                    file.error = error;
                }
            });
    }
}

float RemoteContent::Arrived(const std::string& scene) const {
    auto it = scenes_.find(scene);
    if (it == scenes_.end()) return 1.0f;
    int64_t total = 0, arrived = 0;
    for (const std::string& relative : it->second) {
        const File& f = state_->files.at(relative);
        total += f.size;
        // Progress is capped at the listed size, so a file larger than listed cannot push the
        // share above 1. With a finished file of 300 bytes and 50 of 100 bytes of another, the
        // result is 350 / 400 = 0.875.
        arrived += f.done ? f.size : std::min(f.arrived, f.size);
    }
    // When all sizes are 0 there is nothing to divide by, and the answer jumps from 0 to 1 once
    // the last file is done.
    return total > 0 ? static_cast<float>(static_cast<double>(arrived) / total)
                     : (Pending(scene) ? 0.0f : 1.0f);
}

// Gives the first failure in list order; requesting the scene again clears it.
std::string RemoteContent::Error(const std::string& scene) const {
    auto it = scenes_.find(scene);
    if (it == scenes_.end()) return {};
    for (const std::string& relative : it->second)
        if (const File& f = state_->files.at(relative); !f.error.empty())
            return contentDir_ + "/" + relative + ": " + f.error;
    return {};
}

#ifdef __EMSCRIPTEN__
namespace {

// Percent-encodes byte by byte but keeps the slashes as folder separators: a space becomes %20.
// The bytes are taken as unsigned because isalnum is undefined for negative values.
std::string UrlPath(const std::string& relative) {
    std::string out;
    for (unsigned char c : relative) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            out += hex;
        }
    }
    return out;
}

// Travels through the C callbacks as their void pointer. Whichever of OnArrived and OnFailed runs
// takes ownership and frees it.
struct WebFetch {
    std::string destination;
    RemoteContent::Progress progress;
    RemoteContent::Done done;
};

void OnArrived(unsigned, void* arg, void* data, unsigned size) {
    std::unique_ptr<WebFetch> fetch(static_cast<WebFetch*>(arg));
    std::ofstream out(fetch->destination, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    // Closing before the stream is tested makes a failed flush, such as on a full disk, count as
    // an error.
    out.close();
    fetch->done(out ? std::string() : std::string("cannot write the fetched file"));
}

void OnFailed(unsigned, void* arg, int status, const char* statusText) {
    std::unique_ptr<WebFetch> fetch(static_cast<WebFetch*>(arg));
    fetch->done("the page's server answered " + std::to_string(status) +
                (statusText ? std::string(" ") + statusText : std::string()));
}

// Runs repeatedly during one fetch, so it only borrows the WebFetch; taking ownership here would
// leave the final callback a freed pointer.
void OnMoved(unsigned, void* arg, int loaded, int) {
    static_cast<WebFetch*>(arg)->progress(loaded);
}

}  // namespace

RemoteContent::Fetcher RemoteContent::BrowserFetcher(const std::string& baseUrl) {
    return [baseUrl](const std::string& relative, const std::string& destination, Progress progress,
                     Done done) {
        auto* fetch = new WebFetch{destination, std::move(progress), std::move(done)};
        const std::string url = baseUrl + UrlPath(relative);
        // The 1 has Emscripten free the data buffer after OnArrived returns, so the bytes must be
        // written out within that call. baseUrl is joined as it stands and needs its own trailing
        // slash.
        emscripten_async_wget2_data(url.c_str(), "GET", "", fetch, 1, OnArrived, OnFailed, OnMoved);
    };
}
#endif

}  // namespace eng
