// The automation console: a table of commands that also writes the help, and the conditions of
// expect and wait.
#include "app/Console.h"

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/ComponentFields.h"
#include "app/NumberText.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/RectTransform.h"

namespace trayek {
namespace {

// Runs a script line by line: a line is split into words, matched by name and argument count
// against the command table, and handed to a member function that acts on the engine through the
// host. Handlers return false after storing a message, and the run stops there, printing the
// source name and line number. The conditions of expect and wait share one checker whose three-way
// verdict separates a condition that is not true yet from one that can never be understood. The
// current line is kept as shared state because number errors quote it.
const char* kConditions =
    R"(COND: active PATH [true|false] | exists PATH | log TEXT | near PATH X Y Z R
      key KEY OP VALUE | field PATH TYPE.FIELD OP VALUE   (OP: == != < > <= >=))";

// Splits at blanks outside quotes. `any` records that a word has begun, even an empty one, so ""
// yields an empty argument instead of vanishing. Quotes toggle in mid-word and are dropped: `print
// "a b"c # note` gives `print` and `a bc`. A # inside a word, as in `a#b`, is kept, and an
// unclosed quote runs to the end of the line.
std::vector<std::string> Tokenize(const std::string& line) {
    std::vector<std::string> out;
    std::string cur;
    bool quoted = false, any = false;
    for (char c : line) {
        if (c == '"') {
            quoted = !quoted;
            any = true;
        } else if (!quoted && (c == ' ' || c == '\t' || c == '\r')) {
            if (any) out.push_back(cur);
            cur.clear();
            any = false;
        } else if (!quoted && c == '#' && !any) {
            break;
        } else {
            cur += c;
            any = true;
        }
    }
    if (any) out.push_back(cur);
    return out;
}

/// A method's argument: a whole number, a finite number, or else text.
bool ParseArg(const std::string& s, eng::MethodArg& arg, std::string& why) {
    double v;
    if (!ReadNumber(s, -HUGE_VAL, HUGE_VAL, v, why)) {
        // Text that reads as a number but not a finite one ("nan", "inf", "1e999") is refused
        // rather than handed on as text a float method would turn back into that number.
        if (why.find("not a finite number") != std::string::npos) return false;
        arg = s;
        return true;
    }
    long long whole;
    std::string ignored;
    // The spelling chooses the type: "5" becomes an int, "5.0" and "1e3" become floats. A method
    // that takes the other type depends on the registry for the conversion.
    if (s.find_first_of(".eE") == std::string::npos &&
        ReadInteger(s, INT_MIN, INT_MAX, whole, ignored)) {
        arg = static_cast<int>(whole);
        return true;
    }
    // Tested before the cast, since narrowing a larger double would not give a finite float.
    if (std::fabs(v) > FLT_MAX) return why = "\"" + s + "\" is out of range for a float", false;
    // A whole number that fits no int is refused, not quietly turned into a float: 3000000000 ends
    // here.
    if (s.find_first_of(".eE") == std::string::npos)
        return why = "\"" + s + "\" is out of range for an int", false;
    arg = static_cast<float>(v);
    return true;
}

// Leaves `out` untouched when the word is not recognised.
bool ParseBool(const std::string& s, bool& out) {
    if (s == "true" || s == "1" || s == "on") return out = true, true;
    if (s == "false" || s == "0" || s == "off") return out = false, true;
    return false;
}

// The expected text is read as JSON first and falls back to a plain string, so `5`, `true` and
// `null` carry their JSON types and `Door` is text. A stored string "5" therefore does not equal
// the word 5. Values that are not both numbers have equality but no order: `<` and its kin are
// false for them.
bool Compare(const nlohmann::json& actual, const std::string& op, const std::string& expectedText) {
    nlohmann::json expected = nlohmann::json::parse(expectedText, nullptr, false);
    if (expected.is_discarded()) expected = expectedText;
    if (actual.is_number() && expected.is_number()) {
        double a = actual.get<double>(), b = expected.get<double>();
        // The tolerance is relative with a floor: 0.2 around an expected 2000, 0.0001 around 0.5.
        // `<=` and `>=` include it while `<` and `>` do not, so 1.00005 is both equal to 1 and
        // greater than 1.
        bool eq = std::fabs(a - b) <= 1e-4 * std::max(1.0, std::fabs(b));
        if (op == "==") return eq;
        if (op == "!=") return !eq;
        if (op == "<") return a < b;
        if (op == ">") return a > b;
        if (op == "<=") return a <= b || eq;
        if (op == ">=") return a >= b || eq;
        return false;
    }
    if (op == "==") return actual == expected;
    if (op == "!=") return actual != expected;
    return false;
}

bool IsOperator(const std::string& op) {
    return op == "==" || op == "!=" || op == "<" || op == ">" || op == "<=" || op == ">=";
}

nlohmann::json KeyValue(const std::string& key) {
    // The store keeps one type per key; report what is there.
    eng::SettingsStore* store = eng::PlayerPrefs::installed();
    // Without an installed store or a value for the key the result is JSON null, so `key NAME ==
    // null` tests for a missing setting.
    const eng::SettingValue* v = store ? store->Find(key) : nullptr;
    if (!v) return nullptr;
    return std::visit([](const auto& x) { return nlohmann::json(x); }, *v);
}

std::string Quoted(const std::string& s) {
    return "\"" + s + "\"";
}

}  // namespace

