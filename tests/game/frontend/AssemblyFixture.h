// A bus model standing at the world origin, built part by part inside one engine batch so that
// nothing wakes while the assembly step looks the parts up, as in an editing scene.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "engine/math/Math.h"
#include "tests/common/HeadlessWorld.h"

namespace eng {
class BoxCollider;
class GameObject;
class Renderer;
}  // namespace eng

namespace trayek::testing {

class AssemblyTest : public ::testing::Test {
  protected:
    AssemblyTest();
    ~AssemblyTest() override;

    /// The bus root "Bus" (with a box collider `length` units long unless told otherwise),
    /// opened in a batch.
    void BeginModel(float length = 12.0f, bool withBox = true);
    /// A part of the model under `parent` (the root when null), placed somewhere off the origin.
    eng::GameObject* Part(const std::string& name, eng::GameObject* parent = nullptr);
    /// A part with a mesh renderer.
    eng::Renderer* Surface(const std::string& name, eng::GameObject* parent = nullptr);
    /// Closes the batch: the model's components wake, as a copy made from a template would.
    void EndModel();

    eng::testing::HeadlessWorld world;
    eng::GameObject* root = nullptr;
    eng::BoxCollider* box = nullptr;
    bool inBatch = false;
};

}  // namespace trayek::testing
