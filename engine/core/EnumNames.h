// Optional names for an enum's values, so that scene files may write them by name. Specialise
// per enum (declare the specialisation beside the enum, define it in one source file).
#pragma once
#include <string>
#include <vector>

namespace eng {

template <class E>
const std::vector<std::string>& EnumNames() {
    static const std::vector<std::string> none;
    return none;
}

}  // namespace eng