long long ConsoleHost::StepSeconds(double seconds) {
    eng::Engine& e = engine();
    // `last` starts at 0, so a request for 0 seconds steps no frame. With frames of 0.1 s and 1 s
    // asked for, the loop ends once 0.999 s have been added up.
    double elapsed = 0.0, last = 0.0;
    long long frames = 0;
    // Within a hundredth of a frame counts as there: float frame times add up a little short.
    while (elapsed < seconds - 0.01 * last && !e.quitRequested()) {
        StepFrames(1);
        ++frames;
        const eng::TimeState& t = e.time();
        // When the game clock stands still the unscaled frame time is counted instead; otherwise a
        // paused game would keep this loop running for ever.
        last = t.frameDeltaTime > 0.0f ? t.frameDeltaTime : t.unscaledDeltaTime;
        if (!(last > 0.0)) last = 1.0 / 60.0;  // a frame of no time at all still moves on
        elapsed += last;
    }
    return frames;
}

Console::Console(ConsoleHost& host, std::ostream& out)
    : host_(host), out_(out), log_(std::make_shared<eng::MemoryLogSink>()) {
    // The sink is attached for the console's lifetime, and `log` conditions search what it has
    // gathered. The destructor needs the id to detach it again.
    logSinkId_ = eng::Log::AddSink(log_);
}

Console::~Console() {
    eng::Log::RemoveSink(logSinkId_);
}

// The two numbers in a row are the least and most arguments, not counting the command word; -1
// means no upper limit. Handlers index their words without checking, so these bounds must match
// what a handler reads. Rows of one name are tried in table order.
const std::vector<Console::Command>& Console::Commands() {
    static const std::vector<Command> table = {
        {"help", "", "list the commands", 0, 0, &Console::Help},
        {"frames", "N", "step N frames", 1, 1, &Console::Frames},
        {"seconds", "S", "step frames until S seconds of game time have passed", 1, 1,
         &Console::Seconds},
        {"press", "PATH", "click the button at PATH", 1, 1, &Console::Press},
        {"call", "PATH [TYPE.]METHOD [ARG]", "call METHOD on the object (or its TYPE component)", 2,
         3, &Console::Call},
        {"activate", "PATH true|false", "switch an object on or off", 2, 2, &Console::Activate},
        {"key", "CODE down|up|tap", "keyboard (a number or one letter)", 2, 2, &Console::Key},
        {"setkey", "int|float|string KEY VALUE", "write a setting", 3, 3, &Console::SetKey},
        {"delkeys", "", "delete every setting", 0, 0, &Console::DelKeys},
        {"getkey", "KEY", "print a setting", 1, 1, &Console::GetKey},
        {"active", "PATH", "print whether an object is active", 1, 1, &Console::Active},
        {"position", "PATH", "print an object's world position", 1, 1, &Console::Position},
        {"rotation", "PATH", "print an object's world rotation (Euler degrees)", 1, 1,
         &Console::Rotation},
        {"rect", "PATH", "print a UI object's window rectangle: left top width height (pixels)", 1,
         1, &Console::Rect},
        {"field", "PATH TYPE.FIELD", "print a field of the object's TYPE component", 2, 2,
         &Console::Field},
        {"field", "PATH TYPE NAME", "print a numeric field or readout (VehiclePhysics speed)", 3, 3,
         &Console::Field},
        {"count", "TYPE", "print how many components of a type are in play", 1, 1, &Console::Count},
        {"stats", "", "print the frame statistics so far (times, stages, draws, memory)", 0, 0,
         &Console::Stats},
        {"print", "TEXT", "print the text", 0, -1, &Console::Print},
        {"expect", "COND", "fail unless COND holds", 1, -1, &Console::Expect},
        {"wait", "COND [timeout S]", "step frames until COND holds (default 30 s)", 1, -1,
         &Console::Wait},
        {"screenshot", "FILE", "save the window's picture", 1, 1, &Console::Screenshot},
        {"quit", "", "stop the game", 0, 0, &Console::Quit},
    };
    return table;
}

