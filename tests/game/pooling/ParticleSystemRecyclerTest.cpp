// Pooled particle effects: they play when handed out, stop when handed back, and hand themselves
// back after their time-out of game time.
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"
#include "game/pooling/ParticleSystemRecycler.h"
#include "game/pooling/RecyclerExtensions.h"
#include "tests/game/pooling/PoolFixture.h"

namespace trayek::testing {
namespace {

using eng::ParticleSystem;
using eng::Vec3;

class ParticleRecyclerTest : public PoolTest {
  protected:
    /// An effect template: a particle system with a child system (switched off when
    /// `childOff`), and the recycler with this time-out and auto-play.
    std::shared_ptr<eng::Template> Effect(float timeOut, bool autoPlay, bool childOff = false) {
        // Play-on-awake is off on both systems, so a playing effect can only have been started by
        // the recycler or by the test itself. Snapshot deletes the live objects, leaving just the
        // template for the pool to copy.
        eng::GameObject* root = world.Create("Smoke");
        root->AddComponent<ParticleSystem>()->playOnAwake = false;
        eng::GameObject* child = world.Create("Sparks");
        child->transform().SetParent(&root->transform(), false);
        child->AddComponent<ParticleSystem>()->playOnAwake = false;
        child->SetActive(!childOff);
        auto* r = root->AddComponent<ParticleSystemRecycler>();
        r->TimeOut = timeOut;
        r->AutoPlay = autoPlay;
        return Snapshot(root);
    }
    // Goes through the transform, so it finds the child even when that is switched off. The effect
    // must have a child with a particle system.
    static ParticleSystem* ChildSystem(eng::GameObject* fx) {
        return fx->transform().GetChild(0)->gameObject().GetComponent<ParticleSystem>();
    }
};

TEST_F(ParticleRecyclerTest, PlaysWhenHandedOutAndHandsItselfBackAfterItsTimeOut) {
    // Room for two items with one made in advance, so an instance already exists during the idle
    // frames below.
    MakeManager({Pool("Smoke", Effect(2.0f, true), 2, 1)});
    world.StepFrames(5);  // the time-out counts from switching on, not from creation
    eng::GameObject* fx = RecyclerManager::Spawn("Smoke", Vec3(10, 0, 0), eng::math::kIdentity);
    ASSERT_TRUE(fx);
    auto* rec = fx->GetComponent<ParticleSystemRecycler>();
    ASSERT_TRUE(rec && rec->particles());
    EXPECT_TRUE(rec->particles()->isPlaying());
    EXPECT_TRUE(ChildSystem(fx)->isPlaying()) << "active child systems play with it";
    // 1.9 s and then 0.2 s more bracket the 2 s time-out: still out at 1.9, back in the pool at
    // 2.1. The margins keep the result independent of the exact frame on which it ends.
    world.StepSeconds(1.9f);
    EXPECT_TRUE(fx->activeSelf());
    world.StepSeconds(0.2f);
    EXPECT_FALSE(fx->activeSelf());
    EXPECT_TRUE(RecyclerManager::GetRecycleBin(fx)->IsStored(fx));
    EXPECT_FALSE(rec->particles()->isPlaying());
    EXPECT_FALSE(ChildSystem(fx)->isPlaying());
}

TEST_F(ParticleRecyclerTest, TheTimeOutRunsOnGameTimeAndEndsWhenTheObjectIsSwitchedOffEarlier) {
    MakeManager({Pool("Smoke", Effect(2.0f, true), 2)});
    eng::GameObject* fx = RecyclerManager::Spawn("Smoke", Vec3(0), eng::math::kIdentity);
    eng::Time::SetTimeScale(0.5f);
    // At half speed these 3 s give 1.5 s of game time. The later 0.6 s at full speed bring it to
    // 2.1, just past the time-out.
    world.StepSeconds(3.0f);
    EXPECT_TRUE(fx->activeSelf()) << "1.5 s of game time";
    // Back to normal before the second part, whose seconds are meant as game seconds.
    eng::Time::SetTimeScale(1.0f);
    world.StepSeconds(0.6f);
    EXPECT_FALSE(fx->activeSelf());

    // Handed back by its owner after 1 s and out again: a fresh 2 s from the new hand-out.
    ASSERT_EQ(RecyclerManager::Spawn("Smoke", Vec3(0), eng::math::kIdentity), fx);
    world.StepSeconds(1.0f);
    Recycle(fx);
    // The pool hands out the same object again, so a time-out left over from the first hand-out
    // would strike this one.
    ASSERT_EQ(RecyclerManager::Spawn("Smoke", Vec3(0), eng::math::kIdentity), fx);
    // A leftover time-out would end 1 s into this hand-out, so still being out at 1.5 s shows that
    // it was dropped. The 0.6 s below reach 2.1 s and end the fresh one.
    world.StepSeconds(1.5f);
    EXPECT_TRUE(fx->activeSelf());
    world.StepSeconds(0.6f);
    EXPECT_FALSE(fx->activeSelf());
}

TEST_F(ParticleRecyclerTest, WithoutTimeOutItStaysOutAndWithoutAutoPlayItDoesNotPlay) {
    // A time-out of 0 means none: the effect stays out until somebody hands it back.
    MakeManager({Pool("Still", Effect(0.0f, false, true), 1)});
    eng::GameObject* fx = RecyclerManager::Spawn("Still", Vec3(0), eng::math::kIdentity);
    ASSERT_TRUE(fx);
    EXPECT_FALSE(fx->GetComponent<ParticleSystem>()->isPlaying());
    world.StepSeconds(10.0f);
    EXPECT_TRUE(fx->activeSelf());
    // Started by hand because auto-play is off; without this the check after the hand-back would
    // hold even if nothing had been stopped.
    fx->GetComponent<ParticleSystem>()->Play(false);
    Recycle(fx);
    EXPECT_FALSE(fx->GetComponent<ParticleSystem>()->isPlaying()) << "stopped on hand-back";
}

TEST_F(ParticleRecyclerTest, SwitchedOffChildSystemsAreLeftAlone) {
    // The third argument switches the child off in the template, so the spawned copy starts with
    // an inactive child that the root's auto-play must not start.
    MakeManager({Pool("Smoke", Effect(0.0f, true, true), 1)});
    eng::GameObject* fx = RecyclerManager::Spawn("Smoke", Vec3(0), eng::math::kIdentity);
    ASSERT_TRUE(fx);
    EXPECT_TRUE(fx->GetComponent<ParticleSystem>()->isPlaying());
    EXPECT_FALSE(ChildSystem(fx)->isPlaying());
}

}  // namespace
}  // namespace trayek::testing
