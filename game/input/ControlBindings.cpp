// The bindings file: reading it strictly (a fault keeps the player's file aside and plays on the
// defaults), writing it atomically.
#include "game/input/ControlBindings.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/OutsideFile.h"

namespace trayek {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// Keeps a table of actions with the keys and gamepad controls that press them, and moves it
// between memory and a JSON file. DefaultTable fixes which actions exist and in what order;
// Defaults turns it into live sources, and FromJson lays a file's lists over such a fresh set.
// Load and Save share path_: when it is empty, changes stay in memory. Rebind and ResetToDefaults
// change the live set and then save it, while Amount, Describe and HelpText only read it.
constexpr int kBindingsFormat = 1;

struct DefaultAction {
    const char* id;
    const char* caption;
    // Names in the form InputSource::Parse reads, keys before gamepad controls; Rebind keeps that
    // order.
    std::vector<const char*> sources;
};

// The keys of the first desktop build stay where players learnt them.
const std::vector<DefaultAction>& DefaultTable() {
    // The ids are what bindings files are keyed by, so renaming one makes FromJson refuse files
    // that hold the old id. The order matters too: the controls page pairs its rows with the
    // actions by position.
    static const std::vector<DefaultAction> table = {
        {"throttle", "Gas", {"W", "Up", "Pad RightTrigger"}},
        {"brake", "Rem", {"S", "Down", "Pad LeftTrigger"}},
        {"steer_left", "Belok kiri", {"A", "Left", "Pad LeftStickLeft"}},
        {"steer_right", "Belok kanan", {"D", "Right", "Pad LeftStickRight"}},
        {"handbrake", "Rem tangan", {"Space", "Pad A"}},
        {"camera", "Ganti kamera", {"C", "Pad Back"}},
        {"head_lamps", "Lampu utama", {"L", "Pad DpadUp"}},
        {"high_beam", "Lampu jauh", {"J", "Pad DpadDown"}},
        {"indicator_left", "Sein kiri", {"Q", "Pad LeftShoulder"}},
        {"indicator_right", "Sein kanan", {"E", "Pad RightShoulder"}},
        {"hazard", "Lampu hazard", {"X", "Pad B"}},
        {"horn", "Klakson", {"K", "Pad Y"}},
        {"special_horn", "Klakson khusus", {"T", "Pad RightStick"}},
        {"wipers", "Wiper", {"I", "Pad LeftStick"}},
        {"door_left", "Pintu kiri", {"O", "Pad DpadLeft"}},
        {"door_right", "Pintu kanan", {"P", "Pad DpadRight"}},
        {"board", "Naikkan penumpang", {"B", "Pad X"}},
        {"pause", "Jeda", {"Escape", "Pad Start"}},
        {"help", "Bantuan", {"F1"}},
    };
    return table;
}

// Every kind other than Key counts as gamepad, which splits an action's sources into the two
// groups Rebind replaces separately.
bool IsPad(const eng::InputSource& s) {
    return s.kind() != eng::InputSource::Kind::Key;
}

std::string TimeStamp() {
    const auto now = std::chrono::system_clock::now();
    return std::to_string(
        std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count());
}

/// `path`.bad-<time>, or with a counter when that name is taken (two faults in one second).
fs::path AsideName(const fs::path& path) {
    const std::string base = path.string() + ".bad-" + TimeStamp();
    fs::path candidate = base;
    std::error_code ec;
    // Counting starts at 2: if "bindings.json.bad-90" is taken, "bindings.json.bad-90-2" is tried,
    // then "-3". An error from exists reads as false and ends the loop.
    for (int n = 2; fs::exists(candidate, ec); ++n) candidate = base + "-" + std::to_string(n);
    return candidate;
}

}  // namespace

ControlBindings& ControlBindings::Current() {
    static ControlBindings current = Defaults();
    return current;
}

ControlBindings ControlBindings::Defaults() {
    ControlBindings b;
    for (const DefaultAction& d : DefaultTable()) {
        ControlAction a{d.id, d.caption, {}};
        // The parse result is dereferenced unchecked, so each name in the table must be one that
        // Parse accepts.
        for (const char* name : d.sources) a.sources.push_back(*eng::InputSource::Parse(name));
        b.actions_.push_back(std::move(a));
    }
    return b;
}

const ControlAction* ControlBindings::Find(std::string_view id) const {
    for (const ControlAction& a : actions_)
        if (a.id == id) return &a;
    return nullptr;
}

// Casting const away is sound because this method runs only on a non-const object. The pointer
// holds until actions_ is replaced or resized.
ControlAction* ControlBindings::FindMutable(std::string_view id) {
    return const_cast<ControlAction*>(Find(id));
}

std::string ControlBindings::ToJson() const {
    Json bindings = Json::object();
    for (const ControlAction& a : actions_) {
        Json names = Json::array();
        for (const eng::InputSource& s : a.sources) names.push_back(s.name());
        bindings[a.id] = std::move(names);
    }
    Json doc = {{"format", kBindingsFormat}, {"bindings", std::move(bindings)}};
    return doc.dump(2) + "\n";
}

