// Lookups of components by type without a dynamic_cast per component. Every class of component
// that is attached gets a small id; whether a class converts to a type code asks for is worked
// out once per pair (with one dynamic_cast) and remembered, so a lookup reads one byte per
// component. Interfaces that are not components (pointer handlers) work the same way.
#pragma once
#include <atomic>
#include <cstdint>
#include <type_traits>
#include <typeinfo>

namespace eng {

class Component;

namespace detail {

class ComponentTypeIndex {
  public:
    /// Room for this many component classes; classes past it are looked up the slow way.
    static constexpr int kMaxClasses = 2048;
    /// The id of a component's class: 1 and up, 0 when the table is full.
    static uint16_t ClassId(const std::type_info& type);
};

/// Per asked-for type: for each class id, 0 not yet known, 1 does not convert, 2 converts.
template <class T>
inline std::atomic<uint8_t> componentCastAnswers[ComponentTypeIndex::kMaxClasses];

template <class T>
concept StaticFromComponent = requires(Component* c) {
    static_cast<T*>(c);
};

}  // namespace detail

/// `c` as a T, or null; the same answer as dynamic_cast, found by the class id of `c`.
template <class T>
T* ComponentCast(Component* c);

}  // namespace eng
