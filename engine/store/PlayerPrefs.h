// The static face of the settings store that game code calls, over the store installed for the
// process; with none installed it falls back to a store in memory.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace eng {

class SettingsStore;

class PlayerPrefs {
  public:
    /// Routes every call to `store` (not owned; nullptr returns to the in-memory fallback, which
    /// starts empty and warns again on its first use).
    static void Install(SettingsStore* store);
    /// The installed store, or nullptr.
    static SettingsStore* installed();

    static int32_t GetInt(std::string_view key, int32_t defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static void SetInt(std::string_view key, int32_t value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    /// Writes are saved as they happen; kept for game code that asks for a flush.
    static void Save() {}
};

}  // namespace eng
