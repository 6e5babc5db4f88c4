// The game executable the tests start: the one the environment names (TRAYEK_EXECUTABLE), else
// app/trayek of the build the test binary sits in.
#pragma once
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace trayek::testing {

inline std::filesystem::path GameExecutable() {
    if (const char* env = std::getenv("TRAYEK_EXECUTABLE"); env && *env) return env;
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : self.parent_path().parent_path() / "app" / "trayek";
}

}  // namespace trayek::testing
