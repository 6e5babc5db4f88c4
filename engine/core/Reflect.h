// Registration of component types: one small typed table per type, written next to the class:
//
//   void Speedometer::Register() {
//       eng::Reflect<Speedometer>("SpeedoMeter")
//           .Field("maxSpeed", &Speedometer::maxSpeed)
//           .Field("needle", &Speedometer::needle)      // Transform*, GameObject*, T*, assets
//           .Method("Reset", &Speedometer::Reset);
//   }
//
// Supported field types: bool, integers, float, double, std::string, enums (as int, or by name
// with EnumNames), Vec2, Vec3, Vec4/Color, Quat, GameObject*, Transform*, pointers to components,
// std::shared_ptr<asset>, Ref<T>, std::vector of any of these, and structs registered with
// ReflectStruct<S>.
#pragma once
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <nlohmann/json.hpp>
#include <type_traits>

#include "engine/core/Asset.h"
#include "engine/core/EnumNames.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Math.h"

namespace eng {

template <class S>
struct StructFields {
    std::vector<FieldInfo> fields;  // `write`/`read` receive the struct through a Component&-cast
};

namespace detail {

// These traits let the compile-time branches below recognise vectors, shared pointers and Ref
// whatever their element type.
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsShared : std::false_type {};
template <class T>
struct IsShared<std::shared_ptr<T>> : std::true_type {};
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {};

// One member of a plain struct with the struct's type erased. The void pointers must address the
// same struct type whose table holds this entry, since the functions cast them back unchecked.
struct StructField {
    std::string name;
    std::function<void(const void*, WriteContext&, nlohmann::json&)> write;
    std::function<bool(void*, const nlohmann::json&, ReadContext&)> read;
};
// One table per struct type for the whole process, filled by ReflectStruct. A struct that was
// never registered has an empty table: it writes as {} and any key read into it is an unknown
// field.
template <class S>
std::vector<StructField>& StructTable() {
    static std::vector<StructField> table;
    return table;
}

inline bool IsNumber(const nlohmann::json& j) {
    return j.is_number();
}

// The order of the tests matters: bool is also an integral type, and GameObject* and Transform*
// are also pointers, so the special cases come before the general ones. Vectors recurse, so
// std::vector<Vec3> gives "array<vec3>".
template <class T>
std::string KindOf() {
    if constexpr (std::is_same_v<T, bool>)
        return "bool";
    else if constexpr (std::is_enum_v<T>)
        return "enum";
    else if constexpr (std::is_integral_v<T>)
        return "int";
    else if constexpr (std::is_floating_point_v<T>)
        return "float";
    else if constexpr (std::is_same_v<T, std::string>)
        return "string";
    else if constexpr (std::is_same_v<T, Vec2>)
        return "vec2";
    else if constexpr (std::is_same_v<T, Vec3>)
        return "vec3";
    else if constexpr (std::is_same_v<T, Vec4>)
        return "color";
    else if constexpr (std::is_same_v<T, Quat>)
        return "quat";
    else if constexpr (std::is_same_v<T, GameObject*>)
        return "object";
    else if constexpr (std::is_same_v<T, Transform*>)
        return "transform";
    else if constexpr (std::is_pointer_v<T>)
        return "component";
    else if constexpr (IsRef<T>::value)
        return "object";
    else if constexpr (IsShared<T>::value)
        return "asset";
    else if constexpr (IsVector<T>::value)
        return "array<" + KindOf<typename T::value_type>() + ">";
    else
        return "struct";
}

// Works on anything indexable, both the vector types and the plain float[4] used for rotations.
// The length must match exactly. Elements are stored as they are checked, so a bad third element
// leaves the first two already replaced.
template <class T>
bool ReadNumbers(T& out, const nlohmann::json& j, int n, ReadContext& ctx) {
    if (!j.is_array() || static_cast<int>(j.size()) != n)
        return ctx.Fail("expected an array of " + std::to_string(n) + " numbers");
    for (int i = 0; i < n; ++i) {
        if (!j[i].is_number())
            return ctx.Fail("expected an array of " + std::to_string(n) + " numbers");
        out[i] = j[i].template get<float>();
    }
    return true;
}

template <class T>
void WriteValue(const T& v, WriteContext& ctx, nlohmann::json& out);
template <class T>
bool ReadValue(T& slot, const nlohmann::json& j, ReadContext& ctx);

// Picks the JSON form from the static type and calls itself for vector elements and, through
// StructTable, for struct members. Each form here has its counterpart in ReadValue; change the two
// together or written files stop loading.
template <class T>
void WriteValue(const T& v, WriteContext& ctx, nlohmann::json& out) {
    if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, std::string>)
        out = v;
    else if constexpr (std::is_enum_v<T>) {
        // The value is used as an index into the names, so they must follow the enumerators from 0
        // without gaps. With three names, 1 writes the second name and 5 writes the number 5,
        // which ReadValue also accepts.
        const auto& names = EnumNames<T>();
        int i = static_cast<int>(v);
        if (i >= 0 && i < static_cast<int>(names.size()))
            out = names[i];
        else
            out = i;
    } else if constexpr (std::is_integral_v<T>)
        out = static_cast<int64_t>(v);
    else if constexpr (std::is_floating_point_v<T>) {
        // The shortest decimal that reads back to the same float (0.1, not 0.100000001).
        constexpr int kMaxDigits = std::numeric_limits<T>::max_digits10;
        char buf[40];
        std::snprintf(buf, sizeof buf, "%.*g", kMaxDigits, static_cast<double>(v));
        // Tries ever more digits until the text converts back to the same value. 0.1f matches with
        // one digit; a float that needs all nine keeps the text already in buf, since max_digits10
        // digits are enough to restore any finite value.
        for (int digits = 1; digits < kMaxDigits; ++digits) {
            char shorter[40];
            std::snprintf(shorter, sizeof shorter, "%.*g", digits, static_cast<double>(v));
            if (static_cast<T>(std::strtod(shorter, nullptr)) == v) {
                std::snprintf(buf, sizeof buf, "%s", shorter);
                break;
            }
        }
        // Stored as the double nearest to the short text, so the JSON printer shows 0.1 and not
        // the widened float's longer digits.
        out = std::strtod(buf, nullptr);
    } else if constexpr (std::is_same_v<T, Vec2>)
        out = {v.x, v.y};
    else if constexpr (std::is_same_v<T, Vec3>)
        out = {v.x, v.y, v.z};
    else if constexpr (std::is_same_v<T, Vec4>)
        out = {v.x, v.y, v.z, v.w};
    else if constexpr (std::is_same_v<T, Quat>)
        out = {v.x, v.y, v.z, v.w};
    else if constexpr (std::is_same_v<T, GameObject*>)
        out = ctx.objectRef(v);
    else if constexpr (std::is_same_v<T, Transform*>)
        out = ctx.objectRef(v ? &v->gameObject() : nullptr);
    else if constexpr (IsRef<T>::value)
        out = ctx.objectRef(v.get() ? &v.get()->gameObject() : nullptr);
    else if constexpr (std::is_pointer_v<T>) {
        // A pointer to a component, or to an interface a component implements (so that one
        // subsystem can hold another's component by what it offers, without including it).
        using C = std::remove_pointer_t<T>;
        static_assert(std::is_base_of_v<Component, C> || std::is_polymorphic_v<C>,
                      "unsupported pointer field");
        // A component type converts to Component by itself. An interface has no such static
        // relation, so dynamic_cast crosses over to the Component side of the same object, and
        // gives null if the pointer is null or the object is not a component.
        if constexpr (std::is_base_of_v<Component, C>)
            out = ctx.componentRef(v);
        else
            out = ctx.componentRef(dynamic_cast<const Component*>(v));
    } else if constexpr (IsShared<T>::value) {
        // Only the asset's name is written; ReadValue looks it up again. An empty pointer becomes
        // null and reads back as empty.
        if (v)
            out = v->name();
        else
            out = nullptr;
    } else if constexpr (IsVector<T>::value) {
        // Made an array up front so that an empty vector writes [] and not null, which ReadValue
        // would reject.
        out = nlohmann::json::array();
        for (const auto& e : v) {
            nlohmann::json je;
            WriteValue(static_cast<const typename T::value_type&>(e), ctx, je);
            out.push_back(std::move(je));
        }
    } else {
        // Made an object up front for the same reason: a struct without fields must write {} and
        // not null.
        out = nlohmann::json::object();
        for (const auto& f : StructTable<T>()) f.write(&v, ctx, out[f.name]);
    }
}

// Stops at the first fault and reports it through ctx.Fail; parts read before it stay changed, so
// a failed read does not restore the old value. References are only checked for form here and
// resolved later by the queued fix-ups.
template <class T>
bool ReadValue(T& slot, const nlohmann::json& j, ReadContext& ctx) {
    if constexpr (std::is_same_v<T, bool>) {
        if (!j.is_boolean()) return ctx.Fail("expected true or false");
        slot = j.get<bool>();
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!j.is_string()) return ctx.Fail("expected a string");
        slot = j.get<std::string>();
    } else if constexpr (std::is_enum_v<T>) {
        // A string must match a name exactly, including letter case, and its position becomes the
        // value. Integers are taken as they are, which covers the values WriteValue had no name
        // for.
        if (j.is_string()) {
            const auto& names = EnumNames<T>();
            for (size_t i = 0; i < names.size(); ++i)
                if (names[i] == j.get<std::string>()) {
                    slot = static_cast<T>(i);
                    return true;
                }
            return ctx.Fail("unknown value \"" + j.get<std::string>() + "\"");
        }
        if (!j.is_number_integer()) return ctx.Fail("expected an enum value");
        slot = static_cast<T>(j.get<int>());
    } else if constexpr (std::is_integral_v<T>) {
        // Tests how the number is written, not its value: 3 is accepted and 3.0 is refused.
        // Floating-point fields below take either.
        if (!j.is_number_integer()) return ctx.Fail("expected an integer");
        slot = static_cast<T>(j.get<int64_t>());
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!j.is_number()) return ctx.Fail("expected a number");
        slot = static_cast<T>(j.get<double>());
    } else if constexpr (std::is_same_v<T, Vec2>)
        return ReadNumbers(slot, j, 2, ctx);
    else if constexpr (std::is_same_v<T, Vec3>)
        return ReadNumbers(slot, j, 3, ctx);
    else if constexpr (std::is_same_v<T, Vec4>) {
        // Three numbers are a colour without alpha, so [1, 0, 0] reads as opaque red with w = 1.
        if (j.is_array() && j.size() == 3) {
            slot.w = 1.0f;
            return ReadNumbers(slot, j, 3, ctx);
        }
        return ReadNumbers(slot, j, 4, ctx);
    } else if constexpr (std::is_same_v<T, Quat>) {
        float q[4];
        if (!ReadNumbers(q, j, 4, ctx)) return false;
        // JSON holds x, y, z, w, but the constructor takes w first; [0, 0, 0, 1] is the identity
        // rotation.
        Quat r(q[3], q[0], q[1], q[2]);
        float len = glm::length(r);
        // Written as a negated comparison so that a NaN length fails too, before the division
        // below.
        if (!(len > 1e-6f)) return ctx.Fail("a rotation of zero length");
        // [0, 0, 0, 2] has length 2 and is stored as [0, 0, 0, 1].
        slot = std::abs(len - 1.0f) < 1e-6f
                   ? r
                   : r / len;  // unit ones kept to the bit: files read back the same
    } else if constexpr (std::is_same_v<T, GameObject*> || std::is_same_v<T, Transform*> ||
                         IsRef<T>::value || std::is_pointer_v<T>) {
        // The reference stays null until its fix-up runs, so no old target survives a failed load.
        // Null and 0 both mean no reference and queue nothing.
        slot = T{};
        if (j.is_null() || (j.is_number_integer() && j.get<int64_t>() == 0)) return true;
        // A plain integer names something by id; an object such as {"external": 12, "component":
        // 2} uses the external lookups instead. A "component" that is not an integer makes the
        // whole reference malformed.
        bool external = j.is_object() && j.contains("external") &&
                        j["external"].is_number_integer() &&
                        (!j.contains("component") || j["component"].is_number_integer());
        if (!j.is_number_integer() && !external) return ctx.Fail("expected a reference id");
        int64_t id = external ? j["external"].get<int64_t>() : j.get<int64_t>();
        // -1 tells the external component lookup that no index was given; references to objects
        // and transforms don't use the index.
        int index = external && j.contains("component") ? j["component"].get<int>() : -1;
        // By the time the fix-up runs, ctx describes whatever was read last. These copies put back
        // the object and field, so that an error names the place the reference came from.
        std::string where = ctx.object, field = ctx.field;
        ReadContext* c = &ctx;
        T* target = &slot;
        // Deferred because the target may come later in the file than the reference to it. The
        // closure keeps raw addresses of the context and the slot: both must stay alive and in
        // place until the fix-ups have run.
        ctx.fixups.push_back([=]() -> bool {
            c->object = where;
            c->field = field;
            if constexpr (std::is_same_v<T, GameObject*> || std::is_same_v<T, Transform*> ||
                          IsRef<T>::value) {
                GameObject* o = external ? c->findExternal(id) : c->findObject(id);
                if (!o) return c->Fail("dangling reference " + std::to_string(id));
                if constexpr (std::is_same_v<T, GameObject*>)
                    *target = o;
                else if constexpr (std::is_same_v<T, Transform*>)
                    *target = &o->transform();
                else
                    *target = T(o->GetComponent<typename T::element_type>());
            } else {
                using C = std::remove_pointer_t<T>;
                Component* comp =
                    external ? c->findExternalComponent(id, index) : c->findComponent(id);
                if (!comp) return c->Fail("dangling reference " + std::to_string(id));
                // Checked at run time because an id can lead to any component. The cast also
                // reaches an interface the component implements; without it a wrong id would leave
                // a pointer of the wrong type.
                auto* typed = dynamic_cast<C*>(comp);
                if (!typed)
                    return c->Fail("reference " + std::to_string(id) + " is of the wrong type");
                *target = typed;
            }
            return true;
        });
    } else if constexpr (IsShared<T>::value) {
        // Cleared first, so an unknown name leaves the field empty and not on its former asset.
        slot = nullptr;
        if (j.is_null()) return true;
        if (!j.is_string()) return ctx.Fail("expected an asset name");
        // With no asset source in the context, every name is reported as unknown.
        auto found =
            ctx.assets ? ctx.assets->Find<typename T::element_type>(j.get<std::string>()) : nullptr;
        if (!found) return ctx.Fail("unknown asset \"" + j.get<std::string>() + "\"");
        slot = found;
    } else if constexpr (IsVector<T>::value) {
        if (!j.is_array()) return ctx.Fail("expected an array");
        // Clearing first gives fresh default elements, so a record that omits a field gets its
        // default and not the value of the element that stood there before. Sizing once, before
        // any element is read, keeps addresses stable for the fix-ups; appending one by one could
        // move them.
        slot.clear();
        slot.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            if constexpr (!std::is_same_v<typename T::value_type, bool>) {
                // Fix-ups write through the address (records hold references too): read in place.
                if (!ReadValue(slot[i], j[i], ctx)) return false;
            } else {
                // std::vector<bool> packs its elements into bits, so slot[i] is a proxy that
                // cannot bind to the bool& ReadValue needs.
                bool tmp = false;
                if (!ReadValue(tmp, j[i], ctx)) return false;
                slot[i] = std::move(tmp);
            }
        }
    } else {
        if (!j.is_object()) return ctx.Fail("expected an object");
        // Walks the keys of the JSON and not the table: a field missing from the file keeps its
        // present value, while a misspelt key is an error.
        for (auto it = j.begin(); it != j.end(); ++it) {
            bool found = false;
            for (const auto& f : StructTable<T>())
                if (f.name == it.key()) {
                    found = true;
                    // Extends the path for messages and for fix-ups queued inside, so member
                    // "radius" of field "wheels" is reported as "wheels.radius"; it is put back
                    // before the next key.
                    std::string outer = ctx.field;
                    ctx.field = outer + "." + f.name;
                    if (!f.read(&slot, it.value(), ctx)) return false;
                    ctx.field = outer;
                }
            if (!found) return ctx.Fail("unknown field \"" + it.key() + "\"");
        }
    }
    return true;
}

