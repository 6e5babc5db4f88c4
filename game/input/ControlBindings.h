// Which keys and gamepad controls do what: one list of actions, each with the things that press
// it, read from and saved to the player's bindings file in the data folder. One set for the whole
// game, like the input amounts: the desktop controls read it every frame, the help screen lists
// it and the controls page changes it.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/InputSource.h"

namespace trayek {

struct ControlAction {
    std::string id;       // the action's name in the bindings file
    std::string caption;  // what the help screen and the controls page call it
    std::vector<eng::InputSource> sources;
};

class ControlBindings {
  public:
    static constexpr const char* kFileName = "bindings.json";
    /// The whole file is read at once; a bindings file is a few kilobytes.
    static constexpr size_t kMaxFileBytes = 256 * 1024;

    /// The set the game uses (the defaults until Load).
    static ControlBindings& Current();
    /// The built-in actions and their keys and gamepad controls.
    static ControlBindings Defaults();

    /// Reads the player's file at `path`. Absent: the defaults, written there. Unreadable (broken
    /// JSON, an unknown action, an unknown key name): one error line, the defaults, and the
    /// player's file moved aside to `path`.bad-<time> (never written over). An empty path keeps
    /// the bindings in memory only. True when the player's file was used as it stands.
    bool Load(const std::string& path);
    /// Writes the file at once, atomically (a temporary file renamed over it); false with one
    /// warning line when it cannot be written. Nothing happens without a path.
    bool Save() const;
    /// The text of a bindings file, and its reading (false with `error` saying why).
    std::string ToJson() const;
    bool FromJson(std::string_view text, std::string& error);

    const std::vector<ControlAction>& actions() const { return actions_; }
    const ControlAction* Find(std::string_view id) const;
    /// `source` becomes the one key (or the one gamepad control) of `id`: it replaces the
    /// action's sources of the same device kind (keys or gamepad) and is taken from every other
    /// action, so one press never does two things. Saved at once. False for an unknown action.
    bool Rebind(std::string_view id, const eng::InputSource& source);
    /// Every action back to its default sources, saved at once.
    void ResetToDefaults();
    /// How far the action is pressed now, 0..1 (the most of its sources).
    float Amount(std::string_view id, const eng::InputState& input) const;
    /// "W, Up, Pad RightTrigger": the sources of an action for the help screen.
    std::string Describe(std::string_view id) const;
    /// The whole list, one action per line ("Gas: W, Up, Pad RightTrigger").
    std::string HelpText() const;
    const std::string& path() const { return path_; }
    /// Where the last unreadable file was moved ("" when none was).
    const std::string& keptAside() const { return keptAside_; }

  private:
    ControlAction* FindMutable(std::string_view id);
    std::vector<ControlAction> actions_;
    std::string path_;
    std::string keptAside_;
};

}  // namespace trayek
