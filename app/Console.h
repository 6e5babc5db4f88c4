// The automation console: a line-based script (a file or standard input) that drives a running
// game: press buttons, call methods, step time, read and write settings, read object state and
// the log, wait for conditions and assert. A failed assertion or a bad line stops the script
// with one clear line and a non-zero result.
#pragma once
#include <istream>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace eng {
class Engine;
class GameObject;
class MemoryLogSink;
}  // namespace eng

namespace trayek {

/// What the console needs from the program that runs the game.
class ConsoleHost {
  public:
    virtual ~ConsoleHost() = default;
    /// The running engine.
    virtual eng::Engine& engine() = 0;
    /// Advances whole frames (rendering them when there is a window).
    virtual void StepFrames(int frames) = 0;
    /// Advances frames until `seconds` of game time (the frames' scaled time) have passed, however
    /// long each frame lasts; a frame of a paused game counts its real time. Returns the frames.
    virtual long long StepSeconds(double seconds);
    /// Saves a screenshot; false when there is nothing to capture (headless).
    virtual bool Screenshot(const std::string& path) = 0;
    /// The frame statistics so far, as `stats` prints them; empty when nothing collects them.
    virtual std::string StatsReport() { return {}; }
};

class Console {
  public:
    using Args = std::vector<std::string>;  // the command's words, the command itself first

    /// One command of the table that dispatches lines and writes the help.
    struct Command {
        const char* name;
        const char* synopsis;  // the arguments, as help shows them
        const char* help;      // one line
        int minArgs;
        int maxArgs;  // -1: any number
        bool (Console::*run)(const Args& words);
    };

    /// The longest line a script may have, in bytes.
    static constexpr size_t kMaxLineLength = 4096;

    Console(ConsoleHost& host, std::ostream& out);
    ~Console();

    /// Runs every line; returns 0, or 1 at the first failing line (reported on `out`).
    int Run(std::istream& script, const std::string& sourceName);
    /// Runs one line; false (with `error()` set) when it fails.
    bool Execute(const std::string& line);
    const std::string& error() const { return error_; }

    /// Every command, in the order help lists them.
    static const std::vector<Command>& Commands();
    /// What `help` prints: every command with its arguments and help line, then the conditions.
    static std::string HelpText();

    /// Finds an object by a path of names from a root ("Canvas/Panel/Button"), active or not.
    static eng::GameObject* FindPath(eng::Engine& engine, const std::string& path);

  private:
    enum class Verdict { Holds, Fails, Malformed };

    bool Fail(const std::string& message);
    /// The object at a path, or a failure naming it.
    eng::GameObject* Need(const std::string& path);
    bool Number(const std::string& text, double lo, double hi, double& out);
    Verdict Check(const Args& words, size_t from, std::string& why);

    bool Help(const Args& w);
    bool Frames(const Args& w);
    bool Seconds(const Args& w);
    bool Press(const Args& w);
    bool Call(const Args& w);
    bool Activate(const Args& w);
    bool Key(const Args& w);
    bool SetKey(const Args& w);
    bool DelKeys(const Args& w);
    bool GetKey(const Args& w);
    bool Active(const Args& w);
    bool Position(const Args& w);
    bool Rotation(const Args& w);
    bool Rect(const Args& w);
    bool Field(const Args& w);
    bool Count(const Args& w);
    bool Stats(const Args& w);
    bool Print(const Args& w);
    bool Expect(const Args& w);
    bool Wait(const Args& w);
    bool Screenshot(const Args& w);
    bool Quit(const Args& w);

    ConsoleHost& host_;
    std::ostream& out_;
    std::shared_ptr<eng::MemoryLogSink> log_;
    int logSinkId_ = 0;
    std::string error_;
    std::string line_;  // the line being run, for error messages
    int lineNumber_ = 0;
};

}  // namespace trayek
