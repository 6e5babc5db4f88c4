// Log sinks are kept in one process-wide list: the log must work before and after any engine lives.
#include "engine/core/Log.h"

#include <cstdio>
#include <fstream>
#include <mutex>

namespace eng {
namespace {

// The mutex guards the fields below it: each function that reads or changes them takes it first.
struct LogState {
    std::mutex mutex;  // loader threads inside the engine may log
    std::vector<std::pair<int, std::shared_ptr<LogSink>>> sinks;
    int nextId = 1;
    bool terminal = true;
    LogLevel terminalLevel = LogLevel::Info;
    std::ofstream file;
};

// Built on first use, so a message logged from another file's static initialiser already finds a
// working state.
LogState& State() {
    static LogState state;
    return state;
}

const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "";
}

// Swaps characters one for one, so "a\r\nb" becomes "a  b" with two spaces and the length stays
// the same.
std::string OneLine(std::string_view message) {
    std::string line(message);
    for (char& c : line)
        if (c == '\n' || c == '\r') c = ' ';
    return line;
}

}  // namespace

void MemoryLogSink::Write(LogLevel level, std::string_view line) {
    entries_.push_back({level, std::string(line)});
}

bool MemoryLogSink::Contains(std::string_view fragment) const {
    for (const auto& e : entries_)
        if (e.text.find(fragment) != std::string::npos) return true;
    return false;
}

// Matches the level exactly: asking for Info does not count warnings or errors.
int MemoryLogSink::Count(LogLevel level) const {
    int n = 0;
    for (const auto& e : entries_) n += e.level == level;
    return n;
}

void Log::Info(std::string_view message) {
    Write(LogLevel::Info, message);
}
void Log::Warning(std::string_view message) {
    Write(LogLevel::Warning, message);
}
void Log::Error(std::string_view message) {
    Write(LogLevel::Error, message);
}

void Log::Write(LogLevel level, std::string_view message) {
    LogState& s = State();
    std::string line = OneLine(message);
    // The list is copied under the lock and the sinks are called after it is released, so a sink
    // may itself log or add and remove sinks without deadlocking. The shared pointers keep a sink
    // alive if it is removed meanwhile; it may then still get this one message.
    std::vector<std::shared_ptr<LogSink>> sinks;
    {
        std::lock_guard lock(s.mutex);
        // Relies on LogLevel being declared from least to most severe. The file and the other
        // sinks get every level.
        if (s.terminal && level >= s.terminalLevel)
            std::fprintf(stderr, "[%s] %s\n", Prefix(level), line.c_str());
        // std::endl flushes each line, so what was logged before a crash is already handed to the
        // system.
        if (s.file.is_open()) s.file << '[' << Prefix(level) << "] " << line << std::endl;
        for (auto& [id, sink] : s.sinks) sinks.push_back(sink);
    }
    for (auto& sink : sinks) sink->Write(level, line);
}

int Log::AddSink(std::shared_ptr<LogSink> sink) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    // Ids count up from 1 and are not handed out again after a removal, so removing an old id
    // cannot hit a newer sink.
    s.sinks.emplace_back(s.nextId, std::move(sink));
    return s.nextId++;
}

void Log::RemoveSink(int id) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    std::erase_if(s.sinks, [id](const auto& p) { return p.first == id; });
}

void Log::SetTerminalEnabled(bool on) {
    std::lock_guard lock(State().mutex);
    State().terminal = on;
}

void Log::SetTerminalLevel(LogLevel level) {
    std::lock_guard lock(State().mutex);
    State().terminalLevel = level;
}

bool Log::SetFile(const std::string& path) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    // The old file is closed before the new one is tried: after a failed open nothing is written
    // to either.
    if (s.file.is_open()) s.file.close();
    if (path.empty()) return true;
    s.file.open(path, std::ios::app);
    return s.file.is_open();
}

ScopedLogCapture::ScopedLogCapture()
    : sink_(std::make_shared<MemoryLogSink>()), id_(Log::AddSink(sink_)) {}

ScopedLogCapture::~ScopedLogCapture() {
    Log::RemoveSink(id_);
}

}  // namespace eng
