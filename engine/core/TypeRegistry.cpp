// The type registry: one table per component type.
#include "engine/core/TypeRegistry.h"

#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"

namespace eng {

// Keeps the tables that let code reach a component's fields, methods and readouts by name. Add
// creates a TypeInfo owned by byName_ and points byType_ at the same object, so lookups by name
// and by C++ type agree. Call goes from a live component to its TypeInfo, then up the base chain
// to the method. Types must be added before they are looked up, since a miss yields null or false.
bool ReadContext::Fail(const std::string& what) {
    if (error.empty()) {
        // With file "a.json", object "Car", field "speed" and what "bad value" the text reads:
        // a.json: object "Car", field "speed": bad value.
        error = file.empty() ? "" : file + ": ";
        error += "object \"" + object + "\"";
        if (!field.empty()) error += ", field \"" + field + "\"";
        error += ": " + what;
    }
    return false;
}

const FieldInfo* TypeInfo::FindField(std::string_view fieldName) const {
    // The derived type is searched first, so its field hides a base field of the same name;
    // AllFields still lists both.
    for (const TypeInfo* t = this; t; t = t->base)
        for (const auto& f : t->fields)
            if (f.name == fieldName) return &f;
    return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view methodName) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (const auto& m : t->methods)
            if (m.name == methodName) return &m;
    return nullptr;
}

const ReadoutInfo* TypeInfo::FindReadout(std::string_view readoutName) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (const auto& r : t->readouts)
            if (r.name == readoutName) return &r;
    return nullptr;
}

std::vector<const FieldInfo*> TypeInfo::AllFields() const {
    std::vector<const FieldInfo*> out;
    if (base) out = base->AllFields();
    for (const auto& f : fields) out.push_back(&f);
    return out;
}

TypeRegistry& TypeRegistry::Get() {
    static TypeRegistry registry;
    return registry;
}

TypeInfo& TypeRegistry::Add(std::string name, std::type_index type) {
    auto it = byName_.find(name);
    if (it != byName_.end()) {
        // Registering twice (a second engine in one process) starts the table again.
        TypeInfo& info = *it->second;
        info.fields.clear();
        info.methods.clear();
        info.type = type;
        byType_[type] = &info;
        return info;
    }
    auto info = std::make_unique<TypeInfo>();
    info->name = name;
    info->type = type;
    TypeInfo* raw = info.get();
    // raw was taken before this move. The TypeInfo keeps its heap address, so the pointer in
    // byType_ stays valid as the map grows.
    byName_.emplace(std::move(name), std::move(info));
    byType_[type] = raw;
    return *raw;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second.get();
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

// Matches the exact runtime type: a subclass that was not added gives null even if its base was.
const TypeInfo* TypeRegistry::Of(const Component& c) const {
    return Find(std::type_index(typeid(c)));
}

std::vector<const TypeInfo*> TypeRegistry::All() const {
    std::vector<const TypeInfo*> out;
    for (const auto& [name, info] : byName_) out.push_back(info.get());
    return out;
}

bool TypeRegistry::Call(Component& c, std::string_view method, const MethodArg& arg) {
    const TypeInfo* info = Get().Of(c);
    if (!info) return false;
    const MethodInfo* m = info->FindMethod(method);
    if (!m) return false;
    m->call(c, arg);
    return true;
}

std::string detail::ArgToString(const MethodArg& a) {
    if (auto* i = std::get_if<int>(&a)) return std::to_string(*i);
    if (auto* f = std::get_if<float>(&a)) {
        // Six decimals are printed: 0.5 becomes "0.500000".
        std::string s = std::to_string(*f);
        return s;
    }
    if (auto* s = std::get_if<std::string>(&a)) return *s;
    return {};
}

void RegisterCoreTypes() {}

}  // namespace eng
