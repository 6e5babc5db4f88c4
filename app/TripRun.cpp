// The autopilot's trip works the menu the way a player does (steering buttons, a bus it owns or
// can buy, the two cities), lets the driving scene's autopilot drive, reports as it goes and
// leaves through the finish dialog's "No". Recording wraps each frame: presses made between
// frames and the autopilot's commands within them are noted against the frame they belong to.
#include "app/TripRun.h"

#include <fmt/format.h>
#include <cmath>
#include <fstream>

#include "app/TripTape.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Runtime.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Text.h"
#include "game/autopilot/Autopilot.h"
#include "game/autopilot/ObjectPath.h"
#include "game/common/Cities.h"
#include "game/common/SettingsKeys.h"
#include "game/common/Tags.h"
#include "game/frontend/MenuManager.h"
#include "game/traffic/CarAIController.h"
#include "game/trip/GameManager.h"

namespace trayek {

// Runs a trip from start to finish, records it, and plays a recording back to compare states.
// Autopilot moves on through WaitFor and Step; Step opens a tape frame, runs the runtime's frame
// and then notes its time, while Press queues what it pressed for the next frame. Replay feeds the
// same presses, commands and frame times to the engine and compares Snapshot texts. Both
// directions share baseFrame_, which turns engine frame numbers into tape frames counted from 1.
// BeginRecording or PrepareReplay has to come before the first scene loads, so that the settings
// match the start of the run.
struct TripRun::Recording {
    TripTape tape;
    std::vector<std::string> pending;  // presses made since the last frame
};

namespace {

// Searches depth first, testing a child before its descendants, and returns the first match. The
// starting object itself is not tested, and with duplicate names the earliest in child order wins.
eng::GameObject* FindNamedUnder(eng::Transform& t, const std::string& name) {
    for (eng::Transform* c : t.children()) {
        if (c->gameObject().name() == name) return &c->gameObject();
        if (eng::GameObject* o = FindNamedUnder(*c, name)) return o;
    }
    return nullptr;
}

// Seven numbers, position x y z and then rotation w x y z. Snapshots are compared as text, so a
// change of order or format here makes existing recordings fail their replay.
std::string Pose(const eng::Transform& t) {
    const eng::Vec3 p = t.position();
    const eng::Quat q = t.rotation();
    return fmt::format("{} {} {} {} {} {} {}", HexFloat(p.x), HexFloat(p.y), HexFloat(p.z),
                       HexFloat(q.w), HexFloat(q.x), HexFloat(q.y), HexFloat(q.z));
}

}  // namespace

TripRun::TripRun(eng::Runtime& runtime, std::ostream& out) : rt_(runtime), out_(out) {}

TripRun::~TripRun() {
    // The hooks are static and their lambdas hold this object's address, so they must be cleared
    // before it goes.
    DriverCommands::recorder = nullptr;
    DriverCommands::playback = nullptr;
}

// Builds one line of text that both the recorder and the replay produce, so equality of strings
// means equality of states. Parts that do not exist are left out: with no bus and no traffic it
// reads like "scenes Menu; money 5000; 0 cars". Cars are listed in the order the engine returns
// them, so that order has to repeat as well.
std::string TripRun::Snapshot(eng::Runtime& runtime) {
    eng::Engine& e = runtime.engine();
    std::string s = "scenes";
    for (eng::Scene* scene : e.loadedScenes()) s += " " + scene->name();
    s += fmt::format("; money {}", eng::PlayerPrefs::GetInt(SettingsKeys::Currency));
    if (eng::GameObject* bus = eng::GameObject::FindWithTag(tag::Player)) {
        s += "; bus " + Pose(bus->transform());
        if (auto* body = bus->GetComponent<eng::Rigidbody>()) {
            const eng::Vec3 v = body->velocity();
            s += fmt::format(" v {} {} {}", HexFloat(v.x), HexFloat(v.y), HexFloat(v.z));
        }
    }
    int cars = 0;
    for (CarAIController* car : e.FindObjectsOfType<CarAIController>()) {
        s += "; car " + car->gameObject().name() + " " + Pose(car->transform());
        ++cars;
    }
    s += fmt::format("; {} cars", cars);
    return s;
}

void TripRun::BeginRecording(uint32_t seed, const std::string& scene) {
    rec_ = std::make_unique<Recording>();
    TripTape& t = rec_->tape;
    t.version = GameVersion();
    t.seed = seed;
    t.scene = scene;
    if (eng::SettingsStore* store = eng::PlayerPrefs::installed())
        for (const std::string& key : store->Keys())
            if (const eng::SettingValue* v = store->Find(key)) t.settings.emplace_back(key, *v);
    // Files a command under the frame it was given in. With baseFrame_ 10, a command in engine
    // frame 12 has index 2 and goes to frames[1]. Commands from outside the recorded frames are
    // dropped.
    DriverCommands::recorder = [this](int64_t frame, const DriverCommand& c) {
        const int64_t index = frame - baseFrame_;
        if (!rec_ || index < 1 || index > static_cast<int64_t>(rec_->tape.frames.size())) return;
        rec_->tape.frames[static_cast<size_t>(index - 1)].driving.push_back(c);
    };
    baseFrame_ = -1;  // set at the first step
}

// Every frame of an autopilot run goes through here; a frame run by another way would be absent
// from the tape and shift all later indices.
void TripRun::Step() {
    eng::Engine& e = rt_.engine();
    if (rec_) {
        // Taken before the frame runs, so that the first recorded frame gets index 1.
        if (baseFrame_ < 0) baseFrame_ = e.time().frameCount;
        TripTape::Frame f;
        f.presses = std::move(rec_->pending);
        rec_->pending.clear();
        // The tape frame must exist before the runtime's frame starts, because the recorder hook
        // adds the autopilot's commands to it while that frame runs.
        rec_->tape.frames.push_back(std::move(f));
    }
    rt_.Frame();
    // The frame's time is known only once it has run, so it is filled in afterwards.
    if (rec_) rec_->tape.frames.back().dt = e.time().unscaledDeltaTime;
}

bool TripRun::Press(const std::string& path) {
    eng::GameObject* o = FindObjectPath(rt_.engine(), path);
    if (!PressButton(o)) return false;
    // Noted only after the press succeeded, and by the object's own path, since a replay fails on
    // a button it cannot press.
    if (rec_) rec_->pending.push_back(ObjectPath(*o));
    return true;
}

// Looks a button up by name anywhere below root, then hands its full path to Press, so that the
// press is recorded like any other. False when the root, the name or the press fails.
bool TripRun::PressNamed(const std::string& root, const std::string& name) {
    eng::GameObject* top = FindObjectPath(rt_.engine(), root);
    eng::GameObject* o = top ? FindNamedUnder(top->transform(), name) : nullptr;
    return o && Press(ObjectPath(*o));
}

// Steps frames until the condition holds. It is tested before the first step, so one that already
// holds costs no frame, and then once after each frame, which lets callers report or press buttons
// from inside it. The limit is game time, not wall-clock time; false also means that the runtime
// stopped running.
bool TripRun::WaitFor(double seconds, const std::function<bool()>& done) {
    eng::Engine& e = rt_.engine();
    const double until = e.time().time + seconds;
    while (!done()) {
        if (e.time().time > until || !rt_.running()) return false;
        Step();
    }
    return true;
}

// Returns the failing exit code, so callers can report and leave in one statement.
int TripRun::Fail(const std::string& message) {
    out_ << "autopilot: " << message << "\n" << std::flush;
    eng::Log::Error("autopilot: " + message);
    return 1;
}

// Goes through menu, drive and finish dialog in that order; each stage that cannot go on returns
// through Fail. A step follows the presses, so that the game handles one before the next state is
// read.
int TripRun::Autopilot(const TripRunOptions& o) {
    eng::Engine& e = rt_.engine();
    trayek::Autopilot::engageOnStart = true;
    for (int i = 0; i < 2; ++i) Step();

    // Without a menu the choices are skipped and the run goes straight to waiting for the driving
    // scene, which covers a start in that scene.
    if (auto* menu = e.FindObjectOfType<MenuManager>()) {
        Step();
        out_ << "menu: money " << (menu->Uang ? menu->Uang->text : "?") << "\n";
        // The steering buttons, which the autopilot works.
        if (!PressNamed("CanvasMenu", "TombolKemudi") || !PressNamed("CanvasMenu", "KemudiTombol"))
            return Fail("the menu has no steering-button choice");
        if (!PressNamed("CanvasMenu", "TombolGarasi")) return Fail("the menu has no garage tab");
        Step();
        // The first bus on show that is owned, or that the money buys.
        bool chosen = false;
        // Each pass looks at one bus. The bound allows one pass more than there are prices: with 3
        // buses, 4 passes, enough to go round once from any of them.
        for (size_t tries = 0; tries <= menu->Values.size() && !chosen; ++tries) {
            // An active Play object is what marks the bus on show as owned.
            const bool owned = menu->Play && menu->Play->activeInHierarchy();
            const int price = menu->ID >= 0 && menu->ID < static_cast<int>(menu->Values.size())
                                  ? menu->Values[static_cast<size_t>(menu->ID)]
                                  : 0;
            const int money = eng::PlayerPrefs::GetInt(SettingsKeys::Currency);
            if (!owned && money >= price) {
                if (!PressNamed("CanvasMenu", "TombolBeli")) return Fail("no buy button");
                out_ << "menu: bought bus " << menu->ID << " for " << price << "\n";
                Step();
            }
            // Asked again instead of using owned, which was read before a purchase that may just
            // have been made.
            if (menu->Play && menu->Play->activeInHierarchy()) {
                out_ << "menu: bus " << menu->ID << " selected\n";
                if (!PressNamed("CanvasMenu", "TombolPilih")) return Fail("no select button");
                chosen = true;
            } else if (!PressNamed("CanvasMenu", "TombolNext")) {
                // No next button to press: the loop ends with nothing chosen, and the check after
                // it reports the failure.
                break;
            }
            Step();
        }
        if (!chosen) return Fail("no bus is owned and the money buys none");
        Step();
        out_ << "menu: trip from " << std::string(Cities::WordOf(o.origin)) << " to "
             << std::string(Cities::WordOf(o.destination)) << "\n";
        if (!Press(fmt::format("CanvasMenu/PanelMap/PanelOrigin/Origin{}", o.origin)))
            return Fail(fmt::format("origin {} cannot be chosen", o.origin));
        // The origin's press gets a frame of its own before the destination is looked up and
        // pressed.
        Step();
        if (!Press(
                fmt::format("CanvasMenu/PanelMap/PanelDestination/Destination{}", o.destination)))
            return Fail(fmt::format("destination {} cannot be chosen", o.destination));
    }

    trayek::Autopilot* pilot = nullptr;
    GameManager* gm = nullptr;
    // Both objects must be present in the same frame, since everything below uses the two pointers
    // without further tests.
    if (!WaitFor(120.0, [&] {
            pilot = e.FindObjectOfType<trayek::Autopilot>();
            gm = e.FindObjectOfType<GameManager>();
            return pilot && gm;
        }))
        return Fail("the driving scene did not load");
    out_ << "play: the autopilot drives\n" << std::flush;

    // Starting at the current time makes the first report due as soon as the pilot leaves its
    // Waiting state; later ones fall due 10 game seconds apart.
    double nextReport = e.time().time;
    const bool done = WaitFor(o.timeoutSeconds, [&] {
        if (!pilot->finished && pilot->state != trayek::Autopilot::State::Waiting &&
            e.time().time >= nextReport) {
            out_ << fmt::format("play: tile {}, {:.0f} m to go, fare {}, {:.0f} km/h, {}\n",
                                pilot->tile, pilot->distanceToGo, pilot->fare,
                                std::abs(pilot->speed) * 3.6f, pilot->StateName())
                 << std::flush;
            nextReport += 10.0;
        }
        // The pilot being finished is not enough: the dialog must be on screen too, because its
        // buttons are pressed next.
        return pilot->finished && gm->PanelFinish && gm->PanelFinish->activeInHierarchy();
    });
    if (!done)
        return Fail(
            fmt::format("the trip did not finish within {:.0f} s (tile {}, {:.0f} m to go, "
                        "{})",
                        o.timeoutSeconds, pilot->tile, pilot->distanceToGo, pilot->StateName()));
    out_ << fmt::format("play: arrived; boarded {} stops, {} map changes, {} ferries; fare {}\n",
                        pilot->stopsBoarded, pilot->mapChanges, pilot->ferries, gm->TotalGaji);
    // The number of frames so far is also the 1-based number of the last one, so after 500 frames
    // the state is stored under 500 and Replay compares it once it has played frames[499]. It is
    // taken before the dialog is answered.
    if (rec_) rec_->tape.snapshots[static_cast<int64_t>(rec_->tape.frames.size())] = Snapshot(rt_);
    const std::string finishPath = ObjectPath(*gm->PanelFinish);
    if (o.finishWithAdvert) {
        // "Yes" shows the rewarded advert; one that is not ready yet is asked for again, as a
        // player presses again.
        double nextPress = e.time().time;
        // The condition does the pressing itself, at most once every 5 game seconds and only while
        // the dialog is up and not yet paid. The menu is tested first, so that once it is back the
        // lambda returns without reading gm, which belongs to the driving scene.
        if (!WaitFor(300.0, [&] {
                if (e.FindObjectOfType<MenuManager>()) return true;
                if (e.time().time >= nextPress && gm->PanelFinish->activeInHierarchy() &&
                    !gm->finishPaid) {
                    PressNamed(finishPath, "TombolFinishYes");
                    nextPress = e.time().time + 5.0;
                }
                return false;
            }))
            return Fail("the rewarded advert did not finish the trip");
        out_ << "play: finished through the rewarded advert\n";
    } else {
        if (!PressNamed(finishPath, "TombolFinishNo"))
            return Fail("the finish dialog has no \"No\"");
        if (!WaitFor(120.0, [&] { return e.FindObjectOfType<MenuManager>() != nullptr; }))
            return Fail("the menu did not come back");
    }
    for (int i = 0; i < 2; ++i) Step();
    auto* menu = e.FindObjectOfType<MenuManager>();
    out_ << "menu: money " << (menu && menu->Uang ? menu->Uang->text : "?") << "\n";

    // Reached only by a completed trip; a run that failed earlier writes no file.
    if (rec_) {
        rec_->tape.snapshots[static_cast<int64_t>(rec_->tape.frames.size())] = Snapshot(rt_);
        rec_->tape.bus = eng::PlayerPrefs::GetInt(SettingsKeys::CarID);
        rec_->tape.origin = std::string(Cities::WordOf(o.origin));
        rec_->tape.destination = std::string(Cities::WordOf(o.destination));
        // Binary mode keeps each newline a single byte, so the file holds exactly the text that
        // the checksum was made from.
        std::ofstream file(o.recordPath, std::ios::binary | std::ios::trunc);
        file << rec_->tape.Write();
        file.close();
        // Tested after close, because buffered output may fail only when it is flushed. A file
        // that could not be opened ends up here as well.
        if (!file) return Fail("cannot write the recording \"" + o.recordPath + "\"");
        out_ << "recorded " << rec_->tape.frames.size() << " frames to " << o.recordPath << "\n";
    }
    out_ << "autopilot: trip complete\n" << std::flush;
    return 0;
}

void TripRun::PrepareReplay(const TripTape& tape) {
    // Keys missing from the tape must be missing in the replay too. This empties whatever store is
    // installed, so the in-memory one has to be in place before the call.
    eng::PlayerPrefs::DeleteAll();
    // Each value goes back under the type it was recorded with: int, float, or else string.
    for (const auto& [key, value] : tape.settings) {
        if (const auto* i = std::get_if<int32_t>(&value))
            eng::PlayerPrefs::SetInt(key, *i);
        else if (const auto* f = std::get_if<float>(&value))
            eng::PlayerPrefs::SetFloat(key, *f);
        else
            eng::PlayerPrefs::SetString(key, std::get<std::string>(value));
    }
}

int TripRun::Replay(const TripTape& tape) {
    eng::Engine& e = rt_.engine();
    // Must be read before the first replayed frame, as Step does when recording, or the commands
    // would land in the wrong frames.
    baseFrame_ = e.time().frameCount;
    // The inverse of the recorder hook, with the same index rule; frames beyond the tape get no
    // commands. The hook refers to the tape and stays installed until the destructor runs, so the
    // tape must live as long as frames are run.
    DriverCommands::playback = [this, &tape](int64_t frame) {
        const int64_t index = frame - baseFrame_;
        if (index < 1 || index > static_cast<int64_t>(tape.frames.size()))
            return std::vector<DriverCommand>{};
        return tape.frames[static_cast<size_t>(index - 1)].driving;
    };
    size_t matched = 0;
    for (size_t i = 0; i < tape.frames.size(); ++i) {
        const TripTape::Frame& f = tape.frames[i];
        // Presses come before the frame, as they did in the recording. The first one that fails
        // ends the replay, since every later state would differ anyway.
        for (const std::string& path : f.presses)
            if (!PressButton(FindObjectPath(e, path)))
                return Fail(
                    fmt::format("replay: frame {}: the button \"{}\" cannot be pressed; "
                                "the replay has left the recorded trip",
                                i + 1, path));
        // The recorded time is passed in rather than measured; a different time step would move
        // the simulation off the recorded states.
        e.Frame(f.dt);
        auto it = tape.snapshots.find(static_cast<int64_t>(i + 1));
        if (it == tape.snapshots.end()) continue;
        const std::string now = Snapshot(rt_);
        if (now != it->second) {
            // Finds the first differing character to show some text around it. A difference at 100
            // gives from 60, so characters 60 to 139 are shown; one at 10 starts from 0. If one
            // text is a prefix of the other, at stops at the shorter length, so substr stays in
            // range for both.
            size_t at = 0;
            while (at < now.size() && at < it->second.size() && now[at] == it->second[at]) ++at;
            const size_t from = at > 40 ? at - 40 : 0;
            return Fail(
                fmt::format("replay: frame {} differs from the recording near \"...{}\" "
                            "(recorded \"...{}\")",
                            i + 1, now.substr(from, 80), it->second.substr(from, 80)));
        }
        ++matched;
        out_ << "replay: frame " << i + 1 << " matches: " << now.substr(0, 160) << "\n";
    }
    out_ << fmt::format("replay: {} frames, {} recorded states reached exactly\n",
                        tape.frames.size(), matched)
         << std::flush;
    return 0;
}

}  // namespace trayek
