// The built-in shader identities and their declared properties.
#include "engine/render/Shader.h"

#include <algorithm>
#include <mutex>

namespace eng {

namespace {

// Keeps one table of shader identities for the whole process and looks them up by name. The table
// is filled with the built-ins on first use, each combining the defaults and queue of its kind;
// Create appends further ones. Find, Create and All share the table and take its mutex while they
// touch it.
ShaderDefaults DefaultsFor(ShaderKind kind) {
    ShaderDefaults d;
    d.textures = {"_MainTex"};
    d.colors["_Color"] = Color(1);
    d.vectors["_MainTex_ST"] = Vec4(1, 1, 0, 0);
    switch (kind) {
        case ShaderKind::Standard:
            d.colors["_EmissionColor"] = Color(0, 0, 0, 1);
            d.textures.push_back("_EmissionMap");
            d.vectors["_EmissionMap_ST"] = Vec4(1, 1, 0, 0);
            d.floats["_Glossiness"] = 0.2f;
            break;
        case ShaderKind::Skybox:
            d.colors["_SkyTint"] = Color(0.35f, 0.55f, 0.9f, 1);
            d.colors["_HorizonColor"] = Color(0.78f, 0.86f, 0.95f, 1);
            d.colors["_GroundColor"] = Color(0.42f, 0.4f, 0.38f, 1);
            d.colors["_CloudColor"] = Color(1, 1, 1, 0.6f);
            d.floats["_Exposure"] = 1.0f;
            d.floats["_SunSize"] = 0.04f;
            break;
        case ShaderKind::Terrain:
            d.floats["_Glossiness"] = 0.05f;
            break;
        default:
            break;
    }
    return d;
}

// Shader::transparent() tests for 3000 or more, so the blended kinds must return at least that.
// Standard, Unlit and Terrain take the default of 2000.
int QueueFor(ShaderKind kind) {
    switch (kind) {
        case ShaderKind::Transparent:
        case ShaderKind::Additive:
        case ShaderKind::Text:
            return 3000;
        case ShaderKind::Skybox:
            return 1000;
        default:
            return 2000;
    }
}

struct ShaderTable {
    std::mutex mutex;
    std::vector<std::shared_ptr<Shader>> all;
    ShaderTable() {
        auto add = [&](const char* name, ShaderKind kind) {
            all.push_back(std::make_shared<Shader>(name, kind, DefaultsFor(kind), QueueFor(kind)));
        };
        add("Standard", ShaderKind::Standard);
        add("Unlit/Color", ShaderKind::Unlit);
        add("Unlit/Texture", ShaderKind::Unlit);
        add("Unlit/Transparent", ShaderKind::Transparent);
        add("Particles/Additive", ShaderKind::Additive);
        add("Particles/Alpha", ShaderKind::Transparent);
        add("Sprites/Default", ShaderKind::Transparent);
        add("Skybox/Procedural", ShaderKind::Skybox);
        add("Terrain/Standard", ShaderKind::Terrain);
        add("Text", ShaderKind::Text);
        add("Clouds", ShaderKind::Transparent);
        // The cloud layer's tint is blended through the day apart from its base colour.
        ShaderDefaults clouds = DefaultsFor(ShaderKind::Transparent);
        clouds.colors["_CloudColor"] = Color(1);
        // Replaces the entry the last add() made, since add() can only give a kind's plain
        // defaults. Another add() placed between the two would make back() the wrong shader.
        all.back() = std::make_shared<Shader>("Clouds", ShaderKind::Transparent, clouds, 3000);
    }
};

ShaderTable& Table() {
    // Built by the first caller; the language makes other threads wait until the constructor is
    // done.
    static ShaderTable table;
    return table;
}

}  // namespace

Shader::Shader(std::string name, ShaderKind kind, ShaderDefaults defaults, int renderQueue)
    : kind_(kind), defaults_(std::move(defaults)), renderQueue_(renderQueue) {
    SetName(std::move(name));
}

std::shared_ptr<Shader> Shader::Find(std::string_view name) {
    auto& t = Table();
    std::lock_guard lock(t.mutex);
    for (const auto& s : t.all)
        if (s->name() == name) return s;
    return nullptr;
}

// `kind` counts only for a new name: Create("Standard", ShaderKind::Text) returns the lit built-in
// unchanged.
std::shared_ptr<Shader> Shader::Create(const std::string& name, ShaderKind kind) {
    if (auto existing = Find(name)) return existing;
    auto s = std::make_shared<Shader>(name, kind, DefaultsFor(kind), QueueFor(kind));
    auto& t = Table();
    std::lock_guard lock(t.mutex);
    t.all.push_back(s);
    return s;
}

std::vector<std::shared_ptr<Shader>> Shader::All() {
    auto& t = Table();
    std::lock_guard lock(t.mutex);
    // Returns a copy made under the lock, so callers can loop over it while other shaders are
    // being added.
    return t.all;
}

std::shared_ptr<Shader> Shader::Default() {
    return Find("Standard");
}

bool Shader::Declares(std::string_view property) const {
    // The maps compare with std::less<>, so a string_view is looked up without building a
    // std::string.
    return defaults_.colors.count(property) || defaults_.floats.count(property) ||
           defaults_.vectors.count(property) ||
           std::find(defaults_.textures.begin(), defaults_.textures.end(), property) !=
               defaults_.textures.end();
}

}  // namespace eng
