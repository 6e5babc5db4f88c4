// A scene or template file parsed and checked once: every object's header, transform and
// component list, with the component field values kept as JSON for the reader to apply.
#pragma once
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"

namespace eng {

struct TypeInfo;

/// The format version this build reads and writes.
inline constexpr int kSceneFormatVersion = 1;
/// The largest scene or template file read: well above any the content builders write, well
/// below what would exhaust a phone's memory once parsed.
inline constexpr size_t kMaxSceneFileBytes = size_t{64} << 20;

struct ComponentDesc {
    const TypeInfo* type = nullptr;
    int64_t id = 0;  // 0 when the file gives none (nothing can refer to it)
    bool enabled = true;
    const nlohmann::json* fields = nullptr;  // an object; points into the document's JSON
};

struct ObjectDesc {
    int64_t id = 0;
    std::string name = "GameObject";
    std::string tag = "Untagged";
    int layer = 0;
    bool active = true;
    int parent = -1;  // index into SceneDocument::objects(), always lower than this one's
    Vec3 position{0.0f};
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 scale{1.0f};
    std::vector<ComponentDesc> components;
};

/// Immutable once built; shared between the loader, templates and their copies.
class SceneDocument {
  public:
    /// Parses text; on failure returns null and sets `error` to one line naming the file, the
    /// object and the field nearest to the fault.
    static std::shared_ptr<const SceneDocument> Parse(std::string_view text,
                                                      const std::string& source,
                                                      std::string& error);
    /// Checks a JSON document already in memory (the writer's output, a test's literal).
    static std::shared_ptr<const SceneDocument> FromJson(nlohmann::json json,
                                                         const std::string& source,
                                                         std::string& error);
    /// Reads and parses a file.
    static std::shared_ptr<const SceneDocument> Load(const std::string& path, std::string& error);
    /// Parses text into JSON only (no registry access, safe on a worker thread).
    static bool ParseJson(std::string_view text, const std::string& source, nlohmann::json& out,
                          std::string& error);

    SceneDocument(const SceneDocument&) = delete;
    SceneDocument& operator=(const SceneDocument&) = delete;

    /// The "name" of the file (may be empty).
    const std::string& name() const { return name_; }
    /// Where it came from, used in every message.
    const std::string& source() const { return source_; }
    const std::vector<ObjectDesc>& objects() const { return objects_; }
    int rootCount() const { return rootCount_; }
    const nlohmann::json& json() const { return json_; }

  private:
    SceneDocument() = default;
    bool Build(std::string& error);

    nlohmann::json json_;
    std::string name_;
    std::string source_;
    std::vector<ObjectDesc> objects_;
    int rootCount_ = 0;
};

/// One error line in the shape every scene-file message uses: `file: object "o", field "f": what`.
std::string SceneFileError(const std::string& file, const std::string& object,
                           const std::string& field, const std::string& what);

}  // namespace eng
