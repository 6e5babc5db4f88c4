// The file fuzzers' shared frame: a temporary folder kept for the whole run, each input written
// as the file under test, and the folder emptied again after it. Logs stay quiet (thousands of
// inputs a second each log their fault) unless TRAYEK_FUZZ_LOG is set.
#pragma once
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/core/Log.h"

namespace trayek::fuzz {

inline std::string ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class FuzzFolder {
  public:
    /// Makes "trayek-fuzz-<what>-XXXXXX" under the temporary folder; aborts when it cannot.
    explicit FuzzFolder(const std::string& what) {
        eng::Log::SetTerminalEnabled(std::getenv("TRAYEK_FUZZ_LOG") != nullptr);
        std::string pattern =
            (std::filesystem::temp_directory_path() / ("trayek-fuzz-" + what + "-XXXXXX")).string();
        if (!::mkdtemp(pattern.data())) std::abort();
        path_ = pattern;
    }
    ~FuzzFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    FuzzFolder(const FuzzFolder&) = delete;
    FuzzFolder& operator=(const FuzzFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    /// Writes `bytes` as the file `name` in the folder, replacing what was there.
    std::filesystem::path Write(const std::string& name, const std::string& bytes) const {
        const std::filesystem::path file = path_ / name;
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
        return file;
    }
    /// Removes whatever the last input left, so that the next starts from an empty folder.
    void Clear() const {
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(path_))
            std::filesystem::remove_all(entry.path(), ec);
    }

  private:
    std::filesystem::path path_;
};

}  // namespace trayek::fuzz
