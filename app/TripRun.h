// Runs of a whole trip without a player: the autopilot's trip from the menu to the finish
// (--autopilot), optionally recorded (--record), and the headless replay of a recording
// (--replay) that must reach the recorded states exactly.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

namespace eng {
class Runtime;
}  // namespace eng

namespace trayek {

struct TripTape;

struct TripRunOptions {
    int origin = 1;  // city numbers 1..8
    int destination = 2;
    double timeoutSeconds = 3600.0;  // game time the trip may take at most
    std::string recordPath;          // empty: no recording
    bool finishWithAdvert = false;   // leave through "Yes" (the rewarded advert) instead of "No"
};

class TripRun {
  public:
    TripRun(eng::Runtime& runtime, std::ostream& out);
    ~TripRun();

    /// Before the first scene loads: notes the settings and the seed when recording.
    void BeginRecording(uint32_t seed, const std::string& scene);
    /// One trip by the autopilot from the current scene (the menu, or the driving scene);
    /// the process exit code.
    int Autopilot(const TripRunOptions& options);

    /// Before the first scene loads: puts the recorded settings into the (in-memory) store.
    static void PrepareReplay(const TripTape& tape);
    /// Plays the tape back to its end and compares every recorded state; the exit code.
    int Replay(const TripTape& tape);

    /// The state a replay must reach again: the scenes, the money, the bus's and every traffic
    /// car's pose, every float written to the bit.
    static std::string Snapshot(eng::Runtime& runtime);

  private:
    void Step();
    bool Press(const std::string& path);
    bool PressNamed(const std::string& root, const std::string& name);
    bool WaitFor(double seconds, const std::function<bool()>& done);
    int Fail(const std::string& message);

    eng::Runtime& rt_;
    std::ostream& out_;
    struct Recording;
    std::unique_ptr<Recording> rec_;
    int64_t baseFrame_ = 0;
};

}  // namespace trayek
