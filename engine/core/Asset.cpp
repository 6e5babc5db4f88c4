// The asset library: assets by name; a name may carry one asset of each kind.
#include "engine/core/Asset.h"

#include <typeinfo>

namespace eng {

void AssetLibrary::Add(std::shared_ptr<Asset> asset) {
    if (!asset) return;
    auto& list = byName_[asset->name()];
    for (auto& a : list)
        if (typeid(*a) == typeid(*asset)) {
            a = std::move(asset);
            return;
        }
    list.push_back(std::move(asset));
}

size_t AssetLibrary::size() const {
    size_t n = 0;
    for (const auto& [name, list] : byName_) n += list.size();
    return n;
}

}  // namespace eng
