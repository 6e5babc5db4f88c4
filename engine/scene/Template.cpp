// Templates and copies: both go through the scene-file reader, from a document parsed once.
#include "engine/scene/Template.h"

#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneDocument.h"
#include "engine/scene/SceneReader.h"
#include "engine/scene/SceneWriter.h"

namespace eng {
namespace {

// References inside the hierarchy become file ids and so lead to the new objects in the copy.
// References leaving it keep their instance ids and lead to the same live objects as the
// original's.
std::shared_ptr<const SceneDocument> Snapshot(const GameObject& root) {
    SceneWriter writer({.keepExternal = true});
    auto written = writer.WriteHierarchy(root);
    if (!written) return nullptr;  // the writer logged why
    std::string error;
    auto doc =
        SceneDocument::FromJson(std::move(*written), "copy of \"" + root.name() + "\"", error);
    if (!doc) Log::Error(error);
    return doc;
}

// Every document that gets here has a single root, so the front one is the whole copy. On failure
// the reader has logged the error and removed its objects, and the result is null.
GameObject* Copy(Engine& engine, const SceneDocument& doc, const ReadTarget& target) {
    SceneReader reader(engine);
    auto roots = reader.Read(doc, target);
    return roots.empty() ? nullptr : roots.front();
}

}  // namespace

// A null document must come with an error text, because the code after the error check
// dereferences it.
std::shared_ptr<Template> Template::FromDocument(std::shared_ptr<const SceneDocument> doc,
                                                 std::string error) {
    if (doc && doc->rootCount() != 1)
        error = SceneFileError(doc->source(), "", "objects",
                               "a template holds exactly one root object, this one has " +
                                   std::to_string(doc->rootCount()));
    if (!error.empty()) {
        Log::Error(error);
        return nullptr;
    }
    auto t = std::make_shared<Template>();
    t->doc_ = std::move(doc);
    // The document's own name comes first, then the name of its root object.
    t->SetName(t->doc_->name().empty() ? t->doc_->objects().front().name : t->doc_->name());
    return t;
}

std::shared_ptr<Template> Template::FromFile(const std::string& path) {
    std::string error;
    auto doc = SceneDocument::Load(path, error);
    auto t = FromDocument(doc, error);
    // For a document without a name, the file name replaces the root object's name chosen by
    // FromDocument: templates/Bus.json gives "Bus". The document is passed on as a shared copy
    // above because it is still needed here.
    if (t && doc->name().empty()) t->SetName(std::filesystem::path(path).stem().string());
    return t;
}

std::shared_ptr<Template> Template::FromJson(const nlohmann::json& json,
                                             const std::string& source) {
    std::string error;
    auto doc = SceneDocument::FromJson(json, source, error);
    return FromDocument(doc, error);
}

std::shared_ptr<Template> Template::FromObject(const GameObject& root) {
    auto doc = Snapshot(root);
    // Snapshot has already logged the reason. Going on would hand FromDocument a null document
    // with no error text.
    if (!doc) return nullptr;
    return FromDocument(std::move(doc), {});
}

GameObject* Instantiate(const Template& original, const Vec3& position, const Quat& rotation,
                        Transform* parent) {
    ReadTarget target;
    target.parent = parent;
    // The pose is in world space even when a parent is given; the scale still comes from the
    // template.
    target.placeRoots = true;
    target.position = position;
    target.rotation = rotation;
    return Copy(Engine::Current(), original.document(), target);
}

// With placeRoots left off, the root keeps the local pose stored in the template, relative to the
// parent if there is one.
GameObject* Instantiate(const Template& original, Transform* parent) {
    ReadTarget target;
    target.parent = parent;
    return Copy(Engine::Current(), original.document(), target);
}

GameObject* Instantiate(const GameObject* original, const Vec3& position, const Quat& rotation,
                        Transform* parent) {
    if (!original) {
        Log::Error("Instantiate: the original object is null");
        return nullptr;
    }
    auto doc = Snapshot(*original);
    if (!doc) return nullptr;
    // No scene is set, so the copy goes to the parent's scene or, without a parent, to the active
    // scene, even if the original lives in another one.
    ReadTarget target;
    target.parent = parent;
    target.placeRoots = true;
    target.position = position;
    target.rotation = rotation;
    return Copy(original->engine(), *doc, target);
}

GameObject* Instantiate(const GameObject* original, Transform* parent) {
    if (!original) {
        Log::Error("Instantiate: the original object is null");
        return nullptr;
    }
    // With a parent the copy keeps the original's local pose; without one it takes the original's
    // world pose. Take an original at local x = 1 under a parent at x = 10, nothing rotated or
    // scaled: copied under a parent at x = 5 it stands at 6, copied without a parent at 11.
    if (parent) {
        auto doc = Snapshot(*original);
        if (!doc) return nullptr;
        ReadTarget target;
        target.parent = parent;
        return Copy(original->engine(), *doc, target);
    }
    const Transform& t = original->transform();
    return Instantiate(original, t.position(), t.rotation());
}

}  // namespace eng
