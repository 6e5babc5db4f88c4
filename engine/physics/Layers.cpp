// The process-wide table of layer names.
#include "engine/physics/Layers.h"

#include <fmt/format.h>

#include <array>

#include "engine/core/Log.h"

namespace eng {
namespace {

// Keeps one name per layer in a table built on first use and shared by the whole process. Lookups
// by name scan it from layer 0 upwards, and masks are built by turning each name into its index
// and setting that bit. SetLayerName is the one writer and keeps non-empty names unique, so a name
// leads to a single layer. Masks hold bits, not names, so renaming a layer does not alter masks
// built earlier.
std::array<std::string, LayerMask::kLayerCount>& Names() {
    static std::array<std::string, LayerMask::kLayerCount> names = [] {
        std::array<std::string, LayerMask::kLayerCount> n;
        n[LayerMask::kDefault] = "Default";
        n[LayerMask::kTransparentFX] = "TransparentFX";
        n[LayerMask::kIgnoreRaycast] = "Ignore Raycast";
        n[LayerMask::kWater] = "Water";
        n[LayerMask::kUI] = "UI";
        return n;
    }();
    return names;
}

bool BuiltIn(int layer) {
    return layer == LayerMask::kDefault || layer == LayerMask::kTransparentFX ||
           layer == LayerMask::kIgnoreRaycast || layer == LayerMask::kWater ||
           layer == LayerMask::kUI;
}

template <class Range>
int MaskOf(const Range& names) {
    int mask = 0;
    for (const auto& name : names) {
        int layer = LayerMask::NameToLayer(name);
        if (layer < 0) {
            Log::Error(
                fmt::format("LayerMask::GetMask: unknown layer \"{}\"", std::string_view(name)));
            continue;
        }
        // Bit n stands for layer n: "Water" (4) gives 16 and "UI" (5) gives 32, together 48. A
        // repeated name changes nothing because the bits are ORed.
        mask |= 1 << layer;
    }
    return mask;
}

}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
    // Unnamed layers hold empty strings, so without this an empty name would match the first of
    // them.
    if (name.empty()) return -1;
    const auto& names = Names();
    for (int i = 0; i < kLayerCount; ++i)
        if (names[i] == name) return i;
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= kLayerCount) return {};
    return Names()[layer];
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    return MaskOf(names);
}
int LayerMask::GetMask(const std::vector<std::string>& names) {
    return MaskOf(names);
}

bool LayerMask::SetLayerName(int layer, std::string name) {
    if (layer < 0 || layer >= kLayerCount) {
        Log::Error(fmt::format("LayerMask::SetLayerName: layer {} is outside 0..31", layer));
        return false;
    }
    auto& names = Names();
    if (BuiltIn(layer)) {
        // Giving a built-in layer the name it already has counts as success, so repeated setup
        // code can run without an error.
        if (names[layer] == name) return true;
        Log::Error(fmt::format("LayerMask::SetLayerName: layer {} is the built-in \"{}\"", layer,
                               names[layer]));
        return false;
    }
    // An empty name yields -1 here and passes, which clears the layer's name; several layers may
    // be unnamed at once.
    int existing = NameToLayer(name);
    if (existing >= 0 && existing != layer) {
        Log::Error(
            fmt::format("LayerMask::SetLayerName: \"{}\" already names layer {}", name, existing));
        return false;
    }
    names[layer] = std::move(name);
    return true;
}

}  // namespace eng