std::string Console::HelpText() {
    std::ostringstream s;
    s << "console commands (one per line, # starts a comment):\n";
    for (const Command& c : Commands()) {
        std::string head = std::string(c.name) + (*c.synopsis ? " " : "") + c.synopsis;
        // Pads to column 37: a head of 10 characters gets 27 blanks. A head of 36 or more gets a
        // single blank and pushes its help text to the right.
        s << "  " << head << std::string(head.size() < 36 ? 37 - head.size() : 1, ' ') << c.help
          << "\n";
    }
    s << kConditions;
    return s.str();
}

// Returns false so that a handler can store its message and leave in one statement.
bool Console::Fail(const std::string& message) {
    error_ = message;
    return false;
}

// On null the error is already stored, so callers just return false.
eng::GameObject* Console::Need(const std::string& path) {
    eng::GameObject* o = FindPath(host_.engine(), path);
    if (!o) Fail("no object " + Quoted(path));
    return o;
}

// Quotes `line_` in the message, so it depends on Execute having stored the line before the
// handler runs.
bool Console::Number(const std::string& text, double lo, double hi, double& out) {
    std::string why;
    if (ReadNumber(text, lo, hi, out, why)) return true;
    return Fail("bad number in " + Quoted(line_) + ": " + why);
}

// For "Canvas/Menu/Play" the root is "Canvas" and the rest "Menu/Play". Several roots may share a
// name, so the search goes on past one that lacks the child and past an inactive match, returning
// the first active match. The first inactive one is the fallback, which lets a script name an
// object in order to switch it on.
eng::GameObject* Console::FindPath(eng::Engine& engine, const std::string& path) {
    std::string root = path.substr(0, path.find('/'));
    std::string rest = path.size() > root.size() ? path.substr(root.size() + 1) : "";
    eng::GameObject* fallback = nullptr;
    for (const auto& o : engine.objects()) {
        if (o->destroyed() || o->transform().parent() || o->name() != root) continue;
        eng::GameObject* found = o.get();
        if (!rest.empty()) {
            eng::Transform* t = o->transform().Find(rest);
            found = t ? &t->gameObject() : nullptr;
        }
        if (!found) continue;
        if (found->activeInHierarchy()) return found;
        if (!fallback) fallback = found;
    }
    if (fallback) return fallback;
    // Not a path from a root: any object of that name (active first).
    if (rest.empty()) {
        // A name without a slash may also belong to a nested object. The loop after this lookup
        // adds the objects it did not return, inactive ones included.
        if (auto* o = engine.FindObject(path)) return o;
        for (const auto& o : engine.objects())
            if (!o->destroyed() && o->name() == path) return o.get();
    }
    return nullptr;
}

// ---------------------------------------------------------------- conditions

