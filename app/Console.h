// The automation console: a line-based script (a file or standard input) that drives a running
// game: press buttons, call methods, step time, read and write settings, read object state and
// the log, wait for conditions and assert. A failed assertion or a bad line stops the script
// with one clear line and a non-zero result.
#pragma once
#include <functional>
#include <istream>
#include <memory>
#include <ostream>
#include <string>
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
    /// Saves a screenshot; false when there is nothing to capture (headless).
    virtual bool Screenshot(const std::string& path) = 0;
};

class Console {
  public:
    Console(ConsoleHost& host, std::ostream& out);
    ~Console();

    /// Runs every line; returns 0, or 1 at the first failing line (reported on `out`).
    int Run(std::istream& script, const std::string& sourceName);
    /// Runs one line; false (with `error()` set) when it fails.
    bool Execute(const std::string& line);
    const std::string& error() const { return error_; }

    /// Finds an object by a path of names from a root ("Canvas/Panel/Button"), active or not.
    static eng::GameObject* FindPath(eng::Engine& engine, const std::string& path);

  private:
    bool Fail(const std::string& message);
    bool Wait(const std::vector<std::string>& args);
    bool Check(const std::vector<std::string>& words, size_t from, std::string& why);

    ConsoleHost& host_;
    std::ostream& out_;
    std::shared_ptr<eng::MemoryLogSink> log_;
    int logSinkId_ = 0;
    std::string error_;
    int lineNumber_ = 0;
};

}  // namespace trayek
