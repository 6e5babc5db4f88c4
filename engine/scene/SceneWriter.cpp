// The writer: objects in parent-before-child order, ids shared by objects and components, and
// references mapped to those ids (or kept as live instance ids when they leave the set).
#include "engine/scene/SceneWriter.h"

#include <cxxabi.h>
#include <fmt/format.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <typeinfo>
#include <unordered_map>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/scene/SceneDocument.h"

namespace eng {
namespace {

using json = nlohmann::json;

// The shortest decimal that reads back as the same float: 0.1f is written 0.1, not 0.100000001.
json Number(float v) {
    // Going through the decimal text gives the double nearest to 0.1; converting the float
    // directly would carry its rounding error into the file.
    return std::strtod(fmt::format("{}", v).c_str(), nullptr);
}
// Reads n floats in a row from v, so a caller passing &pos.x relies on x, y and z lying next to
// each other in memory.
json Numbers(const float* v, int n) {
    json a = json::array();
    for (int i = 0; i < n; ++i) a.push_back(Number(v[i]));
    return a;
}

std::string TypeName(const Component& c) {
    int status = 0;
    // The demangler allocates the result with malloc, hence the free below, which accepts null. If
    // demangling fails, the raw type name is used, so the error line still names something.
    char* demangled = abi::__cxa_demangle(typeid(c).name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : typeid(c).name();
    std::free(demangled);
    return name;
}

// Depth first, each object before its children, which gives the parent-before-child order the
// reader depends on. A destroyed object takes its whole subtree out of the result.
void Collect(const GameObject& o, std::vector<const GameObject*>& out) {
    if (o.destroyed()) return;
    out.push_back(&o);
    for (const Transform* child : o.transform().children()) Collect(child->gameObject(), out);
}

}  // namespace

std::optional<json> SceneWriter::WriteScene(const Scene& scene) {
    std::vector<const GameObject*> roots(scene.rootObjects().begin(), scene.rootObjects().end());
    return WriteRoots(roots, scene.name());
}

// The root may have a parent in the scene. That parent is outside the written set, so the file
// lists the object as a root with its local pose unchanged.
std::optional<json> SceneWriter::WriteHierarchy(const GameObject& root) {
    return WriteRoots({&root}, root.name());
}

std::optional<json> SceneWriter::WriteRoots(const std::vector<const GameObject*>& roots,
                                            const std::string& name) {
    error_.clear();
    std::vector<const GameObject*> all;
    for (const GameObject* r : roots)
        if (r) Collect(*r, all);

    std::unordered_map<const GameObject*, int64_t> objectIds;
    std::unordered_map<const Component*, int64_t> componentIds;
    // Numbering is finished before anything is written, so a reference may point to an object
    // later in the list. It starts at 1 because 0 means no reference. A Bus with one component and
    // a child Needle gets 1 for Bus, 2 for the component and 3 for Needle.
    int64_t next = 1;
    for (const GameObject* o : all) {
        objectIds[o] = next++;
        for (const auto& c : o->components())
            if (!c->destroyed()) componentIds[c.get()] = next++;
    }

    WriteContext ctx;
    // A target in the set becomes its file id. One outside becomes its live instance id, or null
    // when keepExternal is off.
    ctx.objectRef = [&](const GameObject* o) -> json {
        if (!o) return nullptr;
        auto it = objectIds.find(o);
        if (it != objectIds.end()) return it->second;
        if (!options_.keepExternal) return nullptr;
        return json{{"external", o->GetInstanceID()}};
    };
    ctx.componentRef = [&](const Component* c) -> json {
        if (!c) return nullptr;
        auto it = componentIds.find(c);
        if (it != componentIds.end()) return it->second;
        if (!options_.keepExternal) return nullptr;
        // The position is taken in the full list, destroyed entries included, because the reader
        // indexes that same list when it resolves the reference.
        const auto& list = c->gameObject().components();
        int index = 0;
        while (index < static_cast<int>(list.size()) && list[static_cast<size_t>(index)].get() != c)
            ++index;
        return json{{"external", c->gameObject().GetInstanceID()}, {"component", index}};
    };

    json objects = json::array();
    for (const GameObject* o : all) {
        json jo = json::object();
        jo["id"] = objectIds[o];
        jo["name"] = o->name();
        // Values equal to the reader's defaults are left out here and below, which keeps files
        // short without changing what is read back.
        if (o->tag() != "Untagged") jo["tag"] = o->tag();
        if (o->layer() != 0) jo["layer"] = o->layer();
        if (!o->activeSelf()) jo["active"] = false;
        const Transform& t = o->transform();
        if (t.parent()) {
            auto p = objectIds.find(&t.parent()->gameObject());
            if (p != objectIds.end()) jo["parent"] = p->second;
        }
        Vec3 pos = t.localPosition(), scale = t.localScale();
        Quat rot = t.localRotation();
        if (pos != Vec3(0.0f)) jo["position"] = Numbers(&pos.x, 3);
        if (rot != Quat(1.0f, 0.0f, 0.0f, 0.0f)) {
            // The file order is x, y, z, w, while the Quat constructor takes w first. A quarter
            // turn about y is written as about [0, 0.7071, 0, 0.7071].
            const float q[4] = {rot.x, rot.y, rot.z, rot.w};
            jo["rotation"] = Numbers(q, 4);
        }
        if (scale != Vec3(1.0f)) jo["scale"] = Numbers(&scale.x, 3);

        json comps = json::array();
        int index = 0;
        for (const auto& c : o->components()) {
            // Counted before destroyed components are skipped, so the error below names the real
            // position in the object's list.
            ++index;
            if (c->destroyed()) continue;
            const TypeInfo* info = TypeRegistry::Get().Of(*c);
            // One unregistered component fails the whole write, rather than producing a file that
            // silently lacks it.
            if (!info) {
                error_ =
                    SceneFileError(name, o->name(), "components[" + std::to_string(index - 1) + "]",
                                   "component type " + TypeName(*c) + " is not registered");
                Log::Error(error_);
                return std::nullopt;
            }
            json jc = json::object();
            jc["type"] = info->name;
            jc["id"] = componentIds[c.get()];
            if (!c->enabled()) jc["enabled"] = false;
            json fields = json::object();
            // Indexing with the name creates the entry and the field writer fills it in place. The
            // fields object is therefore empty only for a type that has no registered fields.
            for (const FieldInfo* f : info->AllFields()) f->write(*c, ctx, fields[f->name]);
            if (!fields.empty()) jc["fields"] = std::move(fields);
            comps.push_back(std::move(jc));
        }
        if (!comps.empty()) jo["components"] = std::move(comps);
        objects.push_back(std::move(jo));
    }
    return json{{"format", kSceneFormatVersion}, {"name", name}, {"objects", std::move(objects)}};
}

bool SceneWriter::SaveFile(const json& document, const std::string& path) {
    std::error_code ec;
    std::filesystem::path p(path);
    // The error code keeps this call from throwing. A folder that could not be made shows up as a
    // failed open just below.
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        Log::Error(path + ": cannot write the file");
        return false;
    }
    out << document.dump(1) << '\n';
    // Buffered data may reach the disk only now, so the stream is checked after the flush;
    // otherwise a full disk could pass as success.
    out.flush();
    if (!out) {
        Log::Error(path + ": writing the file failed");
        return false;
    }
    return true;
}

}  // namespace eng
