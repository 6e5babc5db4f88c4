// Helpers of the content builders: objects placed under a parent, and mesh parts made of the unit
// meshes and paints of the content library, scaled and turned into shape.
#pragma once
#include <memory>
#include <string>

#include "engine/core/Asset.h"
#include "engine/math/Math.h"

namespace eng {
class Engine;
class GameObject;
class Material;
class Scene;
}  // namespace eng

namespace trayek::content {

class ModelKit {
  public:
    /// New objects go into `scene`.
    ModelKit(eng::Engine& engine, eng::Scene* scene);

    /// An empty object under `parent` (a root when null) at a local position and rotation.
    eng::GameObject* Empty(const std::string& name, eng::GameObject* parent,
                           eng::Vec3 position = eng::Vec3(0.0f), eng::Vec3 euler = eng::Vec3(0.0f));
    /// A visible part: `mesh` painted with `material`, scaled to `size`.
    eng::GameObject* Solid(const std::string& name, eng::GameObject* parent, const char* mesh,
                           const char* material, eng::Vec3 position, eng::Vec3 size,
                           eng::Vec3 euler = eng::Vec3(0.0f));
    /// An asset of the library by name; null and one error line when it is missing.
    template <class T>
    std::shared_ptr<T> Get(const char* name) const {
        auto found = library_.Find<T>(name);
        if (!found) ReportMissing(name);
        return found;
    }

    eng::Engine& engine() const { return engine_; }
    eng::Scene* scene() const { return scene_; }

  private:
    void ReportMissing(const char* name) const;

    eng::Engine& engine_;
    eng::Scene* scene_;
    eng::AssetLibrary& library_;
};

}  // namespace trayek::content
