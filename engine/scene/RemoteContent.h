// Content that arrives when it is first needed instead of with the program: the browser page
// preloads only what the menu and the first frame need and fetches the rest a scene at a time.
// A list in the content folder (kListFile) names, for each such scene, the files its load needs
// (the scene's own file and the files it names, such as a tile's ground) and their sizes. Until
// fetched each file is an empty stand-in, so asking whether a scene exists gets the same answer.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class RemoteContent {
  public:
    static constexpr const char* kListFile = "remote-files.json";

    /// Fetches the file `relative` (to the content folder) and writes it to `destination`: calls
    /// progress(bytes so far) any number of times, then done("") once written or done(why) once it
    /// failed, later, from the program's own thread (between frames in a browser).
    using Progress = std::function<void(int64_t bytes)>;
    using Done = std::function<void(const std::string& error)>;
    using Fetcher = std::function<void(const std::string& relative, const std::string& destination,
                                       Progress progress, Done done)>;

    /// Reads `<contentDir>/<kListFile>`; without one nothing is remote. A damaged list is one
    /// error line and nothing remote (the stand-ins then fail to load, each with its own line).
    RemoteContent(std::string contentDir, Fetcher fetcher);
    ~RemoteContent();
    RemoteContent(const RemoteContent&) = delete;
    RemoteContent& operator=(const RemoteContent&) = delete;

#ifdef __EMSCRIPTEN__
    /// The browser's fetcher: files come from `baseUrl` + the relative path, beside the page.
    static Fetcher BrowserFetcher(const std::string& baseUrl);
#endif

    /// Whether the scene has files that have not arrived yet.
    bool Pending(const std::string& scene) const;
    /// Starts fetching the scene's files; asking again fetches only the ones that failed.
    void Request(const std::string& scene);
    /// The share of the scene's bytes arrived, 0..1 (1 when nothing is remote).
    float Arrived(const std::string& scene) const;
    /// Why a file of the scene could not be fetched; empty while all goes well.
    std::string Error(const std::string& scene) const;
    /// How many scenes the list names.
    int sceneCount() const {
        return static_cast<int>(scenes_.size());
    }

  private:
    struct File {
        std::string relative;
        int64_t size = 0;
        int64_t arrived = 0;
        bool requested = false;
        bool done = false;
        std::string error;
    };
    struct State {
        std::map<std::string, File> files;  // by relative path
    };

    std::string contentDir_;
    Fetcher fetcher_;
    std::shared_ptr<State> state_;  // the fetcher's callbacks hold it weakly
    std::map<std::string, std::vector<std::string>> scenes_;
};

}  // namespace eng
