// The 32 object layers: their names and masks built from names. The first few are fixed by the
// engine; the game adds its own names at start.
#pragma once
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

/// Static helpers over the process-wide table of layer names.
class LayerMask {
  public:
    static constexpr int kLayerCount = 32;
    static constexpr int kDefault = 0;
    static constexpr int kTransparentFX = 1;
    static constexpr int kIgnoreRaycast = 2;
    static constexpr int kWater = 4;
    static constexpr int kUI = 5;

    /// The layer index of a name, or -1 when no layer has that name.
    static int NameToLayer(std::string_view name);
    /// The name of a layer, or an empty string for an unnamed or out-of-range layer.
    static std::string LayerToName(int layer);
    /// The mask with the bit of every named layer set; unknown names are skipped (one error line).
    static int GetMask(std::initializer_list<std::string_view> names);
    static int GetMask(const std::vector<std::string>& names);
    /// Names a layer; the five built-in names cannot be changed. False (one error line) if refused.
    static bool SetLayerName(int layer, std::string name);
};

}  // namespace eng
