// A headless engine with one road graph authored as scene objects, and helpers that ask it for
// routes and record when and what it answers.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/gps/Pathnet.h"
#include "game/gps/PathnetConnection.h"
#include "game/gps/PathnetNode.h"

namespace trayek::testing {

/// What one request was answered with, and in which frame (frames count from 1).
struct Answer {
    int calls = 0;
    PnPath path;
    int64_t frame = -1;
};

class PathnetFixture : public ::testing::Test {
  protected:
    eng::ScopedLogCapture log;
    eng::Engine engine;
    eng::GameObject* root = nullptr;
    eng::GameObject* nodeRoot = nullptr;
    eng::GameObject* connectionRoot = nullptr;
    Pathnet* net = nullptr;

    void SetUp() override {
        eng::Log::SetTerminalEnabled(false);
        root = eng::GameObject::Create("Pathnet");
        nodeRoot = Child(root, "Nodes");
        connectionRoot = Child(root, "Connections");
        net = root->AddComponent<Pathnet>();
    }
    void TearDown() override { eng::Log::SetTerminalEnabled(true); }

    static eng::GameObject* Child(eng::GameObject* parent, const std::string& name) {
        eng::GameObject* o = eng::GameObject::Create(name);
        o->transform().SetParent(&parent->transform(), false);
        return o;
    }

    PathnetNode* Node(int id, eng::Vec3 position) {
        eng::GameObject* o = Child(nodeRoot, "Node " + std::to_string(id));
        o->transform().SetPosition(position);
        auto* n = o->AddComponent<PathnetNode>();
        n->SetNodeID(id);
        return n;
    }

    PathnetConnection* Link(int a, int b,
                            PathnetConnectionTypes type = PathnetConnectionTypes::Bidirectional,
                            bool disabled = false) {
        eng::GameObject* o =
            Child(connectionRoot, "Link " + std::to_string(a) + "-" + std::to_string(b));
        auto* c = o->AddComponent<PathnetConnection>();
        c->SetConnectionData(a, b, type);
        c->disabled = disabled;
        return c;
    }

    /// A straight road of `count` nodes 10 m apart along x, IDs 0 .. count-1.
    void Chain(int count) {
        for (int i = 0; i < count; ++i) Node(i, {10.0f * static_cast<float>(i), 0.0f, 0.0f});
        for (int i = 0; i + 1 < count; ++i) Link(i, i + 1);
    }

    std::shared_ptr<Answer> Request(eng::Vec3 from, eng::Vec3 to, const void* requester = nullptr,
                                    bool* queued = nullptr) {
        auto answer = std::make_shared<Answer>();
        eng::Engine* e = &engine;
        bool ok = Pathnet::FindPath(
            from, to,
            [answer, e](const PnPath& path) {
                ++answer->calls;
                answer->path = path;
                answer->frame = e->time().frameCount;
            },
            requester);
        if (queued) *queued = ok;
        return answer;
    }

    /// Steps frames until the answer arrives (at most `limit` frames).
    void RunUntilAnswered(const Answer& answer, int limit = 100) {
        for (int i = 0; i < limit && answer.calls == 0; ++i) engine.RunFrames(1);
    }

    static std::vector<eng::Vec3> Positions(const PnPath& path) {
        std::vector<eng::Vec3> out;
        if (path)
            for (const PnWaypoint& w : *path) out.push_back(w.position);
        return out;
    }
};

}  // namespace trayek::testing
