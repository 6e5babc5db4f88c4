// Writes live objects to the scene-file format (see SceneReader.h) through the type registry, so
// that content builders, templates, copies and tests all produce files the same way.
#pragma once
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace eng {

class GameObject;
class Scene;

struct WriteOptions {
    /// References to objects outside the written set become {"external": instanceId} (true) or
    /// null (false). Copies of live objects keep them; files on disk usually want null.
    bool keepExternal = true;
};

class SceneWriter {
  public:
    explicit SceneWriter(WriteOptions options = {}) : options_(options) {}

    /// Every root of the scene with its hierarchy; the file's name is the scene's.
    std::optional<nlohmann::json> WriteScene(const Scene& scene);
    /// One object and everything below it; the file's name is the object's.
    std::optional<nlohmann::json> WriteHierarchy(const GameObject& root);
    /// Several hierarchies into one file, in the given order.
    std::optional<nlohmann::json> WriteRoots(const std::vector<const GameObject*>& roots,
                                             const std::string& name);

    /// Writes a document to a file (indented, folders created); false and an error line if not.
    static bool SaveFile(const nlohmann::json& document, const std::string& path);

    /// The last error line (an unregistered component type), empty after a good write.
    const std::string& error() const { return error_; }

  private:
    WriteOptions options_;
    std::string error_;
};

}  // namespace eng
