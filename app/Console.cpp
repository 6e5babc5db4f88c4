// The automation console; the commands are listed in kHelp.
#include "app/Console.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/store/SettingsStore.h"

namespace trayek {
namespace {

const char* kHelp = R"(console commands (one per line, # starts a comment):
  frames N | seconds S                 step the game
  press PATH                           click the button at PATH
  call PATH METHOD [ARG]               call METHOD on every component of the object
  call PATH TYPE.METHOD [ARG]          call METHOD on the object's TYPE component
  activate PATH true|false             switch an object on or off
  key CODE down|up|tap                 keyboard (a number or one letter)
  setkey int|float|string KEY VALUE    write a setting;  delkeys  deletes them all
  getkey KEY | active PATH | position PATH | field PATH TYPE.FIELD   print a value
  print TEXT | screenshot FILE | quit
  expect COND                          fail unless COND holds
  wait COND [timeout S]                step frames until COND holds (default 30 s)
COND: active PATH [true|false] | exists PATH | log TEXT | near PATH X Y Z R
      key KEY OP VALUE | field PATH TYPE.FIELD OP VALUE   (OP: == != < > <= >=))";

std::vector<std::string> Tokenize(const std::string& line) {
    std::vector<std::string> out;
    std::string cur;
    bool quoted = false, any = false;
    for (char c : line) {
        if (c == '"') {
            quoted = !quoted;
            any = true;
        } else if (!quoted && (c == ' ' || c == '\t')) {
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

eng::MethodArg ParseArg(const std::string& s) {
    char* end = nullptr;
    long i = std::strtol(s.c_str(), &end, 10);
    if (!s.empty() && *end == '\0') return static_cast<int>(i);
    float f = std::strtof(s.c_str(), &end);
    if (!s.empty() && *end == '\0') return f;
    return s;
}

bool ParseBool(const std::string& s, bool& out) {
    if (s == "true" || s == "1" || s == "on") return out = true, true;
    if (s == "false" || s == "0" || s == "off") return out = false, true;
    return false;
}

bool Compare(const nlohmann::json& actual, const std::string& op, const std::string& expectedText) {
    nlohmann::json expected = nlohmann::json::parse(expectedText, nullptr, false);
    if (expected.is_discarded()) expected = expectedText;
    if (actual.is_number() && expected.is_number()) {
        double a = actual.get<double>(), b = expected.get<double>();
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

nlohmann::json KeyValue(const std::string& key) {
    // The store keeps one type per key; report what is there.
    eng::SettingsStore* store = eng::PlayerPrefs::installed();
    const eng::SettingValue* v = store ? store->Find(key) : nullptr;
    if (!v) return nullptr;
    return std::visit([](const auto& x) { return nlohmann::json(x); }, *v);
}

}  // namespace

Console::Console(ConsoleHost& host, std::ostream& out)
    : host_(host), out_(out), log_(std::make_shared<eng::MemoryLogSink>()) {
    logSinkId_ = eng::Log::AddSink(log_);
}

Console::~Console() {
    eng::Log::RemoveSink(logSinkId_);
}

bool Console::Fail(const std::string& message) {
    error_ = message;
    return false;
}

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
        if (auto* o = engine.FindObject(path)) return o;
        for (const auto& o : engine.objects())
            if (!o->destroyed() && o->name() == path) return o.get();
    }
    return nullptr;
}

namespace {
eng::Component* FindComponent(eng::GameObject& o, const std::string& type) {
    for (const auto& c : o.components()) {
        const eng::TypeInfo* info = eng::TypeRegistry::Get().Of(*c);
        for (; info; info = info->base)
            if (info->name == type) return c.get();
    }
    return nullptr;
}

bool ReadField(eng::GameObject& o, const std::string& fieldPath, nlohmann::json& out,
               std::string& why) {
    size_t dot = fieldPath.find('.');
    if (dot == std::string::npos)
        return why = "expected TYPE.FIELD, got \"" + fieldPath + "\"", false;
    eng::Component* c = FindComponent(o, fieldPath.substr(0, dot));
    if (!c) return why = "\"" + o.name() + "\" has no component " + fieldPath.substr(0, dot), false;
    const eng::FieldInfo* f = eng::TypeRegistry::Get().Of(*c)->FindField(fieldPath.substr(dot + 1));
    if (!f)
        return why = fieldPath.substr(0, dot) + " has no field " + fieldPath.substr(dot + 1), false;
    eng::WriteContext ctx;
    ctx.objectRef = [](const eng::GameObject* g) -> nlohmann::json {
        return g ? nlohmann::json(g->name()) : nlohmann::json(nullptr);
    };
    ctx.componentRef = [](const eng::Component* k) -> nlohmann::json {
        return k ? nlohmann::json(k->name()) : nlohmann::json(nullptr);
    };
    f->write(*c, ctx, out);
    return true;
}
}  // namespace

bool Console::Check(const std::vector<std::string>& w, size_t i, std::string& why) {
    eng::Engine& e = host_.engine();
    auto need = [&](size_t n) { return w.size() >= i + n; };
    if (!need(1)) return why = "missing condition", false;
    const std::string& kind = w[i];
    if (kind == "active" && need(2)) {
        bool want = true;
        if (need(3) && !ParseBool(w[i + 2], want)) return why = "expected true or false", false;
        eng::GameObject* o = FindPath(e, w[i + 1]);
        if (!o) return why = "no object \"" + w[i + 1] + "\"", false;
        if (o->activeInHierarchy() != want)
            return why = "\"" + w[i + 1] + "\" is " +
                         (o->activeInHierarchy() ? "active" : "inactive"),
                   false;
        return true;
    }
    if (kind == "exists" && need(2)) {
        if (!FindPath(e, w[i + 1])) return why = "no object \"" + w[i + 1] + "\"", false;
        return true;
    }
    if (kind == "log" && need(2)) {
        if (!log_->Contains(w[i + 1]))
            return why = "the log has no line with \"" + w[i + 1] + "\"", false;
        return true;
    }
    if (kind == "near" && need(6)) {
        eng::GameObject* o = FindPath(e, w[i + 1]);
        if (!o) return why = "no object \"" + w[i + 1] + "\"", false;
        eng::Vec3 want(std::stof(w[i + 2]), std::stof(w[i + 3]), std::stof(w[i + 4]));
        eng::Vec3 p = o->transform().position();
        if (glm::distance(p, want) > std::stof(w[i + 5])) {
            std::ostringstream s;
            s << "\"" << w[i + 1] << "\" is at " << p.x << " " << p.y << " " << p.z;
            return why = s.str(), false;
        }
        return true;
    }
    if (kind == "key" && need(4)) {
        nlohmann::json v = KeyValue(w[i + 1]);
        if (!Compare(v, w[i + 2], w[i + 3]))
            return why = "key " + w[i + 1] + " is " + v.dump() + ", wanted " + w[i + 2] + " " +
                         w[i + 3],
                   false;
        return true;
    }
    if (kind == "field" && need(5)) {
        eng::GameObject* o = FindPath(e, w[i + 1]);
        if (!o) return why = "no object \"" + w[i + 1] + "\"", false;
        nlohmann::json v;
        if (!ReadField(*o, w[i + 2], v, why)) return false;
        if (!Compare(v, w[i + 3], w[i + 4]))
            return why = w[i + 2] + " is " + v.dump() + ", wanted " + w[i + 3] + " " + w[i + 4],
                   false;
        return true;
    }
    return why = "unknown or incomplete condition \"" + kind + "\"", false;
}

bool Console::Wait(const std::vector<std::string>& w) {
    float timeout = 30.0f;
    std::vector<std::string> cond = w;
    if (cond.size() >= 4 && cond[cond.size() - 2] == "timeout") {
        timeout = std::stof(cond.back());
        // NaN would never time out.
        if (!std::isfinite(timeout) || timeout < 0.0f)
            return Fail("expected a timeout of 0 seconds or more, got \"" + cond.back() + "\"");
        cond.resize(cond.size() - 2);
    }
    eng::Engine& e = host_.engine();
    double start = e.time().unscaledTime;
    std::string why;
    while (!Check(cond, 1, why)) {
        if (why.rfind("unknown", 0) == 0 || why.rfind("missing", 0) == 0 ||
            why.rfind("expected", 0) == 0)
            return Fail(why);
        if (e.time().unscaledTime - start > timeout)
            return Fail("timed out after " + std::to_string(timeout) + " s: " + why);
        host_.StepFrames(1);
        if (e.quitRequested()) return Fail("the game quit while waiting: " + why);
    }
    return true;
}

bool Console::Execute(const std::string& line) {
    std::vector<std::string> w = Tokenize(line);
    if (w.empty()) return true;
    eng::Engine& e = host_.engine();
    const std::string& cmd = w[0];
    auto argc = w.size() - 1;
    try {
        if (cmd == "help") {
            out_ << kHelp << "\n";
        } else if (cmd == "frames" && argc == 1) {
            host_.StepFrames(std::stoi(w[1]));
        } else if (cmd == "seconds" && argc == 1) {
            const double frames = std::ceil(std::stod(w[1]) / e.config().headlessFrameTime - 1e-4);
            // The frame count must be an int: a plain conversion of more (or of NaN) is undefined.
            if (!(frames >= 0.0 && frames <= std::numeric_limits<int>::max()))
                return Fail("expected a number of seconds from 0 to " +
                            std::to_string(static_cast<long long>(std::numeric_limits<int>::max() *
                                                                  e.config().headlessFrameTime)) +
                            ", got \"" + w[1] + "\"");
            host_.StepFrames(static_cast<int>(frames));
        } else if (cmd == "press" && argc == 1) {
            eng::GameObject* o = FindPath(e, w[1]);
            if (!o) return Fail("no object \"" + w[1] + "\"");
            if (!o->activeInHierarchy()) return Fail("\"" + w[1] + "\" is not active");
            eng::Component* b = FindComponent(*o, "Button");
            if (!b) return Fail("\"" + w[1] + "\" has no Button");
            if (!b->enabled()) return Fail("the button \"" + w[1] + "\" is disabled");
            eng::TypeRegistry::Call(*b, "Press");
        } else if (cmd == "call" && (argc == 2 || argc == 3)) {
            eng::GameObject* o = FindPath(e, w[1]);
            if (!o) return Fail("no object \"" + w[1] + "\"");
            eng::MethodArg arg = argc == 3 ? ParseArg(w[3]) : eng::MethodArg{};
            size_t dot = w[2].find('.');
            if (dot == std::string::npos) {
                o->SendMessage(w[2], arg);
            } else {
                eng::Component* c = FindComponent(*o, w[2].substr(0, dot));
                if (!c) return Fail("\"" + w[1] + "\" has no component " + w[2].substr(0, dot));
                if (!eng::TypeRegistry::Call(*c, w[2].substr(dot + 1), arg))
                    return Fail(w[2].substr(0, dot) + " has no method " + w[2].substr(dot + 1));
            }
        } else if (cmd == "activate" && argc == 2) {
            eng::GameObject* o = FindPath(e, w[1]);
            bool on;
            if (!o) return Fail("no object \"" + w[1] + "\"");
            if (!ParseBool(w[2], on)) return Fail("expected true or false, got \"" + w[2] + "\"");
            o->SetActive(on);
        } else if (cmd == "key" && argc == 2) {
            int code = w[1].size() == 1 && std::isalpha(static_cast<unsigned char>(w[1][0]))
                           ? std::tolower(static_cast<unsigned char>(w[1][0]))
                           : std::stoi(w[1]);
            if (w[2] == "down" || w[2] == "tap") e.input().SetKey(code, true);
            if (w[2] == "tap") host_.StepFrames(1);
            if (w[2] == "up" || w[2] == "tap") e.input().SetKey(code, false);
            if (w[2] != "down" && w[2] != "up" && w[2] != "tap")
                return Fail("expected down, up or tap");
        } else if (cmd == "setkey" && argc == 3) {
            if (w[1] == "int")
                eng::PlayerPrefs::SetInt(w[2], std::stoi(w[3]));
            else if (w[1] == "float")
                eng::PlayerPrefs::SetFloat(w[2], std::stof(w[3]));
            else if (w[1] == "string")
                eng::PlayerPrefs::SetString(w[2], w[3]);
            else
                return Fail("expected int, float or string, got \"" + w[1] + "\"");
        } else if (cmd == "delkeys" && argc == 0) {
            eng::PlayerPrefs::DeleteAll();
        } else if (cmd == "getkey" && argc == 1) {
            out_ << w[1] << " = " << KeyValue(w[1]).dump() << "\n";
        } else if (cmd == "active" && argc == 1) {
            eng::GameObject* o = FindPath(e, w[1]);
            if (!o) return Fail("no object \"" + w[1] + "\"");
            out_ << w[1] << " active = " << (o->activeInHierarchy() ? "true" : "false") << "\n";
        } else if (cmd == "position" && argc == 1) {
            eng::GameObject* o = FindPath(e, w[1]);
            if (!o) return Fail("no object \"" + w[1] + "\"");
            eng::Vec3 p = o->transform().position();
            out_ << w[1] << " position = " << p.x << " " << p.y << " " << p.z << "\n";
        } else if (cmd == "field" && argc == 2) {
            eng::GameObject* o = FindPath(e, w[1]);
            if (!o) return Fail("no object \"" + w[1] + "\"");
            nlohmann::json v;
            std::string why;
            if (!ReadField(*o, w[2], v, why)) return Fail(why);
            out_ << w[1] << " " << w[2] << " = " << v.dump() << "\n";
        } else if (cmd == "print") {
            for (size_t i = 1; i < w.size(); ++i) out_ << (i > 1 ? " " : "") << w[i];
            out_ << "\n";
        } else if (cmd == "expect") {
            std::string why;
            if (!Check(w, 1, why)) return Fail("expectation failed: " + why);
        } else if (cmd == "wait") {
            return Wait(w);
        } else if (cmd == "screenshot" && argc == 1) {
            if (!host_.Screenshot(w[1])) out_ << "no screenshot (headless)\n";
        } else if (cmd == "quit" && argc == 0) {
            e.Quit();
        } else {
            return Fail("unknown or malformed command \"" + line + "\" (try help)");
        }
    } catch (const std::exception&) {
        return Fail("bad number in \"" + line + "\"");
    }
    return true;
}

int Console::Run(std::istream& script, const std::string& sourceName) {
    std::string line;
    lineNumber_ = 0;
    while (std::getline(script, line)) {
        ++lineNumber_;
        if (!Execute(line)) {
            out_ << sourceName << ":" << lineNumber_ << ": " << error_ << "\n";
            return 1;
        }
        if (host_.engine().quitRequested()) break;
    }
    return 0;
}

}  // namespace trayek
