// Component lookups and reads through the type registry.
#include "app/ComponentFields.h"

#include "engine/core/Engine.h"
#include "engine/core/TypeRegistry.h"

namespace trayek {
namespace {

// Finds components by type name, walking from a component's registered type up through its bases,
// so a base name also matches derived components. Field reads build on that lookup and turn the
// value into JSON; counting applies the same match to the engine's objects. Failures return false
// with the reason in `why`, through comma expressions that assign the message and then yield
// false.
bool IsOfType(const eng::TypeInfo* info, std::string_view type) {
    for (; info; info = info->base)
        if (info->name == type) return true;
    return false;
}

}  // namespace

eng::Component* FindComponentOfType(eng::GameObject& object, std::string_view type) {
    for (const auto& c : object.components())
        if (!c->destroyed() && IsOfType(eng::TypeRegistry::Get().Of(*c), type)) return c.get();
    return nullptr;
}

bool ReadComponentValue(eng::GameObject& object, std::string_view type, std::string_view name,
                        nlohmann::json& out, std::string& why) {
    eng::Component* c = FindComponentOfType(object, type);
    if (!c) return why = "\"" + object.name() + "\" has no component " + std::string(type), false;
    const eng::TypeInfo* info = eng::TypeRegistry::Get().Of(*c);
    // Fields are looked up before readouts, so a field hides a readout of the same name.
    if (const eng::FieldInfo* f = info->FindField(name)) {
        eng::WriteContext ctx;
        // References become the target's name, or null, which a script can compare as text.
        ctx.objectRef = [](const eng::GameObject* g) -> nlohmann::json {
            return g ? nlohmann::json(g->name()) : nlohmann::json(nullptr);
        };
        ctx.componentRef = [](const eng::Component* k) -> nlohmann::json {
            return k ? nlohmann::json(k->name()) : nlohmann::json(nullptr);
        };
        f->write(*c, ctx, out);
        return true;
    }
    if (const eng::ReadoutInfo* r = info->FindReadout(name)) {
        const double v = r->read(*c);
        // Readouts arrive as double; integral ones are converted so that 3 prints as 3 and not
        // 3.0.
        out = r->integral ? nlohmann::json(static_cast<long long>(v)) : nlohmann::json(v);
        return true;
    }
    return why = std::string(type) + " has no field " + std::string(name), false;
}

bool ReadComponentValue(eng::GameObject& object, std::string_view typeDotName, nlohmann::json& out,
                        std::string& why) {
    // Splits at the first dot: "A.b.c" means field "b.c" of type "A".
    const size_t dot = typeDotName.find('.');
    if (dot == std::string_view::npos)
        return why = "expected TYPE.FIELD, got \"" + std::string(typeDotName) + "\"", false;
    return ReadComponentValue(object, typeDotName.substr(0, dot), typeDotName.substr(dot + 1), out,
                              why);
}

bool CountComponents(const eng::Engine& engine, std::string_view type, long long& count,
                     std::string& why) {
    // Checked first so that a misspelt type is an error rather than a count of 0.
    if (!eng::TypeRegistry::Get().Find(type))
        return why = "no component type \"" + std::string(type) + "\"", false;
    count = 0;
    for (const auto& o : engine.objects()) {
        if (o->destroyed() || !o->activeInHierarchy()) continue;
        for (const auto& c : o->components())
            if (!c->destroyed() && c->isActiveAndEnabled() &&
                IsOfType(eng::TypeRegistry::Get().Of(*c), type))
                ++count;
    }
    return true;
}

}  // namespace trayek
