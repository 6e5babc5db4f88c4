// The route search of the road graph on a headless engine: answers, tie-breaks, links that may
// not be used, and how many frames a search takes.
#include <gtest/gtest.h>

#include <ostream>

#include "tests/game/gps/PathnetFixture.h"

namespace trayek::testing {
namespace {

using eng::Vec3;
using Types = PathnetConnectionTypes;

// Drives the route search frame by frame and checks answers, expansion order and timing. Tests
// place nodes and links first, since the graph is built when it starts, then queue requests and
// run frames. An answer records how often its callback ran, the path and the frame, while the
// graph's own lists show which nodes were expanded and which still wait.
class PathnetSearch : public PathnetFixture {};

TEST_F(PathnetSearch, OriginAndTargetNearestOneNodeAnswerThatNodeThenTheTarget) {
    Node(4, {0, 0, 0});
    Node(9, {100, 0, 0});
    Link(4, 9);
    // Both points are nearest node 4, so start and target are the same node. One expansion is
    // enough, and the path is that node's position followed by the exact target.
    auto answer = Request({1, 0, 2}, {-3, 0, 1});
    engine.RunFrames(1);
    ASSERT_EQ(answer->calls, 1);
    EXPECT_EQ(Positions(answer->path), (std::vector<Vec3>{{0, 0, 0}, {-3, 0, 1}}));
    EXPECT_EQ(net->currentNodeID, 4);
}

TEST_F(PathnetSearch, RouteRunsFromTheStartNodeThroughTheGraphToTheTargetPositionWithoutTheOrigin) {
    // A short way round (0-1-2) and a long one (0-3-2); the search takes the short way.
    Node(0, {0, 0, 0});
    // By way of node 1 each leg is about 10.05 m long, 20.1 m in total. Over node 3 each leg is
    // about 31.6 m, 63.2 m in total.
    Node(1, {10, 0, 1});
    Node(2, {20, 0, 0});
    Node(3, {10, 0, -30});
    // The long way is linked first, so taking the first link found would give the wrong route.
    Link(0, 3);
    Link(3, 2);
    Link(0, 1);
    Link(1, 2);
    auto answer = Request({-2, 0, 0}, {22, 0, 0});
    RunUntilAnswered(*answer);
    EXPECT_EQ(Positions(answer->path),
              (std::vector<Vec3>{{0, 0, 0}, {10, 0, 1}, {20, 0, 0}, {22, 0, 0}}));
    EXPECT_EQ(net->currentNodeID, 2);
    // The search ends by expanding the target node, which is therefore the last one closed.
    EXPECT_EQ(net->closedNodes().back(), 2);
}

struct NearestTie {
    bool leftFirst;
    Vec3 expected;
};
std::ostream& operator<<(std::ostream& o, const NearestTie& p) {
    return o << (p.leftFirst ? "left first" : "right first");
}
class PathnetNearestTie : public PathnetSearch, public ::testing::WithParamInterface<NearestTie> {};

TEST_P(PathnetNearestTie, NodeAddedToTheGraphFirstIsNearest) {
    // Both nodes are 5 m from the request; IDs do not decide, the order of the objects does.
    if (GetParam().leftFirst) {
        Node(8, {-5, 0, 0});
        Node(2, {5, 0, 0});
    } else {
        Node(2, {5, 0, 0});
        Node(8, {-5, 0, 0});
    }
    // No frame has run yet, so there are no nodes to compare and the result is -1.
    EXPECT_EQ(net->ClosestNodeID({0, 0, 0}), -1) << "the graph is built when it starts";
    // Origin and target are the same point, so one tie decides both ends and the path holds a
    // single node.
    auto answer = Request({0, 0, 0}, {0, 0, 0});
    engine.RunFrames(1);
    EXPECT_EQ(net->ClosestNodeID({0, 0, 0}), GetParam().leftFirst ? 8 : 2);
    EXPECT_EQ(Positions(answer->path), (std::vector<Vec3>{GetParam().expected, {0, 0, 0}}));
}
INSTANTIATE_TEST_SUITE_P(Order, PathnetNearestTie,
                         ::testing::Values(NearestTie{true, {-5, 0, 0}},
                                           NearestTie{false, {5, 0, 0}}));

struct FrontierTie {
    bool northFirst;
    Vec3 via;
};
std::ostream& operator<<(std::ostream& o, const FrontierTie& p) {
    return o << (p.northFirst ? "north first" : "south first");
}
class PathnetFrontierTie : public PathnetSearch,
                           public ::testing::WithParamInterface<FrontierTie> {};

TEST_P(PathnetFrontierTie, EqualCostFrontierNodesAreExpandedInTheOrderTheyWereOpened) {
    // North (ID 7) and south (ID 3) are mirror images: equal gCost + hCost all the way. The one
    // the start node's connections open first is expanded first and becomes the target's parent.
    Node(0, {0, 0, 0});
    Node(7, {10, 0, 10});
    Node(3, {10, 0, -10});
    Node(5, {20, 0, 0});
    if (GetParam().northFirst) {
        Link(0, 7);
        Link(0, 3);
    } else {
        Link(0, 3);
        Link(0, 7);
    }
    Link(7, 5);
    Link(3, 5);
    auto answer = Request({0, 0, 0}, {20, 0, 0});
    RunUntilAnswered(*answer);
    // The target position coincides with node 5, yet it is still appended after the node, so the
    // point appears twice.
    EXPECT_EQ(Positions(answer->path),
              (std::vector<Vec3>{{0, 0, 0}, GetParam().via, {20, 0, 0}, {20, 0, 0}}));
    // Expanding the first middle node opens 5, but the other middle node was opened earlier and
    // still goes first. It then reaches 5 at the same cost, which does not replace the parent
    // already set.
    const std::vector<int> expanded =
        GetParam().northFirst ? std::vector<int>{0, 7, 3, 5} : std::vector<int>{0, 3, 7, 5};
    EXPECT_EQ(net->closedNodes(), expanded);
}
INSTANTIATE_TEST_SUITE_P(Order, PathnetFrontierTie,
                         ::testing::Values(FrontierTie{true, {10, 0, 10}},
                                           FrontierTie{false, {10, 0, -10}}));

struct OneWay {
    Types type;
    int from, to;
    bool found;
};
std::ostream& operator<<(std::ostream& o, const OneWay& p) {
    return o << "type " << static_cast<int>(p.type) << " from " << p.from << " to " << p.to;
}
class PathnetOneWay : public PathnetSearch, public ::testing::WithParamInterface<OneWay> {};

TEST_P(PathnetOneWay, OneWayLinksAreOnlyUsedInTheirDirection) {
    Node(1, {0, 0, 0});
    Node(2, {50, 0, 0});
    Link(1, 2, GetParam().type);
    // The unused entry at index 0 lets the node IDs 1 and 2 index the array directly.
    const Vec3 at[] = {{}, {0, 0, 0}, {50, 0, 0}};
    auto answer = Request(at[GetParam().from], at[GetParam().to]);
    RunUntilAnswered(*answer);
    ASSERT_EQ(answer->calls, 1);
    EXPECT_EQ(answer->path.has_value(), GetParam().found);
}
INSTANTIATE_TEST_SUITE_P(Directions, PathnetOneWay,
                         ::testing::Values(OneWay{Types::UnidirectionalAToB, 1, 2, true},
                                           OneWay{Types::UnidirectionalAToB, 2, 1, false},
                                           OneWay{Types::UnidirectionalBToA, 1, 2, false},
                                           OneWay{Types::UnidirectionalBToA, 2, 1, true},
                                           OneWay{Types::Bidirectional, 2, 1, true}));

TEST_F(PathnetSearch, RouteWhoseOnlyLinkIsDisabledIsAnsweredWithNothing) {
    Node(1, {0, 0, 0});
    Node(2, {50, 0, 0});
    Node(3, {100, 0, 0});
    Link(1, 2);
    // The last argument disables the link. It stays in the graph but cannot be used.
    Link(2, 3, Types::Bidirectional, true);
    auto answer = Request({0, 0, 0}, {100, 0, 0});
    RunUntilAnswered(*answer);
    ASSERT_EQ(answer->calls, 1);
    EXPECT_FALSE(answer->path.has_value());
    // Node 3 is never opened, so the search ends when the frontier runs dry after nodes 1 and 2. A
    // missing route is a normal answer and logs no error.
    EXPECT_EQ(net->closedNodes(), (std::vector<int>{1, 2}));
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 0);
}

struct Duplicate {
    bool firstDisabled, secondDisabled;
    bool found;
};
std::ostream& operator<<(std::ostream& o, const Duplicate& p) {
    return o << "disabled " << p.firstDisabled << " then " << p.secondDisabled;
}
class PathnetDuplicate : public PathnetSearch, public ::testing::WithParamInterface<Duplicate> {};

// Connections are stored per direction, so one two-way link object makes an entry on each node.
// The second object here matches only the entry 1 -> 2, which gets its flag and no twin. With
// {false, true} that entry ends up disabled and the route from 1 to 2 is lost.
TEST_P(PathnetDuplicate, SecondObjectForTheSamePairOnlyUpdatesTheDisabledFlag) {
    Node(1, {0, 0, 0});
    Node(2, {50, 0, 0});
    Link(1, 2, Types::Bidirectional, GetParam().firstDisabled);
    Link(2, 1, Types::UnidirectionalBToA, GetParam().secondDisabled);  // again 1 -> 2
    auto answer = Request({0, 0, 0}, {50, 0, 0});
    RunUntilAnswered(*answer);
    ASSERT_EQ(net->nodes.Find(1)->connections().size(), 1u);
    EXPECT_EQ(net->nodes.Find(1)->connections()[0].disabled, GetParam().secondDisabled);
    EXPECT_EQ(net->nodes.Find(2)->connections()[0].disabled, GetParam().firstDisabled)
        << "2 -> 1 untouched";
    EXPECT_EQ(answer->path.has_value(), GetParam().found);
}
INSTANTIATE_TEST_SUITE_P(Flags, PathnetDuplicate,
                         ::testing::Values(Duplicate{false, true, false},
                                           Duplicate{true, false, true}));

// The expected frame is 1 + expansions / |limit| in whole numbers, or 1 when the limit is 0. For
// 600 at 250 that is 1 + 2 = 3, and for 7 at -3 it is 1 + 2 = 3. An exact multiple costs one frame
// more, because the search pauses after a full slice even when that slice reached the target: 250
// at 250 gives 2, while 249 gives 1.
struct Slicing {
    int expansions;  // length of the straight road, every node of which is expanded
    int frameLimit;
    int64_t answerFrame;
};
std::ostream& operator<<(std::ostream& o, const Slicing& p) {
    return o << p.expansions << " expansions at limit " << p.frameLimit;
}
class PathnetSlicing : public PathnetSearch, public ::testing::WithParamInterface<Slicing> {};

TEST_P(PathnetSlicing, SearchExpandsAtMostTheFrameLimitPerFrame) {
    const Slicing p = GetParam();
    net->pathfindFrameLimit = p.frameLimit;
    Chain(p.expansions);
    // The road's nodes are 10 m apart starting at x = 0, so this is the position of the last one.
    auto answer = Request({0, 0, 0}, {10.0f * static_cast<float>(p.expansions - 1), 0, 0});
    RunUntilAnswered(*answer, 1000);
    ASSERT_EQ(answer->calls, 1);
    ASSERT_TRUE(answer->path.has_value());
    // The path holds every node of the road plus the target position.
    EXPECT_EQ(answer->path->size(), static_cast<size_t>(p.expansions) + 1);
    EXPECT_EQ(static_cast<int>(net->closedNodes().size()), p.expansions);
    EXPECT_EQ(answer->frame, p.answerFrame);
}
INSTANTIATE_TEST_SUITE_P(Limits, PathnetSlicing,
                         ::testing::Values(Slicing{600, 250, 3},  // 250 + 250 + 100
                                           Slicing{500, 250, 3},  // the 500th expansion still waits
                                           Slicing{499, 250, 2}, Slicing{250, 250, 2},
                                           Slicing{249, 250, 1}, Slicing{1, 250, 1},
                                           Slicing{600, 0, 1},  // 0: all at once
                                           Slicing{5, -1, 6},   // waits after every node
                                           Slicing{7, -3, 3}));

TEST_F(PathnetSearch, SearchInProgressHasExpandedExactlyTheFrameLimit) {
    net->pathfindFrameLimit = 250;
    Chain(600);
    auto answer = Request({0, 0, 0}, {5990, 0, 0});
    engine.RunFrames(1);
    EXPECT_EQ(net->closedNodes().size(), 250u);
    // On a straight road only the next node can be waiting: 0 to 249 are closed and 250 is open.
    EXPECT_EQ(net->openNodes(), (std::vector<int>{250}));
    EXPECT_EQ(net->currentNodeID, 249);
    ASSERT_TRUE(net->activeJob.has_value());
    EXPECT_EQ(net->jobs.size(), 1u) << "the running job stays at the front";
    engine.RunFrames(1);
    EXPECT_EQ(net->closedNodes().size(), 500u);
    EXPECT_EQ(answer->calls, 0);
    // The third frame expands the remaining 100 nodes, and finishing removes the job from the
    // queue.
    engine.RunFrames(1);
    EXPECT_EQ(answer->calls, 1);
    EXPECT_TRUE(net->jobs.empty());
    EXPECT_FALSE(net->activeJob.has_value());
}

TEST_F(PathnetSearch, JobsAreAnsweredOneAtATimeInRequestOrder) {
    // A road this long keeps the first job running over three frames, so the other two really have
    // to wait.
    Chain(600);
    auto first = Request({0, 0, 0}, {5990, 0, 0});
    auto second = Request({0, 0, 0}, {20, 0, 0});
    engine.RunFrames(1);
    auto third =
        Request({5990, 0, 0}, {5980, 0, 0});  // made during the first search: waits behind it
    // Waiting for the third answer is enough, as it comes after the other two.
    RunUntilAnswered(*third);
    EXPECT_EQ(first->frame, 3);
    EXPECT_EQ(second->frame, 4) << "a job starts in the frame after the previous one ended";
    EXPECT_EQ(third->frame, 5);
    // The request starts at the last node and aims exactly at its neighbour, so the neighbour's
    // position is followed by the identical target.
    EXPECT_EQ(Positions(third->path),
              (std::vector<Vec3>{{5990, 0, 0}, {5980, 0, 0}, {5980, 0, 0}}));
}

struct LateDisable {
    int from, to;  // the link disabled after the first frame, when only node 0 has been expanded
    bool found;
};
std::ostream& operator<<(std::ostream& o, const LateDisable& p) {
    return o << p.from << " -> " << p.to;
}
class PathnetLateDisable : public PathnetSearch,
                           public ::testing::WithParamInterface<LateDisable> {};

TEST_P(PathnetLateDisable, LinkDisabledDuringASearchOnlyAffectsNodesExpandedAfterwards) {
    // With one expansion a frame, the first frame closes node 0 and leaves node 1 open. Switching
    // off 0 -> 1 is then too late to matter, while 2 -> 3 has not been looked at yet and is the
    // only way on.
    net->pathfindFrameLimit = 1;
    Chain(4);
    auto answer = Request({0, 0, 0}, {30, 0, 0});
    engine.RunFrames(1);
    ASSERT_EQ(net->closedNodes(), (std::vector<int>{0}));
    // This disables one direction only; the entry on the other node stays usable.
    net->nodes.Find(GetParam().from)->DisableConnection(GetParam().to);
    RunUntilAnswered(*answer);
    ASSERT_EQ(answer->calls, 1);
    EXPECT_EQ(answer->path.has_value(), GetParam().found);
}
INSTANTIATE_TEST_SUITE_P(Links, PathnetLateDisable,
                         ::testing::Values(LateDisable{0, 1, true},   // node 0 was already expanded
                                           LateDisable{2, 3, false},  // node 2 is expanded later
                                           LateDisable{3, 2, true}));  // the other direction

// Without nodes there is nothing to search, but the requester still gets its callback, and the job
// leaves the queue in that same frame.
TEST_F(PathnetSearch, EmptyGraphAnswersNothingInTheFrameTheJobStarts) {
    auto answer = Request({0, 0, 0}, {1, 0, 0});
    engine.RunFrames(1);
    ASSERT_EQ(answer->calls, 1);
    EXPECT_FALSE(answer->path.has_value());
    EXPECT_EQ(answer->frame, 1);
    EXPECT_TRUE(net->jobs.empty());
}

struct MissingChild {
    const char* removed;
    const char* message;
};
std::ostream& operator<<(std::ostream& o, const MissingChild& p) {
    return o << "without " << p.removed;
}
class PathnetMissingChild : public PathnetSearch,
                            public ::testing::WithParamInterface<MissingChild> {};

TEST_P(PathnetMissingChild, MissingChildObjectIsReportedAndEveryRequestIsAnsweredWithNothing) {
    Chain(3);
    eng::GameObject* gone = std::string(GetParam().removed) == "Nodes" ? nodeRoot : connectionRoot;
    // The children are looked up by name, so renaming one hides it. This has to happen before the
    // first frame, when the graph is built.
    gone->SetName("Something else");
    auto answer = Request({0, 0, 0}, {20, 0, 0});
    engine.RunFrames(1);
    EXPECT_TRUE(log.Contains(GetParam().message));
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 1);
    // This holds in both cases: when only "Connections" is missing, the nodes that do exist are
    // not added either.
    EXPECT_EQ(net->nodes.size(), 0) << "the graph stays empty";
    ASSERT_EQ(answer->calls, 1);
    EXPECT_FALSE(answer->path.has_value());
    EXPECT_EQ(answer->frame, 1);
}
INSTANTIATE_TEST_SUITE_P(
    Children, PathnetMissingChild,
    ::testing::Values(MissingChild{"Nodes", "Missing Pathnet child object 'Nodes'."},
                      MissingChild{"Connections", "Missing Pathnet child object 'Connections'."}));

