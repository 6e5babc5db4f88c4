// The tape's text: one record per line, numbers of the simulation written as hexadecimal floats
// so that a replay gets every bit back; names and texts percent-escaped so a space or a newline
// in a button's path cannot split a line.
#include "app/TripTape.h"

#include <fmt/format.h>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>

#ifndef TRAYEK_VERSION
// Turns a trip tape into line-based text and back. Write puts out the start conditions, then only
// those frames that bring a new frame time or an event, then the frame count, the snapshots and
// the checksum. Read checks the first line and the checksum before it parses anything, then
// rebuilds the left-out frames from the last known time. The small helpers above them define how a
// single word is escaped or parsed, so a change in one direction needs its counterpart in the
// other. The version here is the fallback for builds that define none.
#define TRAYEK_VERSION "0"
#endif

namespace trayek {
namespace {

constexpr size_t kMaxTapeBytes = size_t{256} << 20;  // a day of driving fits many times over

// The character is unsigned so that bytes from 0x7f up compare as such and print as two digits: a
// space becomes %20 and a percent sign %25. As a real percent sign is always followed by digits,
// the lone one stays free for empty text, which would otherwise vanish when the line is split into
// words.
std::string Escape(const std::string& s) {
    std::string out;
    for (unsigned char c : s) {
        if (c <= 0x20 || c == '%' || c >= 0x7f)
            out += fmt::format("%{:02X}", c);
        else
            out += static_cast<char>(c);
    }
    return out.empty() ? "%" : out;  // a lone % is the empty text
}

bool Unescape(const std::string& s, std::string& out) {
    out.clear();
    if (s == "%") return true;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '%') {
            out += s[i];
            continue;
        }
        // Two characters must follow the percent sign. For "%4", i is 0 and i + 2 equals the size
        // 2, so it is refused; "%41" passes and gives "A".
        if (i + 2 >= s.size()) return false;
        const std::string hex = s.substr(i + 1, 2);
        char* end = nullptr;
        const long v = std::strtol(hex.c_str(), &end, 16);
        if (hex.size() != 2 || *end) return false;
        out += static_cast<char>(v);
        i += 2;
    }
    return true;
}

// Takes decimal and hexadecimal floats. The whole word has to be used up, so "1.5x" fails, as do
// overflow, infinity and NaN. The value may be overwritten even on failure, so callers use it only
// after true.
bool ReadFloat(const std::string& s, float& v) {
    if (s.empty()) return false;
    errno = 0;
    char* end = nullptr;
    v = std::strtof(s.c_str(), &end);
    return *end == '\0' && errno == 0 && std::isfinite(v);
}

// Both limits are inclusive. A number too large for the type is caught through errno, and trailing
// characters through end.
bool ReadInt(const std::string& s, long long lo, long long hi, long long& v) {
    if (s.empty()) return false;
    errno = 0;
    char* end = nullptr;
    v = std::strtoll(s.c_str(), &end, 10);
    return *end == '\0' && errno == 0 && v >= lo && v <= hi;
}

std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> w;
    std::istringstream in(line);
    for (std::string s; in >> s;) w.push_back(s);
    return w;
}

}  // namespace

std::string GameVersion() {
    return TRAYEK_VERSION;
}