template <class T>
MethodArg ToArg(const MethodArg& a);

// A binding or a console line may carry any number: beyond an int's range it reads as the nearest
// end of the range, and NaN as 0 (a plain conversion of either is undefined).
inline int ArgToInt(const MethodArg& a) {
    constexpr int kMin = std::numeric_limits<int>::min(), kMax = std::numeric_limits<int>::max();
    if (auto* i = std::get_if<int>(&a)) return *i;
    if (auto* f = std::get_if<float>(&a)) {
        // Rounds to the nearest whole number, so 2.6 gives 3. The limits are compared as double
        // because a float cannot hold INT_MAX exactly.
        const double v = std::nearbyint(static_cast<double>(*f));
        if (std::isnan(v)) return 0;
        return v <= kMin ? kMin : v >= kMax ? kMax : static_cast<int>(v);
    }
    if (auto* s = std::get_if<std::string>(&a)) {
        // Reads leading digits only: "12abc" gives 12 and "abc" gives 0. Text is cut at the
        // decimal point, so "2.9" gives 2 where the float 2.9 gives 3. Numbers too large for long
        // long stick at its limits and are then clamped like the others.
        const long long v = std::strtoll(s->c_str(), nullptr, 10);
        return v <= kMin ? kMin : v >= kMax ? kMax : static_cast<int>(v);
    }
    return 0;
}
// Text that does not start with a number gives 0, as does an argument holding none of the three
// types.
inline float ArgToFloat(const MethodArg& a) {
    if (auto* i = std::get_if<int>(&a)) return static_cast<float>(*i);
    if (auto* f = std::get_if<float>(&a)) return *f;
    if (auto* s = std::get_if<std::string>(&a)) return std::strtof(s->c_str(), nullptr);
    return 0.0f;
}
std::string ArgToString(const MethodArg& a);

}  // namespace detail