TEST_F(PathnetSearch, RequesterWithAPendingRequestCannotQueueAnother) {
    Chain(600);
    // A requester is identified by its address alone. The values of these integers are not used.
    int requester = 0, other = 0;
    bool queued = false;
    auto first = Request({0, 0, 0}, {5990, 0, 0}, &requester, &queued);
    EXPECT_TRUE(queued);
    Request({0, 0, 0}, {10, 0, 0}, &requester, &queued);
    EXPECT_FALSE(queued) << "waiting";
    // One frame starts the first search but cannot finish it, so the requester is still pending
    // while its job runs.
    engine.RunFrames(1);
    auto refused = Request({0, 0, 0}, {10, 0, 0}, &requester, &queued);
    EXPECT_FALSE(queued) << "running";
    Request({0, 0, 0}, {10, 0, 0}, &other, &queued);
    EXPECT_TRUE(queued) << "another requester";
    RunUntilAnswered(*first);
    EXPECT_FALSE(net->HasPendingJob(&requester));
    auto again = Request({0, 0, 0}, {10, 0, 0}, &requester, &queued);
    EXPECT_TRUE(queued) << "answered, so it may ask again";
    // The job of the other requester is still ahead in the queue, so this waits for both.
    RunUntilAnswered(*again);
    // A refused request is dropped for good: its callback is not run later, not even with an empty
    // path.
    EXPECT_EQ(refused->calls, 0);
    EXPECT_EQ(again->calls, 1);
}

