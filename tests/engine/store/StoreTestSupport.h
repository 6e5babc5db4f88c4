// Shared helpers of the settings store tests: a temporary folder per test, file bytes, and a way
// to run a check without root's right to write everywhere.
#pragma once
#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace storetest {

namespace fs = std::filesystem;

inline std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

/// Files in `dir` whose name starts with `prefix`, sorted.
inline std::vector<fs::path> FilesStartingWith(const fs::path& dir, const std::string& prefix) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().filename().string().rfind(prefix, 0) == 0) found.push_back(entry.path());
    std::sort(found.begin(), found.end());
    return found;
}

/// A fresh folder under /tmp for each test, removed afterwards; the log is captured.
class TempDirTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/trayek-store-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        chmod(dir.c_str(), 0777);  // checks run as an unprivileged user must reach it
        eng::Log::SetTerminalEnabled(false);
    }
    void TearDown() override {
        eng::Log::SetTerminalEnabled(true);
        std::error_code ec;
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir, ec);
    }
    std::string File(const std::string& name = "settings.db") const {
        return (dir / name).string();
    }

    fs::path dir;
    eng::ScopedLogCapture log;
};

/// Runs `check` in a child process and returns what it reports: empty on success, else what went
/// wrong. With `unprivileged`, the child first becomes an ordinary user (when we are root, whom
/// file modes do not stop); a check that cannot run there reports "skip: why".
inline std::string RunInChild(const std::function<std::string()>& check,
                              bool unprivileged = false) {
    int fds[2];
    if (pipe(fds) != 0) return "pipe failed";
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        std::string result;
        if (unprivileged && geteuid() == 0 &&
            (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0))
            result = "skip: this root cannot become an ordinary user";
        else if (unprivileged && access("/tmp", X_OK) != 0)
            // A chroot made in a private folder keeps its root directory's 0700 mode, so an
            // ordinary user cannot reach anything in it; the store's own read-only open is tested
            // without changing users.
            result = "skip: an ordinary user cannot reach /tmp here";
        else
            result = check();
        if (result.empty()) result = "ok";
        (void)!write(fds[1], result.data(), result.size());
        _exit(0);
    }
    close(fds[1]);
    std::string result;
    char buffer[512];
    ssize_t n;
    while ((n = read(fds[0], buffer, sizeof buffer)) > 0)
        result.append(buffer, static_cast<size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) && result.empty()) return "the check crashed";
    return result == "ok" ? std::string() : result;
}

inline std::string RunUnprivileged(const std::function<std::string()>& check) {
    return RunInChild(check, true);
}

/// Runs `check` as an ordinary user and fails or skips the test on what it reports.
#define EXPECT_UNPRIVILEGED_CHECK_PASSES(check)                                   \
    do {                                                                          \
        const std::string failure_ = storetest::RunUnprivileged(check);           \
        if (failure_.rfind("skip: ", 0) == 0) GTEST_SKIP() << failure_.substr(6); \
        EXPECT_EQ(failure_, "");                                                  \
    } while (false)

/// Every file in `dir` with its size and a digest of its bytes, to show that nothing was created,
/// changed or removed. SQLite's shared-memory index of a journal ("-shm") is listed by name only:
/// any reader of the journal may update it.
inline std::vector<std::string> FolderContents(const fs::path& dir) {
    std::vector<std::string> contents;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (name.size() > 4 && name.compare(name.size() - 4, 4, "-shm") == 0) {
            contents.push_back(name);
            continue;
        }
        const std::string bytes = ReadBytes(entry.path());
        contents.push_back(name + " " + std::to_string(bytes.size()) + " bytes, digest " +
                           std::to_string(std::hash<std::string>{}(bytes)));
    }
    std::sort(contents.begin(), contents.end());
    return contents;
}

/// A file-size limit for this process, as a full disk is to every write beyond it. Writes past
/// the limit fail with EFBIG instead of raising SIGXFSZ.
inline void LimitFileSize(rlim_t bytes) {
    signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = bytes == RLIM_INFINITY ? limit.rlim_max : std::min(bytes, limit.rlim_max);
    setrlimit(RLIMIT_FSIZE, &limit);
}

}  // namespace storetest
