// Object templates: a stored hierarchy (parsed once) from which copies are made at a position and
// rotation, and copies of live hierarchies with their internal references remapped.
#pragma once
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/core/Asset.h"
#include "engine/math/Math.h"

namespace eng {

class GameObject;
class SceneDocument;
class Transform;

class Template : public Asset {
  public:
    /// A template file (the scene-file format with exactly one root); null and an error line if
    /// the file is bad. The asset's name is the file's "name", else the file name without ".json".
    static std::shared_ptr<Template> FromFile(const std::string& path);
    /// The same from JSON in memory; `source` names it in messages.
    static std::shared_ptr<Template> FromJson(const nlohmann::json& json,
                                              const std::string& source);
    /// A snapshot of a live hierarchy; references leaving it are kept as live instance ids.
    static std::shared_ptr<Template> FromObject(const GameObject& root);

    const SceneDocument& document() const { return *doc_; }
    /// The parsed hierarchy, shared with every copy made from it.
    std::shared_ptr<const SceneDocument> documentPtr() const { return doc_; }

  private:
    static std::shared_ptr<Template> FromDocument(std::shared_ptr<const SceneDocument> doc,
                                                  std::string error);
    std::shared_ptr<const SceneDocument> doc_;
};

/// A copy of the template whose root takes this world position and rotation, under `parent` if
/// given (in its scene, else in the active scene). Its Awake and OnEnable run before this
/// returns; Start waits for the next frame. Null (and an error line) if the copy failed.
GameObject* Instantiate(const Template& original, const Vec3& position, const Quat& rotation,
                        Transform* parent = nullptr);
/// A copy whose root keeps the template's own pose, local to `parent` when given.
GameObject* Instantiate(const Template& original, Transform* parent = nullptr);
/// A copy of a live hierarchy: references inside it point into the copy, others stay as they are.
GameObject* Instantiate(const GameObject* original, const Vec3& position, const Quat& rotation,
                        Transform* parent = nullptr);
/// A copy at the original's world pose (no parent), or at its local pose under `parent`.
GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr);

}  // namespace eng