// Builds the result in a separate set and moves it in at the very end, so a fault found halfway
// through leaves the current bindings untouched.
bool ControlBindings::FromJson(std::string_view text, std::string& error) {
    if (std::string nesting = eng::OutsideFile::JsonNestingError(text); !nesting.empty()) {
        error = nesting;
        return false;
    }
    // With exceptions turned off, broken text comes back as a discarded value instead of a throw.
    Json doc = Json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        error = "it is not valid JSON";
        return false;
    }
    if (!doc.is_object() || !doc.contains("bindings") || !doc["bindings"].is_object()) {
        error = "it has no \"bindings\" object";
        return false;
    }
    // A file without a "format" entry is accepted; only a differing one is refused.
    if (doc.contains("format") && doc["format"] != kBindingsFormat) {
        error = "its format is " + doc["format"].dump() + ", this game reads format 1";
        return false;
    }
    ControlBindings read = Defaults();  // an action the file leaves out keeps its defaults
    for (const auto& [id, names] : doc["bindings"].items()) {
        ControlAction* action = read.FindMutable(id);
        if (!action) {
            error = "unknown action \"" + id + "\"";
            return false;
        }
        if (!names.is_array()) {
            error = "the action \"" + id + "\" is not a list of keys";
            return false;
        }
        // The file's list replaces the defaults rather than adding to them, so an empty list
        // leaves the action with no source at all.
        action->sources.clear();
        for (const Json& name : names) {
            std::optional<eng::InputSource> s =
                name.is_string() ? eng::InputSource::Parse(name.get<std::string>()) : std::nullopt;
            if (!s) {
                error = "unknown key " + name.dump() + " for the action \"" + id + "\"";
                return false;
            }
            // A source listed twice for one action is kept once. The same source under two actions
            // is let through here; only Rebind takes it away from the others.
            if (std::find(action->sources.begin(), action->sources.end(), *s) ==
                action->sources.end())
                action->sources.push_back(*s);
        }
    }
    actions_ = std::move(read.actions_);
    return true;
}

bool ControlBindings::Load(const std::string& path) {
    *this = Defaults();
    path_ = path;
    keptAside_.clear();
    if (path.empty()) return false;
    std::error_code ec;
    if (!fs::exists(path, ec)) {
        Save();
        return false;
    }
    std::string text, error;
    if (eng::OutsideFile::Read(path, kMaxFileBytes, text, error) && FromJson(text, error))
        return true;
    *this = Defaults();
    // Assigning a fresh set cleared path_ as well, so it has to be set again before Save can
    // write.
    path_ = path;
    const fs::path aside = AsideName(path);
    fs::rename(path, aside, ec);
    if (ec) {
        // Kept where it is and never written over: rebinding stays in memory this run.
        eng::Log::Error("the bindings file \"" + path + "\" cannot be used (" + error +
                        "); playing with the default bindings, and the file is left as it is");
        // With no path, later calls to Save return at once, which is what protects the file left
        // in place.
        path_.clear();
        return false;
    }
    keptAside_ = aside.string();
    eng::Log::Error("the bindings file \"" + path + "\" cannot be used (" + error +
                    "); playing with the default bindings, and the file is kept as \"" +
                    keptAside_ + "\"");
    // The old name is free after the move, so the defaults can be written there.
    Save();
    return false;
}

bool ControlBindings::Save() const {
    if (path_.empty()) return false;
    const fs::path target = path_;
    const fs::path temp = target.string() + ".tmp";
    {
        // The inner scope closes the stream before the rename below.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << ToJson();
        out.flush();
        // One check after the flush covers a failed open, a failed write and a failed flush, since
        // the stream keeps its error state.
        if (!out) {
            std::error_code ec;
            fs::remove(temp, ec);
            eng::Log::Warning("cannot write the bindings file \"" + temp.string() + "\"");
            return false;
        }
    }
    std::error_code ec;
    fs::rename(temp, target, ec);
    if (ec) {
        fs::remove(temp, ec);
        eng::Log::Warning("cannot save the bindings file \"" + path_ + "\": " + ec.message());
        return false;
    }
    return true;
}

// Example: giving C to "horn" first takes C from "camera", leaving it Pad Back; then K is dropped
// from the horn, and C goes in before Pad Y, giving C, Pad Y. An action that loses its last source
// this way stays unbound.
bool ControlBindings::Rebind(std::string_view id, const eng::InputSource& source) {
    ControlAction* action = FindMutable(id);
    if (!action) return false;
    // Only the source lists shrink here, never actions_ itself, so the pointer found above stays
    // valid.
    for (ControlAction& other : actions_) std::erase(other.sources, source);
    std::erase_if(action->sources,
                  [&](const eng::InputSource& s) { return IsPad(s) == IsPad(source); });
    // Keys first, then the gamepad, as the defaults list them.
    auto at = IsPad(source) ? action->sources.end()
                            : std::find_if(action->sources.begin(), action->sources.end(), IsPad);
    action->sources.insert(at, source);
    Save();
    return true;
}

void ControlBindings::ResetToDefaults() {
    // Only the actions are replaced; assigning the whole object would clear path_ and the save
    // would do nothing.
    actions_ = Defaults().actions_;
    Save();
}

float ControlBindings::Amount(std::string_view id, const eng::InputState& input) const {
    const ControlAction* action = Find(id);
    if (!action) return 0.0f;
    float amount = 0.0f;
    // The largest source wins and they are not summed: 1.0 from a key and 0.4 from a trigger give
    // 1.0.
    for (const eng::InputSource& s : action->sources) amount = std::max(amount, s.Amount(input));
    return amount;
}

std::string ControlBindings::Describe(std::string_view id) const {
    const ControlAction* action = Find(id);
    if (!action || action->sources.empty()) return "-";
    std::string out;
    for (const eng::InputSource& s : action->sources) {
        if (!out.empty()) out += ", ";
        out += s.name();
    }
    return out;
}

std::string ControlBindings::HelpText() const {
    std::string out;
    for (const ControlAction& a : actions_) out += a.caption + ": " + Describe(a.id) + "\n";
    return out;
}

}  // namespace trayek
