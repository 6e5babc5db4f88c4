// The player's bindings file: any bytes written as bindings.json, then loaded, rebound and loaded
// again. A file that cannot be used must be kept aside with its bytes intact and replaced by the
// defaults; a file that can must come back the same after a save; nothing may crash.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/core/Log.h"
#include "game/input/ControlBindings.h"

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct Folder {
    Folder() {
        eng::Log::SetTerminalEnabled(std::getenv("TRAYEK_FUZZ_LOG") != nullptr);
        std::string pattern = (fs::temp_directory_path() / "trayek-fuzz-bindings-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        path = pattern;
    }
    ~Folder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    fs::path path;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Folder folder;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const fs::path file = folder.path / trayek::ControlBindings::kFileName;
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    trayek::ControlBindings b;
    const bool used = b.Load(file.string());
    if (!used) {
        // Kept aside untouched, and the defaults in its place.
        if (b.keptAside().empty() || ReadAll(b.keptAside()) != bytes) std::abort();
        if (ReadAll(file) != trayek::ControlBindings::Defaults().ToJson()) std::abort();
    }
    const std::string loaded = b.ToJson();
    trayek::ControlBindings again;
    if (!again.Load(file.string()) && used) std::abort();
    if (used && again.ToJson() != loaded) {
        // A file the game could read is only rewritten by the player's rebinding: reading it
        // twice gives the same bindings.
        std::abort();
    }
    if (b.Rebind("horn", *eng::InputSource::Parse("H"))) {
        trayek::ControlBindings after;
        if (!after.Load(file.string()) || after.Describe("horn").rfind("H", 0) != 0) std::abort();
    }
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder.path)) fs::remove_all(entry.path(), ec);
    return 0;
}