Console::Verdict Console::Check(const Args& w, size_t i, std::string& why) {
    eng::Engine& e = host_.engine();
    // Counts the words from the condition's own keyword on: `near` needs 6, the keyword, a path,
    // three coordinates and a radius. A condition that is too short falls through to the last
    // return. Each branch tests its syntax before it looks up the object, because wait gives up at
    // once on Malformed but keeps stepping on Fails; the other order would hide a typing error
    // until the timeout.
    auto need = [&](size_t n) { return w.size() >= i + n; };
    auto malformed = [&](std::string text) {
        why = std::move(text);
        return Verdict::Malformed;
    };
    auto fails = [&](std::string text) {
        why = std::move(text);
        return Verdict::Fails;
    };
    if (!need(1)) return malformed("missing condition");
    const std::string& kind = w[i];
    if (kind == "active" && need(2)) {
        bool want = true;
        if (need(3) && !ParseBool(w[i + 2], want)) return malformed("expected true or false");
        eng::GameObject* o = FindPath(e, w[i + 1]);
        if (!o) return fails("no object " + Quoted(w[i + 1]));
        if (o->activeInHierarchy() != want)
            return fails(Quoted(w[i + 1]) + " is " +
                         (o->activeInHierarchy() ? "active" : "inactive"));
        return Verdict::Holds;
    }
    if (kind == "exists" && need(2)) {
        if (!FindPath(e, w[i + 1])) return fails("no object " + Quoted(w[i + 1]));
        return Verdict::Holds;
    }
    if (kind == "log" && need(2)) {
        if (!log_->Contains(w[i + 1])) return fails("the log has no line with " + Quoted(w[i + 1]));
        return Verdict::Holds;
    }
    if (kind == "near" && need(6)) {
        double v[4];
        for (int k = 0; k < 4; ++k) {
            std::string bad;
            // The fourth number is the radius and may not be negative; coordinates have no lower
            // bound.
            const double lo = k == 3 ? 0.0 : -HUGE_VAL;
            if (!ReadNumber(w[i + 2 + k], lo, HUGE_VAL, v[k], bad))
                return malformed("bad number in " + Quoted(line_) + ": " + bad);
        }
        eng::GameObject* o = FindPath(e, w[i + 1]);
        if (!o) return fails("no object " + Quoted(w[i + 1]));
        eng::Vec3 want(static_cast<float>(v[0]), static_cast<float>(v[1]),
                       static_cast<float>(v[2]));
        eng::Vec3 p = o->transform().position();
        // A point exactly on the radius still counts as near.
        if (glm::distance(p, want) > v[3]) {
            std::ostringstream s;
            s << Quoted(w[i + 1]) << " is at " << p.x << " " << p.y << " " << p.z;
            return fails(s.str());
        }
        return Verdict::Holds;
    }
    if (kind == "key" && need(4)) {
        if (!IsOperator(w[i + 2])) return malformed("unknown comparison " + Quoted(w[i + 2]));
        nlohmann::json v = KeyValue(w[i + 1]);
        if (!Compare(v, w[i + 2], w[i + 3]))
            return fails("key " + w[i + 1] + " is " + v.dump() + ", wanted " + w[i + 2] + " " +
                         w[i + 3]);
        return Verdict::Holds;
    }
    if (kind == "field" && need(5)) {
        if (!IsOperator(w[i + 3])) return malformed("unknown comparison " + Quoted(w[i + 3]));
        eng::GameObject* o = FindPath(e, w[i + 1]);
        if (!o) return fails("no object " + Quoted(w[i + 1]));
        nlohmann::json v;
        // A component or field that is missing is Fails, not Malformed, so wait keeps trying in
        // case the component is added later. `why` has been filled by the read.
        if (!ReadComponentValue(*o, w[i + 2], v, why)) return Verdict::Fails;
        if (!Compare(v, w[i + 3], w[i + 4]))
            return fails(w[i + 2] + " is " + v.dump() + ", wanted " + w[i + 3] + " " + w[i + 4]);
        return Verdict::Holds;
    }
    return malformed("unknown or incomplete condition " + Quoted(kind));
}

// ---------------------------------------------------------------- commands

bool Console::Help(const Args&) {
    out_ << HelpText() << "\n";
    return true;
}

bool Console::Frames(const Args& w) {
    long long n;
    std::string why;
    if (!ReadInteger(w[1], 0, kMaxRunFrames, n, why))
        return Fail("bad number in " + Quoted(line_) + ": " + why);
    host_.StepFrames(static_cast<int>(n));
    return true;
}

bool Console::Seconds(const Args& w) {
    double s;
    if (!Number(w[1], 0.0, kMaxRunSeconds, s)) return false;
    host_.StepSeconds(s);
    return true;
}

bool Console::Press(const Args& w) {
    eng::GameObject* o = Need(w[1]);
    if (!o) return false;
    // Press is called on the component directly, with no pointer involved, so the active and
    // enabled states have to be checked here.
    if (!o->activeInHierarchy()) return Fail(Quoted(w[1]) + " is not active");
    eng::Component* b = FindComponentOfType(*o, "Button");
    if (!b) return Fail(Quoted(w[1]) + " has no Button");
    if (!b->enabled()) return Fail("the button " + Quoted(w[1]) + " is disabled");
    eng::TypeRegistry::Call(*b, "Press");
    return true;
}

