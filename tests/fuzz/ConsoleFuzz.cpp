// The automation console: any bytes are split into lines and run against the sample scene. Bad
// lines must fail with one message; nothing may crash or hang. Each input may step at most a few
// hundred frames: past that the host stops the script, which ends any wait.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "app/Console.h"
#include "app/SampleScene.h"
#include "engine/core/Engine.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/PlayerPrefs.h"
#include "tests/fuzz/FuzzWorld.h"

namespace {

struct OutOfFrames {};  // not a std::exception: the console must not take it for a bad number

class BudgetHost : public trayek::ConsoleHost {
  public:
    explicit BudgetHost(trayek::fuzz::FuzzWorld& world) : world_(world) {}
    eng::Engine& engine() override { return world_.engine(); }
    void StepFrames(int frames) override {
        if (frames > kBudget - used_) throw OutOfFrames{};
        used_ += std::max(frames, 0);
        world_.runtime().RunFrames(frames);
    }
    bool Screenshot(const std::string&) override { return false; }

  private:
    static constexpr int kBudget = 300;
    trayek::fuzz::FuzzWorld& world_;
    int used_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto& world = trayek::fuzz::FuzzWorld::Get();
    world.engine().GetSystem<eng::SceneManager>()->LoadNow(trayek::kSampleSceneName,
                                                           eng::LoadSceneMode::Single);
    {
        BudgetHost host(world);
        std::ostringstream out;
        trayek::Console console(host, out);
        std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
        try {
            console.Run(in, "fuzz.txt");
        } catch (const OutOfFrames&) {
        }
    }
    eng::PlayerPrefs::DeleteAll();
    if (world.engine().quitRequested())
        world.Restart();  // a "quit" line ends that game for good
    else
        world.Reset();
    return 0;
}
