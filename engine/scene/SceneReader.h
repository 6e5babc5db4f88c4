// Turns scene and template files into live objects, all or nothing.
//
// The file format (version 1), one JSON file per scene or template:
//
//   {"format": 1, "name": "Menu", "objects": [
//     {"id": 1, "name": "Bus", "tag": "Player", "layer": 8, "active": true,
//      "position": [0, 0, 5], "rotation": [0, 0, 0, 1], "scale": [1, 1, 1],
//      "components": [
//        {"type": "Speedometer", "id": 2, "enabled": true,
//         "fields": {"maxSpeed": 120.0, "needle": 3, "target": 4, "clip": "horn"}}]},
//     {"id": 3, "name": "Needle", "parent": 1, "euler": [0, 90, 0]}]}
//
// - Objects come parent before child; "parent" is the id of an object earlier in the list. An
//   object without one is a root of the scene (or, for a template, the one root of the copy).
// - Every id (objects and components together) is a non-zero integer, unique in the file.
// - "position" and "scale" are local, [x, y, z]; "rotation" is a quaternion [x, y, z, w] or
//   "euler" gives degrees [x, y, z] (applied z, then x, then y). Only "id" is required; the rest
//   default to "GameObject", "Untagged", layer 0, active, the origin, no rotation, scale 1.
// - "fields" holds the registered fields of the component type, each in its kind's shape:
//   bool, integer, number, string, enum (its name or its integer), [x, y] / [x, y, z],
//   colour [r, g, b, a] (or [r, g, b] with alpha 1), quaternion [x, y, z, w], arrays as JSON
//   arrays, records as JSON objects. A reference to an object or a transform is the object's id,
//   to a component the component's id; {"external": instanceId} (with "component": index for a
//   component) names a live object outside the file (copies of live objects), and null or 0 is
//   no reference. Assets, templates included, are written by name.
//
// Any error (syntax, unknown type or field, wrong value type, dangling reference, duplicate id,
// missing parent) is logged as one line naming the file, the object and the field, and nothing of
// the file is left behind: what was created is destroyed before any of it woke.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Math.h"

namespace eng {

class Engine;
class GameObject;
class Scene;
class SceneDocument;
class Transform;

/// Where the objects of a document go.
struct ReadTarget {
    Scene* scene = nullptr;       // the roots' scene (the parent's, or the active scene, if null)
    Transform* parent = nullptr;  // the roots become its children, keeping their local pose
    bool placeRoots = false;      // then the roots take this world pose instead of their own
    Vec3 position{0.0f};
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

class SceneReader {
  public:
    explicit SceneReader(Engine& engine) : engine_(engine) {}

    /// Creates every object of the document in one engine batch, so that nothing wakes before all
    /// fields and references are set. Returns the roots in file order; on error logs one line,
    /// leaves nothing behind and returns an empty list (see error()).
    std::vector<GameObject*> Read(const SceneDocument& doc, const ReadTarget& target);
    /// Parses and reads a file; the same all-or-nothing rule, syntax errors included.
    std::vector<GameObject*> ReadFile(const std::string& path, const ReadTarget& target);

    /// The last error line, empty after a successful read.
    const std::string& error() const { return error_; }

  private:
    std::vector<GameObject*> Create(const SceneDocument& doc, const ReadTarget& target);

    Engine& engine_;
    std::string error_;
};

}  // namespace eng
