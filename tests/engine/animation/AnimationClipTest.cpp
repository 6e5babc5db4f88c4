// Clip sampling (linear, step, looping, clamped) and the clip file reader and writer.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>

#include "engine/animation/AnimationClipFile.h"
#include "engine/core/Log.h"

using namespace eng;

namespace {

// The tests build clips in memory or parse them from JSON, then check sampled values, the written
// form or the logged errors. Slide supplies the keys for the timing tests: x is 0, 1 and 4 at 0, 1
// and 2 seconds. XAt reads it back in two steps, LocalTime for looping or holding and then Sample
// for the value between keys. Tests that provoke errors capture the log and switch the terminal
// output off, and must switch it on again because that setting outlives the test.
std::shared_ptr<AnimationClip> Slide(bool loop, Interpolation interp = Interpolation::Linear) {
    auto clip = std::make_shared<AnimationClip>("slide", 2.0f, loop);
    clip->AddTrack("Leaf", interp)
        .AddPosition(2.0f, Vec3(4, 0, 0))  // out of order on purpose: insertion keeps time order
        .AddPosition(0.0f, Vec3(0, 0, 0))
        .AddPosition(1.0f, Vec3(1, 0, 0));
    return clip;
}

float XAt(const AnimationClip& clip, float playTime) {
    return clip.tracks()[0].Sample(clip.LocalTime(playTime)).position.x;
}

}  // namespace

TEST(AnimationClip, LinearTracksInterpolateBetweenTheKeysAroundTheTime) {
    auto clip = Slide(false);
    EXPECT_FLOAT_EQ(XAt(*clip, 0.0f), 0.0f);
    EXPECT_FLOAT_EQ(XAt(*clip, 0.5f), 0.5f);
    // Halfway from 1 to 4 is 2.5. The two segments have different slopes, so a line drawn from the
    // first key straight to the last would give 3 here.
    EXPECT_FLOAT_EQ(XAt(*clip, 1.5f), 2.5f);
    EXPECT_FLOAT_EQ(XAt(*clip, 2.0f), 4.0f);
}

TEST(AnimationClip, StepTracksHoldTheLastKeyUntilTheNext) {
    auto clip = Slide(false, Interpolation::Step);
    // The two times around 1.0 pin down the switch: just before the key the old value still holds,
    // and at the key's own time the new one applies.
    EXPECT_FLOAT_EQ(XAt(*clip, 0.99f), 0.0f);
    EXPECT_FLOAT_EQ(XAt(*clip, 1.0f), 1.0f);
    EXPECT_FLOAT_EQ(XAt(*clip, 1.9f), 1.0f);
}

TEST(AnimationClip, LoopingClipsWrapAndOthersHoldTheirEnds) {
    auto once = Slide(false);
    auto looped = Slide(true);
    EXPECT_FLOAT_EQ(XAt(*once, 3.0f), 4.0f);
    EXPECT_FLOAT_EQ(XAt(*once, -1.0f), 0.0f);
    // With a length of 2, time 2.5 wraps to 0.5, and 5.0 wraps twice to 1.0.
    EXPECT_FLOAT_EQ(XAt(*looped, 2.5f), 0.5f);
    EXPECT_FLOAT_EQ(XAt(*looped, 5.0f), 1.0f);
}

TEST(AnimationClip, RotationKeysTurnTheShortWayAndChannelsWithoutKeysStayUnset) {
    AnimationClip clip("turn", 1.0f);
    // From 350 to 10 degrees the short way is 20 degrees through 0, so the middle is 0. Averaging
    // the angles as numbers would give 180.
    clip.AddTrack("").AddEuler(0.0f, Vec3(0, 350, 0)).AddEuler(1.0f, Vec3(0, 10, 0));
    PartialPose mid = clip.tracks()[0].Sample(0.5f);
    EXPECT_EQ(mid.mask, PartialPose::kRotation);
    EXPECT_LT(math::Angle(mid.rotation, math::Euler(0, 0, 0)), 0.01f);
}

TEST(AnimationClip, FitLengthToKeysTakesTheLastKeyOrEvent) {
    AnimationClip clip("c");
    clip.AddTrack("a").AddScale(0.75f, Vec3(2));
    clip.AddEvent(1.25f, "Done");
    clip.FitLengthToKeys();
    // The event at 1.25 lies after the last key at 0.75, so the event decides the length.
    EXPECT_FLOAT_EQ(clip.length(), 1.25f);
}

