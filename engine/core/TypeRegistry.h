// The type registry: per component type a factory, its fields (for scene and template files) and
// its callable methods (for button bindings, SendMessage, Invoke and the automation console).
// Registration helpers are in Reflect.h; this header stays light.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <typeindex>
#include <variant>
#include <vector>

namespace eng {

class Component;
class GameObject;
class AssetLibrary;

/// The argument of a callable method: none, an int, a float or a string.
using MethodArg = std::variant<std::monostate, int, float, std::string>;
enum class ArgKind { None, Int, Float, String };

/// Resolves references while a file (or a copy) is read; collects the first error.
class ReadContext {
  public:
    std::string file;    // for messages
    std::string object;  // name of the object being read
    std::string field;   // name of the field being read
    AssetLibrary* assets = nullptr;
    std::function<GameObject*(int64_t)> findObject;                 // id in the file -> object
    std::function<Component*(int64_t)> findComponent;               // id in the file -> component
    std::function<GameObject*(int64_t)> findExternal;               // instance id of a live object
    std::function<Component*(int64_t, int)> findExternalComponent;  // object instance id, index
    /// Reference fix-ups run after every object of the file exists; each returns false on error.
    std::vector<std::function<bool()>> fixups;
    std::string error;

    /// Records the first error (naming file, object and field) and returns false.
    bool Fail(const std::string& what);
};

/// Maps objects and components to ids while a file (or a copy) is written.
class WriteContext {
  public:
    std::function<nlohmann::json(const GameObject*)> objectRef;
    std::function<nlohmann::json(const Component*)> componentRef;
};

struct FieldInfo {
    std::string name;
    std::string
        kind;  // "bool", "int", "float", "string", "vec3", "object", "asset", "array<...>" ...
    std::function<void(const Component&, WriteContext&, nlohmann::json& out)> write;
    std::function<bool(Component&, const nlohmann::json&, ReadContext&)> read;
};

struct MethodInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    std::function<void(Component&, const MethodArg&)> call;
};

/// A number a component works out rather than stores (a speed, a gear): read by the console and
/// tests, never written to files.
struct ReadoutInfo {
    std::string name;
    std::function<double(const Component&)> read;
    bool integral = false;  // a count or an index: shown without a fraction
};

struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Component>()> factory;  // null for abstract types
    const TypeInfo* base = nullptr;
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;
    std::vector<ReadoutInfo> readouts;

    /// Own or inherited field / method, or null.
    const FieldInfo* FindField(std::string_view fieldName) const;
    const MethodInfo* FindMethod(std::string_view methodName) const;
    const ReadoutInfo* FindReadout(std::string_view readoutName) const;
    /// Every field, the base's first.
    std::vector<const FieldInfo*> AllFields() const;
};

class TypeRegistry {
  public:
    static TypeRegistry& Get();

    TypeInfo& Add(std::string name, std::type_index type);
    const TypeInfo* Find(std::string_view name) const;
    const TypeInfo* Find(std::type_index type) const;
    const TypeInfo* Of(const Component& c) const;
    std::vector<const TypeInfo*> All() const;

    /// Calls a registered method on one component; false when it has none of that name.
    /// The argument is converted when the kinds differ (int <-> float, number <-> string).
    static bool Call(Component& c, std::string_view method, const MethodArg& arg = {});

  private:
    std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> byName_;
    std::map<std::type_index, TypeInfo*> byType_;
};

/// Registration functions, called once per process by the runtime before anything is loaded.
/// Each module keeps a list of its types' Register functions.
void RegisterCoreTypes();

}  // namespace eng
