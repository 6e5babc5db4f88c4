// Paths from the scene roots: which of several objects of one name a path means, objects kept
// across loads, children by path, and what is not there.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "game/autopilot/ObjectPath.h"
#include "tests/common/HeadlessWorld.h"

namespace trayek::testing {
namespace {

// Sets up small object trees in one or two scenes and compares the pointer FindObjectPath returns
// with the object expected. The first part of a path picks among the root objects, active ones
// before inactive ones, and the rest goes down by child names. ObjectPath is checked as the way
// back, from an object to its path.
class ObjectPathTest : public eng::testing::HeadlessWorldTest {
  protected:
    eng::GameObject* Child(eng::GameObject* parent, const std::string& name) {
        eng::GameObject* o = world.Create(name);
        o->transform().SetParent(&parent->transform(), false);
        return o;
    }
};

TEST_F(ObjectPathTest, TheFirstActiveObjectOfTheNameWinsOverAnInactiveOneMadeBefore) {
    eng::Scene* other = world.engine().CreateScene("Other");
    eng::GameObject* hidden = world.Create("Canvas");
    hidden->SetActive(false);
    eng::GameObject* first = world.Create("Canvas", other);
    eng::GameObject* second = world.Create("Canvas");
    eng::GameObject* button = Child(second, "Tombol");
    EXPECT_EQ(FindObjectPath(world.engine(), "Canvas"), first);
    // The first Canvas has no Tombol, so a root that lacks the rest of the path is passed over
    // instead of ending the search with null.
    EXPECT_EQ(FindObjectPath(world.engine(), "Canvas/Tombol"), button) << "the one that has it";
    first->SetActive(false);
    EXPECT_EQ(FindObjectPath(world.engine(), "Canvas"), second);
    second->SetActive(false);
    EXPECT_EQ(FindObjectPath(world.engine(), "Canvas"), hidden) << "all inactive: the first made";
    // The same holds among inactive roots: the search goes on past the earlier, childless ones.
    EXPECT_EQ(FindObjectPath(world.engine(), "Canvas/Tombol"), button);
}

TEST_F(ObjectPathTest, RootsKeptAcrossLoadsAreFoundAndChildrenAreNoRoots) {
    eng::GameObject* kept = world.Create("AdOverlay");
    eng::GameObject* close = Child(kept, "Tutup");
    eng::DontDestroyOnLoad(kept);
    EXPECT_EQ(FindObjectPath(world.engine(), "AdOverlay/Tutup"), close);
    EXPECT_EQ(ObjectPath(*close), "AdOverlay/Tutup");
    EXPECT_EQ(FindObjectPath(world.engine(), "Tutup"), nullptr) << "a child starts no path";
    EXPECT_EQ(FindObjectPath(world.engine(), "AdOverlay/Buka"), nullptr);
    EXPECT_EQ(FindObjectPath(world.engine(), "Nothing"), nullptr);
    world.engine().Destroy(kept);
    // Once a frame has run, the destroyed root has taken its child along.
    world.StepFrames(1);
    EXPECT_EQ(FindObjectPath(world.engine(), "AdOverlay/Tutup"), nullptr);
}

}  // namespace
}  // namespace trayek::testing