bool Console::Call(const Args& w) {
    eng::GameObject* o = Need(w[1]);
    if (!o) return false;
    // Stays default-constructed when the line has no argument and is passed on like that.
    eng::MethodArg arg;
    std::string why;
    if (w.size() == 4 && !ParseArg(w[3], arg, why))
        return Fail("bad number in " + Quoted(line_) + ": " + why);
    size_t dot = w[2].find('.');
    // The form without a type sends the message to the whole object and reports success whether or
    // not anything received it. Naming the type, as in `Button.Press`, turns a missing component
    // or method into an error.
    if (dot == std::string::npos) {
        o->SendMessage(w[2], arg);
        return true;
    }
    const std::string type = w[2].substr(0, dot), method = w[2].substr(dot + 1);
    eng::Component* c = FindComponentOfType(*o, type);
    if (!c) return Fail(Quoted(w[1]) + " has no component " + type);
    if (!eng::TypeRegistry::Call(*c, method, arg)) return Fail(type + " has no method " + method);
    return true;
}

bool Console::Activate(const Args& w) {
    eng::GameObject* o = Need(w[1]);
    if (!o) return false;
    bool on;
    if (!ParseBool(w[2], on)) return Fail("expected true or false, got " + Quoted(w[2]));
    o->SetActive(on);
    return true;
}

bool Console::Key(const Args& w) {
    if (w[2] != "down" && w[2] != "up" && w[2] != "tap") return Fail("expected down, up or tap");
    int code;
    // A single letter means its lower-case character code, so `W` and `w` both give 119. A digit
    // is read as a number: `5` is key code 5, not the character.
    if (w[1].size() == 1 && std::isalpha(static_cast<unsigned char>(w[1][0]))) {
        code = std::tolower(static_cast<unsigned char>(w[1][0]));
    } else {
        long long n;
        std::string why;
        if (!ReadInteger(w[1], 0, INT_MAX, n, why))
            return Fail("bad number in " + Quoted(line_) + ": " + why);
        code = static_cast<int>(n);
    }
    eng::Engine& e = host_.engine();
    if (w[2] == "down" || w[2] == "tap") e.input().SetKey(code, true);
    // A tap needs a frame between the two changes; without it the key would be up again before the
    // game ran a frame. After `down` alone this command leaves the key held until an `up`.
    if (w[2] == "tap") host_.StepFrames(1);
    if (w[2] == "up" || w[2] == "tap") e.input().SetKey(code, false);
    return true;
}

bool Console::SetKey(const Args& w) {
    std::string why;
    if (w[1] == "int") {
        long long n;
        if (!ReadInteger(w[3], INT_MIN, INT_MAX, n, why))
            return Fail("bad number in " + Quoted(line_) + ": " + why);
        eng::PlayerPrefs::SetInt(w[2], static_cast<int>(n));
    } else if (w[1] == "float") {
        double v;
        // The bounds are those of a float, so the cast below cannot overflow: 1e39 is refused.
        if (!Number(w[3], -FLT_MAX, FLT_MAX, v)) return false;
        eng::PlayerPrefs::SetFloat(w[2], static_cast<float>(v));
    } else if (w[1] == "string") {
        eng::PlayerPrefs::SetString(w[2], w[3]);
    } else {
        return Fail("expected int, float or string, got " + Quoted(w[1]));
    }
    return true;
}

bool Console::DelKeys(const Args&) {
    eng::PlayerPrefs::DeleteAll();
    return true;
}

bool Console::GetKey(const Args& w) {
    // A setting that does not exist prints as null and is not an error.
    out_ << w[1] << " = " << KeyValue(w[1]).dump() << "\n";
    return true;
}

bool Console::Active(const Args& w) {
    eng::GameObject* o = Need(w[1]);
    if (!o) return false;
    out_ << w[1] << " active = " << (o->activeInHierarchy() ? "true" : "false") << "\n";
    return true;
}

bool Console::Position(const Args& w) {
    eng::GameObject* o = Need(w[1]);
    if (!o) return false;
    eng::Vec3 p = o->transform().position();
    out_ << w[1] << " position = " << p.x << " " << p.y << " " << p.z << "\n";
    return true;
}

