// fork and exec with a pipe for the output: a kill needs the child's own process id.
#include "tests/e2e/GameProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "tests/common/GameExecutable.h"

namespace trayek::testing {
namespace fs = std::filesystem;

namespace {

// Runs the game as a child process and collects what it prints. Spawn returns the process id with
// the read end of the output pipe, the two public runners read from that pipe, and Finish closes
// it and waits for the process. Reading comes before waiting, since a child facing a full pipe
// would block and never exit.
struct Child {
    pid_t pid = -1;
    int out = -1;
};

Child Spawn(const fs::path& dataDir, const std::vector<std::string>& args) {
    std::vector<std::string> argv{
        GameProcess::Executable().string(), "--headless", "--content-dir",
        GameProcess::Content().string(),    "--data-dir", dataDir.string()};
    argv.insert(argv.end(), args.begin(), args.end());
    int fds[2];
    if (pipe(fds) != 0) return {};
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(fds[1], 1);
        dup2(fds[1], 2);
        close(fds[0]);
        close(fds[1]);
        setenv("ALSOFT_DRIVERS", "null", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::vector<char*> raw;
        for (std::string& a : argv) raw.push_back(a.data());
        raw.push_back(nullptr);
        execv(raw[0], raw.data());
        // Reached only when execv failed. _exit skips the exit handlers and stdio buffers
        // inherited from the test process.
        _exit(127);
    }
    // While the parent held the write end open, read would never report the end of the output.
    close(fds[1]);
    return {pid, fds[0]};
}

GameRun Finish(Child c, GameRun run) {
    if (c.out >= 0) close(c.out);
    int status = 0;
    if (c.pid > 0 && waitpid(c.pid, &status, 0) == c.pid) {
        if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
        // Death by another signal leaves exitCode at -1 and killed false.
        if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) run.killed = true;
    }
    return run;
}

}  // namespace

fs::path GameProcess::Executable() {
    return GameExecutable();
}

fs::path GameProcess::Content() {
    if (const char* env = std::getenv("TRAYEK_CONTENT_DIR"); env && *env) return env;
    std::error_code ec;
    // Falls back to a path relative to the test binary: /build/tests/x gives /build/content.
    return fs::read_symlink("/proc/self/exe", ec).parent_path().parent_path() / "content";
}

GameRun GameProcess::Run(const fs::path& dataDir, const std::vector<std::string>& args) {
    Child c = Spawn(dataDir, args);
    GameRun run;
    if (c.pid < 0) return run;
    char buffer[4096];
    for (ssize_t n; (n = read(c.out, buffer, sizeof buffer)) > 0;) run.output.append(buffer, n);
    return Finish(c, run);
}

GameRun GameProcess::RunUntilThenKill(const fs::path& dataDir, const std::vector<std::string>& args,
                                      const std::string& marker) {
    Child c = Spawn(dataDir, args);
    GameRun run;
    if (c.pid < 0) return run;
    char buffer[4096];
    for (ssize_t n; (n = read(c.out, buffer, sizeof buffer)) > 0;) {
        run.output.append(buffer, n);
        // Searches all output so far, so a marker split between two reads is still found.
        if (run.output.find(marker) != std::string::npos) {
            kill(c.pid, SIGKILL);
            break;
        }
    }
    return Finish(c, run);
}

fs::path WriteScript(const fs::path& dir, const std::string& name, const std::string& text) {
    const fs::path file = dir / name;
    // The temporary stream closes at the end of this statement, so the script is complete before
    // its path is returned.
    std::ofstream(file) << text;
    return file;
}

}  // namespace trayek::testing
