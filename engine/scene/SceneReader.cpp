// The reader: creates objects and components, applies fields through the type registry, then
// resolves references once everything exists; rolls back on the first error.
#include "engine/scene/SceneReader.h"

#include <unordered_map>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/scene/SceneDocument.h"

namespace eng {

// The batch spans both creation and rollback: objects stay unwoken until EndBatch, so a failed
// read has already destroyed its objects by then. An empty result alone doesn't prove failure,
// since a document without objects gives one too; error() tells the two apart.
std::vector<GameObject*> SceneReader::Read(const SceneDocument& doc, const ReadTarget& target) {
    error_.clear();
    engine_.BeginBatch();
    std::vector<GameObject*> roots = Create(doc, target);
    engine_.EndBatch();
    if (!error_.empty()) Log::Error(error_);
    return roots;
}

// Load puts its message into error_, which is logged here because Read is never reached. On
// success Read clears error_ again and does its own logging.
std::vector<GameObject*> SceneReader::ReadFile(const std::string& path, const ReadTarget& target) {
    error_.clear();
    auto doc = SceneDocument::Load(path, error_);
    if (!doc) {
        Log::Error(error_);
        return {};
    }
    return Read(*doc, target);
}

std::vector<GameObject*> SceneReader::Create(const SceneDocument& doc, const ReadTarget& target) {
    const auto& descs = doc.objects();
    // Indexed like descs, because d.parent is a position in the list and not a file id. If the
    // first object has id 7, its children hold parent 0 here, while references to it look up 7 in
    // objectsById.
    std::vector<GameObject*> created(descs.size(), nullptr);
    std::vector<GameObject*> roots;
    std::unordered_map<int64_t, GameObject*> objectsById;
    std::unordered_map<int64_t, Component*> componentsById;
    objectsById.reserve(descs.size());

    ReadContext ctx;
    ctx.file = doc.source();
    ctx.assets = &engine_.assets();
    ctx.findObject = [&](int64_t id) -> GameObject* {
        auto it = objectsById.find(id);
        return it == objectsById.end() ? nullptr : it->second;
    };
    ctx.findComponent = [&](int64_t id) -> Component* {
        auto it = componentsById.find(id);
        return it == componentsById.end() ? nullptr : it->second;
    };
    ctx.findExternal = [this](int64_t id) { return engine_.FindByInstanceId(id); };
    // The index counts positions in the live component list, destroyed entries included, which is
    // how SceneWriter numbers them. An index out of range yields null.
    ctx.findExternalComponent = [this](int64_t id, int index) -> Component* {
        GameObject* o = engine_.FindByInstanceId(id);
        if (!o || index < 0 || index >= static_cast<int>(o->components().size())) return nullptr;
        return o->components()[static_cast<size_t>(index)].get();
    };

    Scene* scene = target.scene;
    if (!scene && target.parent) scene = target.parent->gameObject().scene();
    if (!scene) scene = engine_.activeScene();

    bool ok = true;
    try {
        for (size_t i = 0; i < descs.size() && ok; ++i) {
            const ObjectDesc& d = descs[i];
            GameObject* o = engine_.CreateObject(d.name, scene);
            created[i] = o;
            objectsById[d.id] = o;
            Transform& t = o->transform();
            if (d.parent >= 0) {
                // The parent's slot is already filled because the format puts parents before
                // children. Passing false leaves the world pose out of it; the local pose is set
                // below in either case.
                t.SetParent(&created[static_cast<size_t>(d.parent)]->transform(), false);
            } else {
                roots.push_back(o);
                if (target.parent) t.SetParent(target.parent, false);
            }
            // Must follow SetParent, since these values are relative to the parent. With
            // placeRoots the world pose then replaces position and rotation, while the scale from
            // the file stays. Under an unrotated, unscaled parent at x = 10, a target x of 3 ends
            // as local x = -7.
            t.SetLocalPositionAndRotation(d.position, d.rotation);
            t.SetLocalScale(d.scale);
            if (d.parent < 0 && target.placeRoots)
                t.SetPositionAndRotation(target.position, target.rotation);
            o->SetTag(d.tag);
            o->SetLayer(d.layer);
            if (!d.active) o->SetActive(false);

            ctx.object = d.name;
            for (const ComponentDesc& cd : d.components) {
                Component* c = o->Attach(cd.type->factory());
                // A component without an id is still created, but no reference in the file can
                // reach it.
                if (cd.id != 0) componentsById[cd.id] = c;
                if (!cd.enabled) c->SetEnabled(false);
                if (!cd.fields) continue;
                for (auto it = cd.fields->begin(); it != cd.fields->end() && ok; ++it) {
                    ctx.field = cd.type->name + "." + it.key();
                    const FieldInfo* f = cd.type->FindField(it.key());
                    if (!f)
                        ok = ctx.Fail("unknown field of \"" + cd.type->name + "\"");
                    else
                        ok = f->read(*c, it.value(), ctx);
                }
                if (!ok) break;
            }
        }
        // References last: every object and component of the file exists now.
        for (size_t i = 0; i < ctx.fixups.size() && ok; ++i) ok = ctx.fixups[i]();
    } catch (const std::exception& e) {
        // Values of a shape the field readers did not expect (an "external" that is no number).
        ok = false;
        // An error already recorded is kept, as it names the cause more closely than the exception
        // text.
        if (ctx.error.empty()) ctx.Fail(std::string("bad value: ") + e.what());
    }
    if (ok) return roots;

    // A field reader may return false without leaving a message, so a general one is built from
    // the last object and field.
    error_ = ctx.error.empty() ? SceneFileError(doc.source(), ctx.object, ctx.field, "read failed")
                               : ctx.error;
    // Nothing has woken yet (we are inside the batch): destroying the roots takes everything.
    for (GameObject* r : roots) engine_.DestroyImmediate(r);
    return {};
}

}  // namespace eng
