// The player's bindings file: any bytes written as bindings.json, then loaded, rebound and loaded
// again. A file that cannot be used must be kept aside with its bytes intact and replaced by the
// defaults; a file that can must come back the same after a save; nothing may crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "game/input/ControlBindings.h"
#include "tests/fuzz/FuzzFolder.h"

namespace fs = std::filesystem;
using trayek::fuzz::ReadAll;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static trayek::fuzz::FuzzFolder folder("bindings");
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const fs::path file = folder.Write(trayek::ControlBindings::kFileName, bytes);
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
    folder.Clear();
    return 0;
}
