// Parsing and structural checks of scene files; field values are checked later by the reader,
// which needs the live component to write them into.
#include "engine/scene/SceneDocument.h"

#include <unordered_set>

#include "engine/core/OutsideFile.h"
#include "engine/core/TypeRegistry.h"

namespace eng {

using Json = nlohmann::json;

// Builds `file: object "o", field "f": what` from its parts. An empty file becomes `<memory>`, an
// empty object becomes `top level`, and an empty field is left out. So ("a.json", "Door", "layer",
// "bad") gives `a.json: object "Door", field "layer": bad`.
std::string SceneFileError(const std::string& file, const std::string& object,
                           const std::string& field, const std::string& what) {
    std::string line = file.empty() ? std::string("<memory>") : file;
    line += ": ";
    line += object.empty() ? std::string("top level") : "object \"" + object + "\"";
    if (!field.empty()) line += ", field \"" + field + "\"";
    line += ": " + what;
    // Names, keys and parser texts can carry line breaks; turning them into spaces keeps the
    // promise of one line for each error.
    for (char& c : line)
        if (c == '\n' || c == '\r') c = ' ';
    return line;
}

namespace {

// Follows the parser's events so that a syntax error can name the object and the key it is in.
struct SyntaxTracker {
    // Thrown to leave the parser at the depth limit. It is not a Json::exception, so ParseJson can
    // tell it from a syntax error.
    struct TooDeep {};
    std::vector<std::string> keys;  // keys[d] = last key seen at depth d
    std::string object;             // name (or #index) of the object being parsed
    int objectIndex = -1;
    bool inObjects = false;
    int maxDepth = OutsideFile::kMaxJsonDepth;

    // The parser calls this for each event. A top-level key has depth 1, an entry of "objects"
    // starts at depth 2, its own keys have depth 3, a component's keys depth 5 and the keys inside
    // "fields" depth 6.
    bool operator()(int depth, Json::parse_event_t event, Json& parsed) {
        // The parser reports a container's start at the depth of its parent.
        if ((event == Json::parse_event_t::array_start ||
             event == Json::parse_event_t::object_start) &&
            depth >= maxDepth)
            throw TooDeep{};
        switch (event) {
            case Json::parse_event_t::key:
                // Resizing also forgets deeper keys of a container already left: after a field at
                // depth 6, the key "enabled" at depth 5 shrinks the list to 6 entries, so Field no
                // longer names that old field.
                keys.resize(static_cast<size_t>(depth) + 1);
                keys[static_cast<size_t>(depth)] = parsed.get<std::string>();
                break;
            case Json::parse_event_t::array_start:
                // An array starting at depth 1 is the value of a top-level key, so only the one
                // under "objects" turns object tracking on.
                if (depth == 1) inObjects = KeyAt(1) == "objects";
                break;
            case Json::parse_event_t::object_start:
                if (depth == 2 && inObjects) {
                    // The index starts at -1, so the first object is "#0", the same form Build
                    // uses for an object whose name it has not read.
                    ++objectIndex;
                    object = "#" + std::to_string(objectIndex);
                    // Drops the previous object's keys from depth 3 on, so that a fault before
                    // this object's first key is not put on a field of the one before.
                    keys.resize(3);
                }
                break;
            case Json::parse_event_t::value:
                // Once the name is read it replaces the index; a fault earlier in the same object
                // is still reported as "#n".
                if (depth == 3 && inObjects && KeyAt(3) == "name" && parsed.is_string())
                    object = parsed.get<std::string>();
                break;
            default:
                break;
        }
        return true;
    }
    // Gives an empty string for a depth not reached yet, which lets Field compare keys without
    // checking bounds.
    std::string KeyAt(size_t d) const { return d < keys.size() ? keys[d] : std::string(); }
    // A component's field name when inside "fields", else the object's own key.
    std::string Field() const {
        if (object.empty()) return KeyAt(1);
        // With "components" at depth 3, "fields" at 5 and "speed" at 6 the result is "speed"; with
        // "enabled" at 5 it is "components.enabled".
        if (KeyAt(3) == "components" && KeyAt(5) == "fields" && !KeyAt(6).empty()) return KeyAt(6);
        if (KeyAt(3) == "components" && !KeyAt(5).empty()) return "components." + KeyAt(5);
        return KeyAt(3);
    }
};

std::string StripExceptionTag(std::string what) {
    // "[Json.exception.parse_error.101] parse error at line 1, column 5: ..." -> "parse error ..."
    if (!what.empty() && what.front() == '[') {
        size_t close = what.find("] ");
        if (close != std::string::npos) what.erase(0, close + 2);
    }
    return what;
}

// Collects the outcome of one Build call. It holds references to the document's source and the
// caller's error string, so it must not outlive either.
class Checker {
  public:
    Checker(const std::string& source, std::string& error) : source_(source), error_(error) {}