TEST(AnimationClip, BlendFillsAChannelSetOnOneSideFromTheRestPose) {
    PartialPose rest;
    rest.position = Vec3(10, 0, 0);
    // The rest pose sets all three channels, yet the blend must carry only those that `from` or
    // `to` sets. Since `from` has no position, the rest's 10 stands in for it, and halfway to 20
    // is 15.
    rest.mask = PartialPose::kPosition | PartialPose::kRotation | PartialPose::kScale;
    PartialPose from;  // sets nothing
    PartialPose to;
    to.position = Vec3(20, 0, 0);
    to.mask = PartialPose::kPosition;
    PartialPose half = BlendPoses(from, to, 0.5f, rest);
    EXPECT_EQ(half.mask, PartialPose::kPosition);
    EXPECT_FLOAT_EQ(half.position.x, 15.0f);
}

TEST(AnimationClipFile, WritingAndReadingBackGivesTheSameClip) {
    AnimationClip clip("wiper", 1.5f, true);
    // The clip covers all three channels, an empty path, both interpolations, and events with no
    // argument, an int and a string.
    clip.AddTrack("Arm", Interpolation::Step)
        .AddPosition(0.0f, Vec3(1, 2, 3))
        .AddRotation(0.5f, math::Euler(0, 0, 80))
        .AddScale(1.5f, Vec3(1, 2, 1));
    clip.AddTrack("").AddPosition(0.25f, Vec3(0, 1, 0));
    clip.AddEvent(0.5f, "PlaySound");
    clip.AddEvent(1.0f, "Take", 3);
    clip.AddEvent(1.0f, "Say", std::string("halo"));
    nlohmann::json written = WriteAnimationClip(clip);
    auto back = ReadAnimationClip(written, "memory");
    ASSERT_TRUE(back);
    // Comparing the two JSON documents covers everything the writer emits. A field it left out
    // would be missing from both, so the checks below look at some of the clip's values directly.
    EXPECT_EQ(WriteAnimationClip(*back), written);
    EXPECT_EQ(back->name(), "wiper");
    EXPECT_TRUE(back->loop());
    ASSERT_EQ(back->events().size(), 3u);
    EXPECT_EQ(std::get<int>(back->events()[1].arg), 3);
    EXPECT_EQ(back->tracks()[0].interpolation, Interpolation::Step);
}

TEST(AnimationClipFile, EulerKeysJoinRotationKeysAndALeftOutLengthComesFromTheKeys) {
    // Each key is a time followed by three angles, so [2, 0, 0, 90] is a 90 degree turn about z at
    // 2 seconds. No length is given, and the last key's time supplies it.
    auto clip = ReadAnimationClip(nlohmann::json::parse(R"({"name": "barrier",
        "tracks": [{"path": "Arm", "euler": [[0, 0, 0, 0], [2, 0, 0, 90]]}]})"),
                                  "memory");
    ASSERT_TRUE(clip);
    EXPECT_FLOAT_EQ(clip->length(), 2.0f);
    Quat end = clip->tracks()[0].Sample(2.0f).rotation;
    EXPECT_LT(math::Angle(end, math::Euler(0, 0, 90)), 0.01f);
}