TEST_F(PathnetSearch, FullQueueRefusesRequestsWithOneWarning) {
    Chain(2);
    std::vector<std::shared_ptr<Answer>> answers;
    bool queued = false;
    for (int i = 0; i < Pathnet::kMaxPendingJobs; ++i) {
        // Requests with a null requester are exempt from the rule of one pending job each, which
        // is what lets this loop fill the queue.
        answers.push_back(Request({0, 0, 0}, {10, 0, 0}, nullptr, &queued));
        ASSERT_TRUE(queued);
    }
    Request({0, 0, 0}, {10, 0, 0}, nullptr, &queued);
    EXPECT_FALSE(queued);
    Request({0, 0, 0}, {10, 0, 0}, nullptr, &queued);
    // Two requests were refused, but only the first refusal is logged.
    EXPECT_EQ(log.Count(eng::LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains("queue is full"));
    // Each search expands two nodes and fits in one frame, so five frames answer jobs 0 to 4 and
    // free room in the queue.
    engine.RunFrames(5);
    Request({0, 0, 0}, {10, 0, 0}, nullptr, &queued);
    EXPECT_TRUE(queued);
    EXPECT_EQ(answers[4]->calls, 1);
}

TEST_F(PathnetSearch, GraphDisabledDuringASearchSearchesTheJobAgainWhenEnabled) {
    Chain(600);
    auto answer = Request({0, 0, 0}, {5990, 0, 0});
    engine.RunFrames(1);
    net->SetEnabled(false);
    engine.RunFrames(3);
    EXPECT_EQ(answer->calls, 0);
    // Disabling discards the search state but keeps the job in the queue, so the request is not
    // lost.
    EXPECT_FALSE(net->activeJob.has_value());
    ASSERT_EQ(net->jobs.size(), 1u);
    net->SetEnabled(true);
    // A search that resumed after its first slice would have ended in the second of these frames.
    // Starting over takes three again.
    engine.RunFrames(2);
    EXPECT_EQ(answer->calls, 0) << "searched from the start again";
    engine.RunFrames(1);
    EXPECT_EQ(answer->calls, 1);
    EXPECT_TRUE(answer->path.has_value());
}

TEST_F(PathnetSearch, CallbackMaySwitchTheGraphOffAndAskAgain) {
    Chain(3);
    std::shared_ptr<Answer> second;
    int calls = 0;
    // FindPath is called directly because this test needs its own callback, one that changes the
    // graph while the graph is delivering an answer.
    Pathnet::FindPath({0, 0, 0}, {20, 0, 0}, [&](const PnPath& path) {
        ++calls;
        EXPECT_TRUE(path.has_value());
        net->SetEnabled(false);
        // A disabled graph still accepts requests; it just does not work on them until it is
        // enabled.
        second = Request({20, 0, 0}, {0, 0, 0});
    });
    engine.RunFrames(1);
    ASSERT_EQ(calls, 1);
    // The answered job must be gone by now, or enabling the graph would search it again and run
    // the first callback twice.
    ASSERT_EQ(net->jobs.size(), 1u) << "the answered job left, the new one waits";
    EXPECT_FALSE(net->activeJob.has_value());
    engine.RunFrames(2);
    EXPECT_EQ(second->calls, 0);
    net->SetEnabled(true);
    engine.RunFrames(1);
    EXPECT_EQ(second->calls, 1);
    EXPECT_EQ(calls, 1);
}

TEST_F(PathnetSearch, InstanceNamesTheLatestGraphAndRequestsNeedOne) {
    EXPECT_EQ(Pathnet::instance, net);
    eng::GameObject* second = eng::GameObject::Create("Second");
    auto* other = second->AddComponent<Pathnet>();
    // The new graph takes over as soon as the component is added, without a frame in between.
    EXPECT_EQ(Pathnet::instance, other);
    // Destruction takes effect during the next frame, so each Destroy is followed by a frame
    // before the check.
    eng::Destroy(root);
    engine.RunFrames(1);
    EXPECT_EQ(Pathnet::instance, other) << "destroying an older graph leaves the latest";
    eng::Destroy(second);
    engine.RunFrames(1);
    EXPECT_EQ(Pathnet::instance, nullptr);
    // Starting from true shows that the refusal really writes false.
    bool queued = true;
    Request({0, 0, 0}, {1, 0, 0}, nullptr, &queued);
    EXPECT_FALSE(queued);
    EXPECT_TRUE(log.Contains("No Pathnet in the scene"));
}

}  // namespace
}  // namespace trayek::testing