/// Builder for one component type's table.
template <class T>
class Reflect {
  public:
    // Add hands back the registry's own entry and the calls chained after it edit that entry
    // directly, so there is no final step to commit. Abstract types and those without a default
    // constructor get no factory here, but can still serve as a base.
    explicit Reflect(std::string name)
        : info_(TypeRegistry::Get().Add(std::move(name), typeid(T))) {
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
            info_.factory = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
    }
    /// Inherit the fields and methods of a registered base type.
    template <class B>
    Reflect& Base() {
        // Looked up once, at this call, so the base type has to be registered before the types
        // that inherit from it.
        info_.base = TypeRegistry::Get().Find(typeid(B));
        return *this;
    }
    template <class V>
    Reflect& Field(std::string name, V T::*member) {
        FieldInfo f;
        f.name = std::move(name);
        f.kind = detail::KindOf<V>();
        // The accessors keep only the member pointer and cast the Component to T unchecked; they
        // must be given a component that really is a T or derives from it.
        f.write = [member](const Component& c, WriteContext& ctx, nlohmann::json& out) {
            detail::WriteValue(static_cast<const T&>(c).*member, ctx, out);
        };
        f.read = [member](Component& c, const nlohmann::json& j, ReadContext& ctx) {
            return detail::ReadValue(static_cast<T&>(c).*member, j, ctx);
        };
        info_.fields.push_back(std::move(f));
        return *this;
    }
    /// A number the component works out, read through a const getter.
    template <class R>
    Reflect& Readout(std::string name, R (T::*getter)() const) {
        static_assert(std::is_arithmetic_v<R>, "readouts are numbers");
        ReadoutInfo r;
        r.name = std::move(name);
        // Every readout travels as a double; this flag keeps the knowledge that the getter
        // returned a whole number. Integers beyond 2^53 lose their low digits on the way.
        r.integral = std::is_integral_v<R>;
        r.read = [getter](const Component& c) {
            return static_cast<double>((static_cast<const T&>(c).*getter)());
        };
        info_.readouts.push_back(std::move(r));
        return *this;
    }
    // Whatever the method returns is discarded. Only non-const member functions match this
    // signature.
    template <class R>
    Reflect& Method(std::string name, R (T::*m)()) {
        info_.methods.push_back(
            {std::move(name), ArgKind::None,
             [m](Component& c, const MethodArg&) { (static_cast<T&>(c).*m)(); }});
        return *this;
    }
    template <class R, class A>
    Reflect& Method(std::string name, R (T::*m)(A)) {
        using Arg = std::decay_t<A>;
        MethodInfo mi{std::move(name), ArgKind::None, nullptr};
        // Tested on the decayed type, so a parameter declared const std::string& counts as a
        // string as well.
        if constexpr (std::is_same_v<Arg, std::string>) {
            mi.arg = ArgKind::String;
            mi.call = [m](Component& c, const MethodArg& a) {
                (static_cast<T&>(c).*m)(detail::ArgToString(a));
            };
        } else if constexpr (std::is_floating_point_v<Arg>) {
            mi.arg = ArgKind::Float;
            mi.call = [m](Component& c, const MethodArg& a) {
                (static_cast<T&>(c).*m)(detail::ArgToFloat(a));
            };
        } else if constexpr (std::is_same_v<Arg, bool>) {
            // A bool travels as an int argument and any nonzero number is true: 2 gives true,
            // while 0.4 rounds to 0 and gives false.
            mi.arg = ArgKind::Int;
            mi.call = [m](Component& c, const MethodArg& a) {
                (static_cast<T&>(c).*m)(detail::ArgToInt(a) != 0);
            };
        } else {
            static_assert(std::is_integral_v<Arg> || std::is_enum_v<Arg>,
                          "methods take none, int, float or string");
            mi.arg = ArgKind::Int;
            // The argument is brought into int range first and then cast, so an enum parameter
            // takes its number and not its name.
            mi.call = [m](Component& c, const MethodArg& a) {
                (static_cast<T&>(c).*m)(static_cast<Arg>(detail::ArgToInt(a)));
            };
        }
        info_.methods.push_back(std::move(mi));
        return *this;
    }

  private:
    // Refers to the registry's entry and owns nothing; the builder is meant to live only for the
    // registration expression.
    TypeInfo& info_;
};

/// Registers the fields of a plain struct used inside component fields (arrays of records).
template <class S>
class ReflectStruct {
  public:
    /// Registering again (a second engine in one process) starts the table afresh.
    ReflectStruct() { detail::StructTable<S>().clear(); }
    template <class V>
    ReflectStruct& Field(std::string name, V S::*member) {
        // The member's type is fixed here at compile time and hidden behind void pointers. Because
        // the members go through WriteValue and ReadValue again, a struct may hold vectors,
        // references or other registered structs.
        detail::StructTable<S>().push_back(
            {std::move(name),
             [member](const void* s, WriteContext& ctx, nlohmann::json& out) {
                 detail::WriteValue(static_cast<const S*>(s)->*member, ctx, out);
             },
             [member](void* s, const nlohmann::json& j, ReadContext& ctx) {
                 return detail::ReadValue(static_cast<S*>(s)->*member, j, ctx);
             }});
        return *this;
    }
};

}  // namespace eng