TEST(AnimationClipFile, EachBadClipGivesOneErrorLineNamingTheEntryAndNoClip) {
    struct Case {
        const char* json;
        const char* fragment;
    };
    // Each entry has a single defect, so exactly one error line can be demanded. The fragment is
    // the part of the message that points to the place or the reason.
    const Case cases[] = {
        {R"([1, 2])", "top level"},
        {R"({"length": 1})", "name"},
        {R"({"name": "a", "length": -1})", "length"},
        {R"({"name": "a", "colour": 1})", "colour: unknown key"},
        {R"({"name": "a", "tracks": [{"path": "x", "position": [[0, 1, 2]]}]})",
         "tracks[0].position[0]"},
        {R"({"name": "a", "tracks": [{"path": "x", "rotation": [[0, 0, 0, 0, 0]]}]})",
         "zero quaternion"},
        {R"({"name": "a", "tracks": [{"path": "x", "interpolation": "cubic"}]})",
         "tracks[0].interpolation"},
        {R"({"name": "a", "tracks": [{"path": "x"}, {"path": "x"}]})", "second track"},
        {R"({"name": "a", "tracks": [{"path": "x", "scale": [[-1, 1, 1, 1]]}]})",
         "negative key time"},
        {R"({"name": "a", "events": [{"time": 1}]})", "events[0]: missing \"method\""},
        {R"({"name": "a", "events": [{"time": 1, "method": "M", "arg": [1]}]})", "events[0].arg"},
    };
    Log::SetTerminalEnabled(false);
    for (const Case& c : cases) {
        // A capture of its own for each case keeps the earlier cases' errors out of the count.
        ScopedLogCapture log;
        auto clip = ReadAnimationClip(nlohmann::json::parse(c.json), "clips/bad.json");
        EXPECT_FALSE(clip) << c.json;
        EXPECT_EQ(log.Count(LogLevel::Error), 1) << c.json;
        // Also rules out extra lines of other levels, and guards the index below.
        ASSERT_EQ(log.sink().entries().size(), 1u) << c.json;
        const std::string& line = log.sink().entries()[0].text;
        EXPECT_NE(line.find("clips/bad.json"), std::string::npos) << line;
        EXPECT_NE(line.find(c.fragment), std::string::npos) << line;
    }
    Log::SetTerminalEnabled(true);
}

TEST(AnimationClipFile, AFolderLoadsItsGoodClipsAndReportsTheBrokenOne) {
    namespace fs = std::filesystem;
    // The process id keeps test processes running side by side out of each other's folder.
    fs::path dir = fs::temp_directory_path() / ("trayek_clips_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / "a.json") << R"({"name": "open", "length": 1})";
    std::ofstream(dir / "b.json") << R"({"name": "close", "length": 1)";  // cut short
    std::ofstream(dir / "c.json") << R"({"name": "idle", "loop": true})";
    std::ofstream(dir / "notes.txt") << "not a clip";
    // Nesting that would overflow the stack once parsed, and a file past the size limit.
    std::ofstream(dir / "d.json") << R"({"name": "deep", "tracks": )" << std::string(70000, '[')
                                  << std::string(70000, ']') << "}";
    // The content is valid JSON, so only the size can get this file refused.
    std::ofstream(dir / "e.json") << R"({"name": "huge"})";
    fs::resize_file(dir / "e.json", kMaxClipFileBytes + 1);  // sparse: nothing is written
    AssetLibrary library;
    Log::SetTerminalEnabled(false);
    ScopedLogCapture log;
    // The clips "open" and "idle" load. The b, d and e files give one error each, and notes.txt
    // adds neither a clip nor an error.
    EXPECT_EQ(LoadAnimationClipFolder(dir.string(), library), 2);
    Log::SetTerminalEnabled(true);
    EXPECT_TRUE(library.Find<AnimationClip>("open"));
    EXPECT_TRUE(library.Find<AnimationClip>("idle"));
    EXPECT_FALSE(library.Find<AnimationClip>("close"));
    EXPECT_EQ(log.Count(LogLevel::Error), 3);
    EXPECT_TRUE(log.Contains("b.json"));
    // The text before the brackets is 27 characters long and its object is level 1. The bracket at
    // column 28 opens level 2, so the hundredth, at column 127, opens level 101.
    EXPECT_TRUE(log.Contains("d.json: nested deeper than 100 levels at line 1, column 127"));
    EXPECT_TRUE(log.Contains("e.json: the file is " + std::to_string(kMaxClipFileBytes + 1)));
    fs::remove_all(dir);
}

TEST(AnimationClip, ATrackBeingFilledStaysValidWhileMoreTracksAreAdded) {
    AnimationClip clip("lamps", 1.0f, true);
    // The reference is kept across 32 further AddTrack calls, enough to make a plain vector of
    // tracks reallocate and leave it dangling. Callers that chain keys onto a returned track rely
    // on it staying put.
    TransformTrack& first = clip.AddTrack("LampA", Interpolation::Step);
    for (int i = 0; i < 32; ++i) clip.AddTrack("Lamp" + std::to_string(i));
    first.AddScale(0.0f, Vec3(1.0f)).AddScale(0.5f, Vec3(0.0f));
    const TransformTrack* found = clip.FindTrack("LampA");
    ASSERT_NE(found, nullptr);
    // Equal addresses show that the keys went into the clip's own track and not into a stale copy.
    EXPECT_EQ(found, &first);
    EXPECT_EQ(found->scale.size(), 2u);
}
