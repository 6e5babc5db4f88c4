// A fresh folder of its own under the system's temporary folder, named "trayek-<what>-XXXXXX",
// removed with everything in it when the object goes (a static one at the end of the process), so
// that tests leave nothing behind in /tmp.
#pragma once
#include <filesystem>
#include <string>

namespace eng::testing {

class TempDir {
  public:
    explicit TempDir(const std::string& what);
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    /// The folder; empty when it could not be made (the test then fails on its first use).
    const std::filesystem::path& path() const { return path_; }
    std::string string() const { return path_.string(); }
    bool empty() const { return path_.empty(); }
    std::filesystem::path operator/(const std::filesystem::path& name) const {
        return path_ / name;
    }

  private:
    std::filesystem::path path_;
};

}  // namespace eng::testing
