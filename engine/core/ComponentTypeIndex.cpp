// Class ids for the component type index, handed out once per class under a lock.
#include "engine/core/ComponentTypeIndex.h"

#include <mutex>
#include <typeindex>
#include <unordered_map>

namespace eng::detail {

uint16_t ComponentTypeIndex::ClassId(const std::type_info& type) {
    static std::mutex mutex;
    static std::unordered_map<std::type_index, uint16_t> ids;
    std::lock_guard lock(mutex);
    auto [it, added] = ids.try_emplace(type, 0);
    if (added && ids.size() < kMaxClasses) it->second = static_cast<uint16_t>(ids.size());
    return it->second;
}

}  // namespace eng::detail
