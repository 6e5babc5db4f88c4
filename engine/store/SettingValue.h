// One stored setting: a 32-bit integer, a 32-bit float or a string.
#pragma once
#include <cstdint>
#include <string>
#include <variant>

namespace eng {

/// The index of the alternative is the value's kind as written to the file (0 int, 1 float, 2
/// string).
using SettingValue = std::variant<int32_t, float, std::string>;

}  // namespace eng