bool Console::Rotation(const Args& w) {
    eng::GameObject* o = Need(w[1]);
    if (!o) return false;
    eng::Vec3 r = o->transform().eulerAngles();
    out_ << w[1] << " rotation = " << r.x << " " << r.y << " " << r.z << "\n";
    return true;
}

bool Console::Rect(const Args& w) {
    eng::GameObject* o = Need(w[1]);
    if (!o) return false;
    auto* rect = o->GetComponent<eng::RectTransform>();
    if (!rect) return Fail(Quoted(w[1]) + " is not a UI object");
    // The corners are screen pixels from the bottom left; windows count from the top left.
    const auto c = rect->GetWorldCorners();
    const float height = static_cast<float>(host_.engine().input().screenHeight());
    // Corners 0 and 2 lie diagonally opposite. Taking the minimum and maximum keeps width and
    // height from turning negative when the object is mirrored.
    const float left = std::min(c[0].x, c[2].x), right = std::max(c[0].x, c[2].x);
    const float bottom = std::min(c[0].y, c[2].y), top = std::max(c[0].y, c[2].y);
    // Flips the vertical axis: in a window 720 pixels high, a rectangle from y = 100 to y = 160
    // has its top at 720 - 160 = 560 and a height of 60.
    out_ << w[1] << " rect = " << left << " " << height - top << " " << right - left << " "
         << top - bottom << "\n";
    return true;
}

bool Console::Field(const Args& w) {
    eng::GameObject* o = Need(w[1]);
    if (!o) return false;
    nlohmann::json v;
    std::string why;
    // The word count tells the two forms apart. With TYPE.FIELD any value is printed as JSON; with
    // TYPE and NAME apart the result must be a number.
    if (w.size() == 3) {
        if (!ReadComponentValue(*o, w[2], v, why)) return Fail(why);
        out_ << w[1] << " " << w[2] << " = " << v.dump() << "\n";
        return true;
    }
    if (!ReadComponentValue(*o, w[2], w[3], v, why)) return Fail(why);
    // Booleans become 1 or 0, so this form can read flags as numbers too.
    if (v.is_boolean()) v = v.get<bool>() ? 1 : 0;
    if (!v.is_number()) return Fail(w[2] + "." + w[3] + " is not a number: " + v.dump());
    out_ << w[1] << " " << w[2] << "." << w[3] << " = " << v.dump() << "\n";
    return true;
}

bool Console::Count(const Args& w) {
    long long n;
    std::string why;
    if (!CountComponents(host_.engine(), w[1], n, why)) return Fail(why);
    out_ << w[1] << " count = " << n << "\n";
    return true;
}

bool Console::Stats(const Args&) {
    const std::string report = host_.StatsReport();
    if (report.empty()) return Fail("no frame statistics are collected in this run");
    out_ << report;
    // Makes sure the next command's output starts on a line of its own.
    if (report.back() != '\n') out_ << "\n";
    return true;
}

bool Console::Print(const Args& w) {
    // The words are joined with single blanks, so a run of blanks survives only inside quotes.
    // Without arguments an empty line is printed.
    for (size_t i = 1; i < w.size(); ++i) out_ << (i > 1 ? " " : "") << w[i];
    out_ << "\n";
    return true;
}

bool Console::Expect(const Args& w) {
    std::string why;
    // Index 1 skips the command word. A malformed condition keeps its own message, so a typing
    // error does not read like a failed expectation.
    switch (Check(w, 1, why)) {
        case Verdict::Holds:
            return true;
        case Verdict::Malformed:
            return Fail(why);
        case Verdict::Fails:
            break;
    }
    return Fail("expectation failed: " + why);
}

