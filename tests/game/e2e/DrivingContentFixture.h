// The built driving content on the real headless runtime: the content is written into a
// temporary folder by its builder, then a runtime with every system (physics, audio, rendering
// and UI on their null backends, a real settings store) reads it like the game does.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/math/Math.h"
#include "tests/common/TempDir.h"

namespace eng {
class Engine;
class GameObject;
class Runtime;
}  // namespace eng
namespace pkg {
class VehiclePhysics;
}  // namespace pkg

namespace trayek {
class GameManager;
}

namespace trayek::testing {

/// Writes the content once into `dir` (an empty engine of its own runs the builder).
bool BuildContentInto(const std::filesystem::path& dir);

class DrivingContentTest : public ::testing::Test {
  protected:
    DrivingContentTest();
    ~DrivingContentTest() override;

    /// Starts the runtime on the built content and loads "Play" for a trip between two cities
    /// (numbers 1..8) in bus `carID`, steering with the on-screen buttons.
    bool StartTrip(int origin = 1, int destination = 2, int carID = 0);
    eng::Engine& engine();
    /// One frame of 1/60 s.
    void Step(int frames = 1);
    /// Steps until `done` holds, at most `seconds`; false if it never did.
    bool StepUntil(const std::function<bool()>& done, float seconds);
    /// Loads "Terrain n" beside "Play" unless the trip has loaded it already.
    bool LoadTile(int n);
    /// Error lines logged since the test began.
    std::vector<std::string> Errors();

    eng::testing::TempDir tempDir;  // removed after the runtime has closed its store
    std::filesystem::path temp;
    std::filesystem::path contentDir;
    eng::ScopedLogCapture log;
    std::unique_ptr<eng::Runtime> runtime;
    GameManager* trip = nullptr;
    eng::GameObject* bus = nullptr;
    pkg::VehiclePhysics* vehicle = nullptr;
};

}  // namespace trayek::testing
