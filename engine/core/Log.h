// The engine's log: three levels, one line per message, any number of sinks (terminal, file,
// tests).
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class LogLevel { Info, Warning, Error };

/// Receives every message that is logged while it is installed.
class LogSink {
  public:
    virtual ~LogSink() = default;
    /// One message; never contains a newline.
    virtual void Write(LogLevel level, std::string_view line) = 0;
};

/// Keeps messages in memory so tests and the console can read them.
class MemoryLogSink : public LogSink {
  public:
    struct Entry {
        LogLevel level;
        std::string text;
    };
    void Write(LogLevel level, std::string_view line) override;
    const std::vector<Entry>& entries() const { return entries_; }
    bool Contains(std::string_view fragment) const;
    int Count(LogLevel level) const;
    void Clear() { entries_.clear(); }

  private:
    std::vector<Entry> entries_;
};

class Log {
  public:
    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    static void Write(LogLevel level, std::string_view message);

    /// Adds a sink; the returned id removes it again.
    static int AddSink(std::shared_ptr<LogSink> sink);
    static void RemoveSink(int id);
    /// The terminal sink (stderr) is on by default; tests and quiet runs switch it off.
    static void SetTerminalEnabled(bool on);
    /// Appends every line to a file; an empty path stops writing. Returns false if it cannot open.
    static bool SetFile(const std::string& path);
    /// Messages below this level are dropped by the terminal sink (the others still see them).
    static void SetTerminalLevel(LogLevel level);
};

/// Installs a MemoryLogSink for the lifetime of the object (tests).
class ScopedLogCapture {
  public:
    ScopedLogCapture();
    ~ScopedLogCapture();
    ScopedLogCapture(const ScopedLogCapture&) = delete;
    ScopedLogCapture& operator=(const ScopedLogCapture&) = delete;
    MemoryLogSink& sink() { return *sink_; }
    bool Contains(std::string_view fragment) const { return sink_->Contains(fragment); }
    int Count(LogLevel level) const { return sink_->Count(level); }

  private:
    std::shared_ptr<MemoryLogSink> sink_;
    int id_;
};

}  // namespace eng
