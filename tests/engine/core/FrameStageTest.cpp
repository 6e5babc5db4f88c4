// The frame runs its stages in the order of FrameStage, whatever order the systems were added in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"

using namespace eng;

namespace {

// Writes stage calls and component hooks into one shared list of strings, so that the order within
// a frame can be compared as a whole. StageRecorder notes the stages that the engine runs on it,
// HookRecorder the update hooks of a component, and both go through Trace. The fixture owns the
// list and points this variable at it for the length of one test. Tests run one frame first so
// that Start is over, clear the list, and then look at the next frame.
std::vector<std::string>* g_trace = nullptr;

// Does nothing while no test has set the list, so a recorder called outside SetUp and TearDown
// writes nowhere.
void Trace(std::string what) {
    if (g_trace) g_trace->push_back(std::move(what));
}

class StageRecorder : public System {
  public:
    StageRecorder(std::string name, FrameStages stages) : name_(std::move(name)), stages_(stages) {}
    FrameStages stages() const override { return stages_; }
    void RunStage(FrameStage stage) override {
        // Entries read as the system's name, a colon and the stage's name, for example "ui:pointer
        // events", so a system with several stages can be told apart by stage.
        Trace(name_ + ":" + std::string(FrameStageName(stage)));
    }

  private:
    std::string name_;
    FrameStages stages_;
};

class HookRecorder : public Component {
  public:
    void FixedUpdate() override { Trace("FixedUpdate"); }
    void Update() override { Trace("Update"); }
    void LateUpdate() override { Trace("LateUpdate"); }
};

class FrameStageTest : public ::testing::Test {
  protected:
    void SetUp() override { g_trace = &trace; }
    void TearDown() override { g_trace = nullptr; }
    std::vector<std::string> trace;
};

TEST_F(FrameStageTest, SystemsRunInStageOrderWhateverTheOrderTheyWereAddedIn) {
    EngineConfig config;
    config.fixedDeltaTime = 1.0f / 60.0f;  // one fixed step per frame
    Engine engine(config);
    // Added last stage first, so that insertion order would give the opposite answer.
    engine.AddSystem(std::make_unique<StageRecorder>("present", FrameStages{FrameStage::Present}));
    engine.AddSystem(
        std::make_unique<StageRecorder>("render", FrameStages{FrameStage::RenderCameras}));
    engine.AddSystem(
        std::make_unique<StageRecorder>("scenes", FrameStages{FrameStage::SceneLoading}));
    engine.AddSystem(std::make_unique<StageRecorder>("audio", FrameStages{FrameStage::Audio}));
    engine.AddSystem(
        std::make_unique<StageRecorder>("physics", FrameStages{FrameStage::FixedSteps}));
    // One system may ask for several stages. These two are given last first, yet the engine calls
    // them in frame order, far apart in the expected list.
    engine.AddSystem(std::make_unique<StageRecorder>(
        "ui", FrameStages{FrameStage::RenderCanvases, FrameStage::PointerEvents}));
    engine.AddSystem(
        std::make_unique<StageRecorder>("platform", FrameStages{FrameStage::PlatformEvents}));
    engine.AddSystem(
        std::make_unique<StageRecorder>("controls", FrameStages{FrameStage::Controls}));
    engine.CreateObject("A")->AddComponent<HookRecorder>();
    engine.Frame(1.0f / 60.0f);  // Start runs; the hooks are seen from the second frame
    trace.clear();
    engine.Frame(1.0f / 60.0f);

    EXPECT_EQ(trace, (std::vector<std::string>{
                         "platform:platform events", "ui:pointer events", "controls:controls",
                         "FixedUpdate", "physics:fixed steps", "Update", "LateUpdate",
                         "audio:audio", "scenes:scene loading", "render:render cameras",
                         "ui:render canvases", "present:present"}));
}

TEST_F(FrameStageTest, FixedStepSystemsRunOncePerStepAfterThatStepsFixedUpdates) {
    EngineConfig config;
    config.fixedDeltaTime = 0.01f;
    Engine engine(config);
    engine.AddSystem(
        std::make_unique<StageRecorder>("physics", FrameStages{FrameStage::FixedSteps}));
    engine.CreateObject("A")->AddComponent<HookRecorder>();
    // A frame of zero length gets Start done without using up any fixed step time.
    engine.Frame(0.0f);  // Start
    trace.clear();
    // 0.03 s at 0.01 s a step makes three steps, each leaving a hook entry and a physics entry, so
    // the first six entries hold them all and the later hooks are cut off.
    engine.Frame(0.03f);
    std::vector<std::string> fixed(trace.begin(), trace.begin() + 6);
    EXPECT_EQ(fixed, (std::vector<std::string>{"FixedUpdate", "physics:fixed steps", "FixedUpdate",
                                               "physics:fixed steps", "FixedUpdate",
                                               "physics:fixed steps"}));
}

TEST_F(FrameStageTest, EachStageIsTimedAndTheListNamesEveryStageOnce) {
    Engine engine;
    engine.Frame(1.0f / 60.0f);
    std::vector<std::string_view> names;
    for (FrameStage s : kFrameStages) {
        // Zero is accepted, since a stage with nothing to do may take less time than the clock can
        // show.
        EXPECT_GE(engine.stageSeconds()[static_cast<size_t>(s)], 0.0);
        EXPECT_NE(FrameStageName(s), "?");
        names.push_back(FrameStageName(s));
    }
    std::sort(names.begin(), names.end());
    // After sorting, equal names would be neighbours, so finding no equal pair means that no name
    // occurs twice.
    EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end());
    EXPECT_EQ(kFrameStages.front(), FrameStage::PlatformEvents);
    EXPECT_EQ(kFrameStages.back(), FrameStage::Cleanup);
}

}  // namespace
