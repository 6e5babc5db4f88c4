// Reading components by their registered type names: the console's reads and conditions.
#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace eng {
class Component;
class Engine;
class GameObject;
}  // namespace eng

namespace trayek {

/// The object's first component of the registered type (or of a type derived from it), or null.
eng::Component* FindComponentOfType(eng::GameObject& object, std::string_view type);

/// Reads a registered field or readout of the object's `type` component. False with `why`
/// naming what is missing.
bool ReadComponentValue(eng::GameObject& object, std::string_view type, std::string_view name,
                        nlohmann::json& out, std::string& why);

/// Reads "TYPE.NAME" as ReadComponentValue does.
bool ReadComponentValue(eng::GameObject& object, std::string_view typeDotName, nlohmann::json& out,
                        std::string& why);

/// Components in play (enabled, on active objects, not destroyed; a pooled copy waiting in its
/// pool is not) of the registered type and the types derived from it. False with `why` when no type
/// has that name.
bool CountComponents(const eng::Engine& engine, std::string_view type, long long& count,
                     std::string& why);

}  // namespace trayek
