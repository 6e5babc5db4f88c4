// mkdtemp gives each test process its own folder, so tests running side by side never share one.
#include "tests/common/TempDir.h"

#include <stdlib.h>

#include <system_error>

namespace eng::testing {

TempDir::TempDir(const std::string& what) {
    std::error_code ec;
    const std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec) return;
    std::string pattern = (base / ("trayek-" + what + "-XXXXXX")).string();
    if (mkdtemp(pattern.data())) path_ = pattern;
}

TempDir::~TempDir() {
    if (path_.empty()) return;
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

}  // namespace eng::testing
