// One process-wide pointer to the installed store; the fallback keeps game code working (and
// says so once) when the runtime has not installed a store, as in small tests.
#include "engine/store/PlayerPrefs.h"

#include "engine/core/Log.h"
#include "engine/store/SettingsStore.h"

namespace eng {
namespace {

// Forwards each static settings call to one SettingsStore, chosen at the moment of the call: the
// installed one, or a memory-only fallback when there is none. The pointer, the fallback and the
// warning flag share one process-wide Prefs, built on first use. The installed store is only
// pointed at, so it must stay alive until another store or nullptr is installed.
struct Prefs {
    SettingsStore* installed = nullptr;
    SettingsStore fallback;
    bool warned = false;
};

Prefs& State() {
    static Prefs prefs;
    return prefs;
}

SettingsStore& Store() {
    Prefs& p = State();
    if (p.installed != nullptr) return *p.installed;
    if (!p.warned) {
        p.warned = true;
        Log::Warning("PlayerPrefs: no settings store installed; values are kept in memory only");
    }
    return p.fallback;
}

}  // namespace

void PlayerPrefs::Install(SettingsStore* store) {
    Prefs& p = State();
    p.installed = store;
    // Values written to the fallback are dropped, not copied into the new store, so settings made
    // before installation do not carry over.
    p.fallback.DeleteAll();
    p.warned = false;
}

SettingsStore* PlayerPrefs::installed() {
    return State().installed;
}

// Reads count as use too: with no store installed, even a lookup can trigger the warning.
int32_t PlayerPrefs::GetInt(std::string_view key, int32_t defaultValue) {
    return Store().GetInt(key, defaultValue);
}
float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
    return Store().GetFloat(key, defaultValue);
}
std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    return Store().GetString(key, defaultValue);
}
void PlayerPrefs::SetInt(std::string_view key, int32_t value) {
    Store().SetInt(key, value);
}
void PlayerPrefs::SetFloat(std::string_view key, float value) {
    Store().SetFloat(key, value);
}
void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    Store().SetString(key, value);
}
bool PlayerPrefs::HasKey(std::string_view key) {
    return Store().HasKey(key);
}
void PlayerPrefs::DeleteKey(std::string_view key) {
    Store().DeleteKey(key);
}
void PlayerPrefs::DeleteAll() {
    Store().DeleteAll();
}

}  // namespace eng
