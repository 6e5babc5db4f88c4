// The settings store's opener: any bytes written as the store's file, then opened, read and
// written. A file that is not a readable store must be kept (moved aside, or left in place while
// the store runs in memory) with its bytes intact; a store must keep what is written to it;
// nothing may crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/store/SettingsStore.h"
#include "tests/fuzz/FuzzFolder.h"

namespace fs = std::filesystem;
using trayek::fuzz::ReadAll;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static trayek::fuzz::FuzzFolder folder("store");
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const fs::path file = folder.Write(eng::SettingsStore::kFileName, bytes);
    bool persistent = false;
    {
        eng::SettingsStore store;
        store.Open(file.string());
        for (const std::string& key : store.Keys()) {
            (void)store.Find(key);
            (void)store.GetString(key, "x");
            (void)store.GetFloat(key, 1.0f);
        }
        store.SetInt("Fuzz", 1);
        store.SetString("Kota", "Satu");
        if (store.GetInt("Fuzz") != 1) std::abort();
        persistent = store.persistent();
    }
    // Nothing is lost: the bytes are kept (aside, or in place when the store could not take the
    // file over), or the file was a store and now holds the new values too.
    bool kept = false;
    for (const auto& entry : fs::directory_iterator(folder.path()))
        if ((entry.path() != file || !persistent) && ReadAll(entry.path()) == bytes) kept = true;
    if (!persistent && !kept) std::abort();
    if (persistent && !kept) {
        eng::SettingsStore again;
        again.Open(file.string());
        if (again.GetInt("Fuzz") != 1 || again.GetString("Kota") != "Satu") std::abort();
    }
    folder.Clear();
    return 0;
}
