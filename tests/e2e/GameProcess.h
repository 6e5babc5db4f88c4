// The game executable of this build run as a player's machine runs it: headless, on the built
// content, with its own data folder; its output and exit status, or a handle to kill it.
#pragma once
#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace trayek::testing {

struct GameRun {
    std::string output;  // standard output and the log's lines, interleaved
    int exitCode = -1;   // -1 when it did not exit by itself
    bool killed = false;
};

class GameProcess {
  public:
    /// The built executable (TRAYEK_EXECUTABLE, or app/trayek beside the tests in the build).
    static std::filesystem::path Executable();
    /// The built content folder (TRAYEK_CONTENT_DIR).
    static std::filesystem::path Content();

    /// Runs `trayek --headless --content-dir ... --data-dir dataDir args...` to its end.
    static GameRun Run(const std::filesystem::path& dataDir, const std::vector<std::string>& args);

    /// Starts it, reads its output until `marker` appears, then kills it with SIGKILL.
    static GameRun RunUntilThenKill(const std::filesystem::path& dataDir,
                                    const std::vector<std::string>& args,
                                    const std::string& marker);
};

/// Writes a console script into `dir` and returns its path.
std::filesystem::path WriteScript(const std::filesystem::path& dir, const std::string& name,
                                  const std::string& text);

}  // namespace trayek::testing