// Reads bytes as unsigned, so the sum does not depend on whether char is signed, and relies on
// unsigned multiplication wrapping at 64 bits. Empty text yields the starting value.
uint64_t TripTape::Checksum(const std::string& text) {
    uint64_t h = 14695981039346656037ull;
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

std::string TripTape::Write() const {
    std::string s;
    s += std::string(kMagic) + "\n";
    s += "version " + Escape(version) + "\n";
    s += fmt::format("seed {}\n", seed);
    s += "scene " + Escape(scene) + "\n";
    s += fmt::format("trip {} {} {}\n", bus, Escape(origin), Escape(destination));
    for (const auto& [key, value] : settings) {
        if (const auto* i = std::get_if<int32_t>(&value))
            s += fmt::format("setting int {} {}\n", Escape(key), *i);
        else if (const auto* f = std::get_if<float>(&value))
            s += fmt::format("setting float {} {}\n", Escape(key), HexFloat(*f));
        else
            s += fmt::format("setting string {} {}\n", Escape(key),
                             Escape(std::get<std::string>(value)));
    }
    // No real frame time is negative, so the first frame always differs and writes its dt.
    float dt = -1.0f;
    for (size_t i = 0; i < frames.size(); ++i) {
        const Frame& f = frames[i];
        const bool events = !f.presses.empty() || !f.driving.empty();
        // Frames with the same time and no events are left out. Five frames at one dt with a press
        // before the third give "frame 1", "dt ...", "frame 3", "press ..." and at the end "frames
        // 5".
        if (f.dt != dt || events) s += fmt::format("frame {}\n", i + 1);
        if (f.dt != dt) s += "dt " + HexFloat(f.dt) + "\n", dt = f.dt;
        for (const std::string& p : f.presses) s += "press " + Escape(p) + "\n";
        for (const DriverCommand& c : f.driving) {
            if (c.kind == DriverCommand::Kind::Press)
                s += "drive-press " + Escape(c.path) + "\n";
            else
                s += fmt::format("drive {} {} {} {}\n", HexFloat(c.amounts[0]),
                                 HexFloat(c.amounts[1]), HexFloat(c.amounts[2]),
                                 HexFloat(c.amounts[3]));
        }
    }
    // The count precedes the snapshots because Read checks their frame numbers against it. It also
    // restores quiet frames at the end, which have no record of their own.
    s += fmt::format("frames {}\n", frames.size());
    for (const auto& [frame, text] : snapshots)
        s += fmt::format("snapshot {} {}\n", frame, Escape(text));
    // The sum is computed before the line is appended, so it covers everything up to and including
    // the previous newline. Read compares the 16 padded digits as text.
    s += fmt::format("checksum {:016x}\n", Checksum(s));
    return s;
}

// Starts from an empty tape and fills it as it goes, so after false the tape may hold part of the
// data and only the message in why counts.
bool TripTape::Read(std::istream& in, TripTape& tape, std::string& why) {
    tape = TripTape();
    std::string text;
    {
        std::ostringstream all;
        all << in.rdbuf();
        text = all.str();
    }
    // The comma operator sets the message and then returns false; the other early exits below use
    // the same form.
    if (text.size() > kMaxTapeBytes) return why = "the recording is too large to be one", false;
    if (text.rfind(std::string(kMagic) + "\n", 0) != 0) {
        if (text.rfind("trayek-trip ", 0) == 0)
            return why = "the recording is of another format (" + text.substr(0, text.find('\n')) +
                         "); this game reads \"" + kMagic + "\"",
                   false;
        return why =
                   "not a trip recording (it does not start with \"" + std::string(kMagic) + "\")",
               false;
    }
    // The checksum line closes the file; everything before it is what it sums.
    const size_t last = text.rfind("checksum ");
    // The word must begin a line. Found in the middle of one, it is part of a record, and the
    // closing line is missing.
    if (last == std::string::npos || (last > 0 && text[last - 1] != '\n'))
        return why = "the recording is cut short (no checksum line)", false;
    const std::string body = text.substr(0, last);
    const std::string tail = text.substr(last);
    const std::vector<std::string> sumWords = Words(tail);
    // The closing line has two words and the file's last newline. More text after it fails, and so
    // does a missing newline, where npos + 1 wraps to 0 and cannot equal the size.
    if (sumWords.size() != 2 || tail.find('\n') + 1 != tail.size())
        return why = "the recording's checksum line is damaged", false;
    if (sumWords[1] != fmt::format("{:016x}", Checksum(body)))
        return why = "the recording is damaged (its checksum does not match)", false;

    std::istringstream lines(body);
    std::string line;
    std::getline(lines, line);  // the magic
    // Counts the first line already read, so messages give line numbers starting from 1.
    int number = 1;
    // Points into tape.frames, whose growth can move the elements. It is therefore taken anew
    // after a frame record fills the list and cleared after the frame count; while it is null, the
    // records that belong to a frame are refused.
    Frame* current = nullptr;
    float dt = 0.0f;
    long long frameCount = -1;
    bool haveVersion = false;
    auto bad = [&](const std::string& what) {
        why = fmt::format("line {} of the recording: {}", number, what);
        return false;
    };
    // Adds frames up to the given number, each with the last dt read and no events. If frame 1 set
    // 0.02 and the next record is frame 4, frames 2 to 4 get 0.02, and a dt line may then change
    // the fourth.
    auto fill = [&](size_t upTo) {
        while (tape.frames.size() < upTo) tape.frames.push_back(Frame{dt, {}, {}});
    };
    while (std::getline(lines, line)) {
        ++number;
        const std::vector<std::string> w = Words(line);
        if (w.empty()) return bad("an empty line");
        const std::string& k = w[0];
        std::string a, b;
        long long n = 0;
        // The conditions of this chain parse as well as test: a value that is malformed or out of
        // range makes its branch fail and ends in the error at the bottom. That is why the scene
        // branch needs no body.
        if (k == "version" && w.size() == 2 && Unescape(w[1], tape.version)) {
            haveVersion = true;
        } else if (k == "seed" && w.size() == 2 && ReadInt(w[1], 0, UINT32_MAX, n)) {
            tape.seed = static_cast<uint32_t>(n);
        } else if (k == "scene" && w.size() == 2 && Unescape(w[1], tape.scene)) {
        } else if (k == "trip" && w.size() == 4 && ReadInt(w[1], -1, 1 << 20, n) &&
                   Unescape(w[2], tape.origin) && Unescape(w[3], tape.destination)) {
            tape.bus = static_cast<int>(n);
        } else if (k == "setting" && w.size() == 4 && Unescape(w[2], a)) {
            float f;
            if (w[1] == "int" && ReadInt(w[3], INT32_MIN, INT32_MAX, n))
                tape.settings.emplace_back(a, static_cast<int32_t>(n));
            else if (w[1] == "float" && ReadFloat(w[3], f))
                tape.settings.emplace_back(a, f);
            else if (w[1] == "string" && Unescape(w[3], b))
                tape.settings.emplace_back(a, b);
            else
                return bad("a damaged setting");
        } else if (k == "frame" && w.size() == 2 &&
                   ReadInt(w[1], static_cast<long long>(tape.frames.size()) + 1, 1LL << 40, n)) {
            // The number is at least one more than the frames so far, so at least one is added and
            // the last is the one named. Repeated or descending numbers are refused.
            fill(static_cast<size_t>(n));
            current = &tape.frames.back();
        } else if (k == "dt" && w.size() == 2 && current && ReadFloat(w[1], dt) && dt >= 0.0f) {
            current->dt = dt;
        } else if (k == "press" && w.size() == 2 && current && Unescape(w[1], a)) {
            current->presses.push_back(a);
        } else if (k == "drive-press" && w.size() == 2 && current && Unescape(w[1], a)) {
            DriverCommand c;
            c.kind = DriverCommand::Kind::Press;
            c.path = a;
            current->driving.push_back(c);
        } else if (k == "drive" && w.size() == 5 && current) {
            DriverCommand c;
            for (size_t i = 0; i < 4; ++i)
                if (!ReadFloat(w[i + 1], c.amounts[i])) return bad("a damaged input amount");
            current->driving.push_back(c);
        } else if (k == "frames" && w.size() == 2 &&
                   ReadInt(w[1], static_cast<long long>(tape.frames.size()), 1LL << 40, n)) {
            frameCount = n;
            fill(static_cast<size_t>(n));
            current = nullptr;
        } else if (k == "snapshot" && w.size() == 3 && frameCount >= 0 &&
                   ReadInt(w[1], 1, frameCount, n) && Unescape(w[2], a)) {
            // The bounds need the frame count first, so a snapshot before the "frames" line is an
            // error. A second one for the same frame replaces the first.
            tape.snapshots[n] = a;
        } else {
            return bad("\"" + line.substr(0, 60) + "\" is not part of a trip recording");
        }
    }
    if (!haveVersion) return why = "the recording names no game version", false;
    if (frameCount < 0) return why = "the recording is cut short (no frame count)", false;
    return true;
}

// Base 16 can write a float's binary fraction without rounding: 3 becomes 0x1.8p+1, and strtof in
// ReadFloat turns that back into the same value.
std::string HexFloat(float v) {
    return fmt::format("{:a}", v);
}

}  // namespace trayek