bool Console::Wait(const Args& w) {
    double timeout = 30.0;
    Args cond = w;
    // Four words are the least that leave room for the command, one word of condition, `timeout`
    // and its number. The last two are cut off so that Check sees just the condition: `wait exists
    // Door timeout 5` becomes `wait exists Door`.
    if (cond.size() >= 4 && cond[cond.size() - 2] == "timeout") {
        if (!Number(cond.back(), 0.0, kMaxRunSeconds, timeout)) return false;
        cond.resize(cond.size() - 2);
    }
    eng::Engine& e = host_.engine();
    // Unscaled time goes on while the game is paused, so the timeout still works then.
    const double start = e.time().unscaledTime;
    std::string why;
    for (;;) {
        // Checked before the first step, so a condition that already holds costs no frame. After a
        // timeout or a quit, `why` still tells what the last check found.
        Verdict v = Check(cond, 1, why);
        if (v == Verdict::Holds) return true;
        if (v == Verdict::Malformed) return Fail(why);
        if (e.time().unscaledTime - start > timeout)
            return Fail("timed out after " + std::to_string(timeout) + " s: " + why);
        host_.StepFrames(1);
        // Tested before the next check, so a condition that comes true in the very frame the game
        // quits is still reported as a failure.
        if (e.quitRequested()) return Fail("the game quit while waiting: " + why);
    }
}

bool Console::Screenshot(const Args& w) {
    // A picture that could not be saved is noted in the output but does not fail the script, so
    // one script serves runs with and without a window.
    if (!host_.Screenshot(w[1])) out_ << "no screenshot (headless)\n";
    return true;
}

bool Console::Quit(const Args&) {
    // This is a request; Run sees it after this command and reads no further lines.
    host_.engine().Quit();
    return true;
}

// ---------------------------------------------------------------- running

bool Console::Execute(const std::string& line) {
    if (line.size() > kMaxLineLength)
        return Fail("the line is longer than " + std::to_string(kMaxLineLength) + " bytes");
    Args w = Tokenize(line);
    // Blank lines and pure comments succeed without touching the game.
    if (w.empty()) return true;
    // Must come before the handler is called, since number errors quote it.
    line_ = line;
    const std::vector<Command>& table = Commands();
    // A command may have several forms (rows of one name): the first whose arguments fit runs.
    const int argc = static_cast<int>(w.size()) - 1;
    // `named` keeps the first row of that name for the usage text when no form fits. `field Car
    // VehiclePhysics speed` has 3 arguments, passes over the two-argument row and runs the next;
    // `field Car` fits neither and gets the usage of the first.
    const Command* named = nullptr;
    const Command* fits = nullptr;
    for (const Command& c : table) {
        if (w[0] != c.name) continue;
        if (!named) named = &c;
        if (argc >= c.minArgs && (c.maxArgs < 0 || argc <= c.maxArgs)) {
            fits = &c;
            break;
        }
    }
    if (!named) return Fail("unknown or malformed command " + Quoted(line) + " (try help)");
    if (!fits)
        return Fail("unknown or malformed command " + Quoted(line) + " (usage: " + named->name +
                    (*named->synopsis ? " " : "") + named->synopsis + ")");
    auto it = fits;
    return (this->*(it->run))(w);
}

// Stops at the first line that fails and returns 1; reaching the end or a quit returns 0. Line
// numbers start at 1 and include blank lines and comments, to match an editor.
int Console::Run(std::istream& script, const std::string& sourceName) {
    lineNumber_ = 0;
    // One character more than the limit leaves room for the terminator, so a line of exactly
    // kMaxLineLength bytes is still accepted.
    std::string line(kMaxLineLength + 1, '\0');
    for (;;) {
        // Read at most one line's worth: a huge line is refused, not held in memory.
        script.getline(line.data(), static_cast<std::streamsize>(line.size()));
        const std::streamsize got = script.gcount();
        // An empty line has a count of 1, its newline, so a count of 0 on a failed stream means
        // there is nothing left to read.
        if (got == 0 && !script) break;
        ++lineNumber_;
        // getline fails without reaching the end when the buffer fills before a newline is found.
        // A last line without a newline reaches the end instead and is run normally.
        if (script.fail() && !script.eof()) {
            out_ << sourceName << ":" << lineNumber_ << ": the line is longer than "
                 << kMaxLineLength << " bytes\n";
            return 1;
        }
        // The buffer is reused, so the text is taken up to the terminator; what an earlier, longer
        // line left behind it is not picked up.
        std::string text(line.data(), std::strlen(line.data()));
        if (!Execute(text)) {
            out_ << sourceName << ":" << lineNumber_ << ": " << error_ << "\n" << std::flush;
            return 1;
        }
        out_.flush();  // whoever reads the script's output through a pipe sees each line as it
                       // comes
        if (host_.engine().quitRequested() || script.eof()) break;
    }
    return 0;
}

}  // namespace trayek