    // Returns false in every case, so that Build can report and leave in one statement. Text
    // already in the error string is kept, so callers pass it in empty if they want this message.
    bool Fail(const std::string& object, const std::string& field, const std::string& what) {
        if (error_.empty()) error_ = SceneFileError(source_, object, field, what);
        return false;
    }

    // Writes while it checks: [1, 2, "a"] stores 1 and 2 and then returns false. Build gives up on
    // the whole document then, so a half-written vector is never used. `out` needs room for n
    // floats in a row; callers pass the address of x and rely on the other parts following it.
    bool Vec(const Json& j, int n, float* out) const {
        if (!j.is_array() || static_cast<int>(j.size()) != n) return false;
        for (int i = 0; i < n; ++i) {
            if (!j[static_cast<size_t>(i)].is_number()) return false;
            out[i] = j[static_cast<size_t>(i)].get<float>();
        }
        return true;
    }

  private:
    const std::string& source_;
    std::string& error_;
};

// A value quoted in a message: short, and one line.
std::string ShortDump(const Json& j) {
    // Containers can be of any length, so only their kind is named.
    if (j.is_array() || j.is_object()) return j.is_array() ? "(an array)" : "(an object)";
    std::string text = j.dump();
    // The cut text is 37 bytes plus three dots, 40 in all, the longest that is also shown whole.
    if (text.size() > 40) text = text.substr(0, 37) + "...";
    return text;
}

std::string NumbersMessage(int n) {
    return "expected an array of " + std::to_string(n) + " numbers";
}

}  // namespace

// Parses once without exceptions for the usual good file, and only after a failure a second time
// with the tracker, whose sole use is a better message. On failure `out` is a null JSON value.
bool SceneDocument::ParseJson(std::string_view text, const std::string& source, Json& out,
                              std::string& error) {
    // Cleared first, so that a refused text does not leave the caller with the contents of an
    // earlier parse.
    out = Json();
    if (text.size() > kMaxSceneFileBytes) {
        error = SceneFileError(source, "", "",
                               "the text is " + std::to_string(text.size()) +
                                   " bytes, more than the limit of " +
                                   std::to_string(kMaxSceneFileBytes));
        return false;
    }
    // Deep nesting is refused before a tree is built: copying or printing one recurses.
    std::string nesting = OutsideFile::JsonNestingError(text);
    // An empty string means the nesting is within the limit; otherwise the plain parse is skipped
    // and only the tracked one below runs.
    if (nesting.empty()) {
        // With exceptions turned off, a syntax error comes back as a discarded value instead of a
        // throw.
        out = Json::parse(text.begin(), text.end(), nullptr, false);
        if (!out.is_discarded()) return true;
        out = Json();
    }
    // Parse again, following the events, to say where the fault is. The tracker stops at the
    // depth limit, so the partial tree stays shallow too.
    SyntaxTracker tracker;
    try {
        // The parser keeps its callback by value; std::ref makes it work on this tracker, whose
        // object and keys are read after the throw. A copy would leave them empty.
        Json again = Json::parse(text.begin(), text.end(), std::ref(tracker), true);
        (void)again.is_null();
        // Reached when the second pass ends without throwing, so that a failure still carries a
        // message.
        error = SceneFileError(source, tracker.object, tracker.Field(),
                               nesting.empty() ? std::string("syntax error") : nesting);
    } catch (const SyntaxTracker::TooDeep&) {
        error = SceneFileError(source, tracker.object, tracker.Field(), nesting);
    } catch (const Json::exception& e) {
        error =
            SceneFileError(source, tracker.object, tracker.Field(), StripExceptionTag(e.what()));
    }
    return false;
}

std::shared_ptr<const SceneDocument> SceneDocument::Parse(std::string_view text,
                                                          const std::string& source,
                                                          std::string& error) {
    Json j;
    if (!ParseJson(text, source, j, error)) return nullptr;
    return FromJson(std::move(j), source, error);
}

std::shared_ptr<const SceneDocument> SceneDocument::FromJson(Json j, const std::string& source,
                                                             std::string& error) {
    // The constructor is private, which rules out std::make_shared.
    std::shared_ptr<SceneDocument> doc(new SceneDocument());
    // The JSON has to be in its final place before Build runs, because Build stores pointers into
    // json_ in the component descriptions.
    doc->json_ = std::move(j);
    doc->source_ = source;
    if (!doc->Build(error)) return nullptr;
    return doc;
}

std::shared_ptr<const SceneDocument> SceneDocument::Load(const std::string& path,
                                                         std::string& error) {
    std::string text, why;
    if (!OutsideFile::Read(path, kMaxSceneFileBytes, text, why)) {
        error = SceneFileError(path, "", "", why);
        return nullptr;
    }
    return Parse(text, path, error);
}

// Checks the top level, then each object with its components, and stops at the first fault.
// FromJson then drops the half-filled document, so no caller sees one.
bool SceneDocument::Build(std::string& error) {
    Checker check(source_, error);
    if (!json_.is_object()) return check.Fail("", "", "expected a JSON object at the top");
    // Unknown keys are errors here and in the objects and components below, so a misspelt key is
    // reported instead of silently ignored.
    for (auto it = json_.begin(); it != json_.end(); ++it)
        if (it.key() != "format" && it.key() != "name" && it.key() != "objects")
            return check.Fail("", it.key(), "unknown field");
    auto format = json_.find("format");
    if (format == json_.end()) return check.Fail("", "format", "missing (expected 1)");
    // The type is tested before the value is taken, since get would throw on a string. A version
    // written as 1.0 is a float and is refused too.
    if (!format->is_number_integer() || format->get<int64_t>() != kSceneFormatVersion)
        return check.Fail("", "format",
                          "unsupported version " + ShortDump(*format) + " (expected 1)");
    if (auto n = json_.find("name"); n != json_.end()) {
        if (!n->is_string()) return check.Fail("", "name", "expected a string");
        name_ = n->get<std::string>();
    }
    auto objects = json_.find("objects");
    if (objects == json_.end()) return check.Fail("", "objects", "missing");
    if (!objects->is_array()) return check.Fail("", "objects", "expected an array");

    std::unordered_map<int64_t, int> objectIndex;  // object id -> index
    // Objects and components share one id space: a component with id 5 clashes with an object with
    // id 5.
    std::unordered_set<int64_t> ids;               // every id, objects and components
    objects_.reserve(objects->size());
    for (size_t i = 0; i < objects->size(); ++i) {
        const Json& jo = (*objects)[i];
        ObjectDesc d;
        std::string who = "#" + std::to_string(i);
        if (!jo.is_object()) return check.Fail(who, "", "expected a JSON object");
        // The name is looked up ahead of the other keys so that their messages can use it wherever
        // it stands in the object.
        if (auto n = jo.find("name"); n != jo.end()) {
            if (!n->is_string()) return check.Fail(who, "name", "expected a string");
            d.name = n->get<std::string>();
            who = d.name;
        }
        for (auto it = jo.begin(); it != jo.end(); ++it) {
            const std::string& key = it.key();
            const Json& v = it.value();
            if (key == "name") continue;
            if (key == "id") {
                // Zero is refused because an id of 0 in the descriptions means that none was
                // given. Negative ids are accepted.
                if (!v.is_number_integer() || v.get<int64_t>() == 0)
                    return check.Fail(who, key, "expected a non-zero integer");
                d.id = v.get<int64_t>();
            } else if (key == "tag") {
                if (!v.is_string()) return check.Fail(who, key, "expected a string");
                d.tag = v.get<std::string>();
            } else if (key == "layer") {
                // The range is tested on 64 bits before narrowing: 4294967296 cut to 32 bits would
                // be 0 and pass as a valid layer.
                if (!v.is_number_integer() || v.get<int64_t>() < 0 || v.get<int64_t>() > 31)
                    return check.Fail(who, key, "expected an integer from 0 to 31");
                d.layer = v.get<int>();
            } else if (key == "active") {
                if (!v.is_boolean()) return check.Fail(who, key, "expected true or false");
                d.active = v.get<bool>();
            } else if (key == "parent") {
                if (!v.is_number_integer()) return check.Fail(who, key, "expected an object id");
                // An object enters this map only after its own keys are read, so it can name
                // neither itself nor a later object as parent. That rules out cycles and keeps
                // each parent index below the child's.
                auto p = objectIndex.find(v.get<int64_t>());
                if (p == objectIndex.end())
                    return check.Fail(
                        who, key,
                        "missing parent " + ShortDump(v) + " (parents come before children)");
                d.parent = p->second;
            } else if (key == "position") {
                if (!check.Vec(v, 3, &d.position.x)) return check.Fail(who, key, NumbersMessage(3));
            } else if (key == "scale") {
                if (!check.Vec(v, 3, &d.scale.x)) return check.Fail(who, key, NumbersMessage(3));
            } else if (key == "rotation") {
                // Both keys set the same rotation. Testing in this branch is enough, as the loop
                // reaches "rotation" whenever both are present.
                if (jo.contains("euler"))
                    return check.Fail(who, key, "give either rotation or euler, not both");
                float q[4];
                if (!check.Vec(v, 4, q))
                    return check.Fail(who, key, NumbersMessage(4) + " (x, y, z, w)");
                // The file's order is x, y, z, w, while the constructor takes w first: [0, 0, 0,
                // 1] becomes Quat(1, 0, 0, 0), no rotation.
                Quat r(q[3], q[0], q[1], q[2]);
                float len = glm::length(r);
                // Written as a negated test so that a NaN length is refused as well. Other lengths
                // are divided out: [0, 0, 0, 2] has length 2 and becomes w = 1.
                if (!(len > 1e-6f)) return check.Fail(who, key, "a rotation of zero length");
                // A unit quaternion is kept to the bit, so that written files read back the same.
                d.rotation = std::abs(len - 1.0f) < 1e-6f ? r : r / len;
            } else if (key == "euler") {
                Vec3 e;
                if (!check.Vec(v, 3, &e.x)) return check.Fail(who, key, NumbersMessage(3));
                d.rotation = math::Euler(e);
            } else if (key == "components") {
                // Only the kind is checked here; the components are walked after this loop, once
                // the object's own id is known and claimed.
                if (!v.is_array()) return check.Fail(who, key, "expected an array");
            } else {
                return check.Fail(who, key, "unknown field");
            }
        }
        // A zero in the file was refused above, so 0 here can only mean that the key is absent.
        if (d.id == 0) return check.Fail(who, "id", "missing");
        if (!ids.insert(d.id).second)
            return check.Fail(who, "id", "duplicate id " + std::to_string(d.id));
        objectIndex[d.id] = static_cast<int>(i);

        if (auto comps = jo.find("components"); comps != jo.end()) {
            for (size_t c = 0; c < comps->size(); ++c) {
                const Json& jc = (*comps)[c];
                std::string at = "components[" + std::to_string(c) + "]";
                if (!jc.is_object()) return check.Fail(who, at, "expected a JSON object");
                ComponentDesc cd;
                auto type = jc.find("type");
                // The type is settled before the other keys, whatever their order, because their
                // messages use its name and the field check needs its type info.
                if (type == jc.end() || !type->is_string())
                    return check.Fail(who, at + ".type", "expected a type name");
                const std::string typeName = type->get<std::string>();
                cd.type = TypeRegistry::Get().Find(typeName);
                if (!cd.type)
                    return check.Fail(who, at + ".type", "unknown type \"" + typeName + "\"");
                // A type can be registered without a factory; it is found by name but no component
                // can be made from it.
                if (!cd.type->factory)
                    return check.Fail(who, at + ".type",
                                      "type \"" + typeName + "\" cannot be created (abstract)");
                for (auto it = jc.begin(); it != jc.end(); ++it) {
                    const std::string& key = it.key();
                    const Json& v = it.value();
                    if (key == "type") continue;
                    if (key == "id") {
                        if (!v.is_number_integer() || v.get<int64_t>() == 0)
                            return check.Fail(who, typeName + ".id", "expected a non-zero integer");
                        cd.id = v.get<int64_t>();
                        // Only ids that are given are claimed, so any number of components may go
                        // without one.
                        if (!ids.insert(cd.id).second)
                            return check.Fail(who, typeName + ".id",
                                              "duplicate id " + std::to_string(cd.id));
                    } else if (key == "enabled") {
                        if (!v.is_boolean())
                            return check.Fail(who, typeName + ".enabled", "expected true or false");
                        cd.enabled = v.get<bool>();
                    } else if (key == "fields") {
                        if (!v.is_object())
                            return check.Fail(who, typeName + ".fields", "expected a JSON object");
                        for (auto f = v.begin(); f != v.end(); ++f)
                            if (!cd.type->FindField(f.key()))
                                return check.Fail(who, typeName + "." + f.key(),
                                                  "unknown field of \"" + typeName + "\"");
                        // Points at the element inside json_, so it is valid only while this
                        // document lives and its JSON stays unchanged.
                        cd.fields = &v;
                    } else {
                        return check.Fail(who, at + "." + key, "unknown field");
                    }
                }
                d.components.push_back(cd);
            }
        }
        if (d.parent < 0) ++rootCount_;
        // Every object is either added here or ends the build, so its place in objects_ equals its
        // place in the file. The parent indices depend on that.
        objects_.push_back(std::move(d));
    }
    return true;
}

}  // namespace eng
