// The lamp assembly: lookups by exact name, the placeholder for a bus without trailer or strobe
// lamps, the light placement from the bus length, and the lights switched off at creation.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Template.h"
#include "game/frontend/VehicleLamp.h"
#include "tests/game/frontend/AssemblyFixture.h"

namespace trayek::testing {
namespace {

// Builds a model bus with its lamp parts and checks what VehicleLamp::Generate binds and where it
// moves the lights. Build returns the parts it made as the expected pointers and leaves the
// component in lamp, still without references. A test then renames, switches off or presets
// something, calls Generate and compares. Parts come in two kinds: surfaces, bound as renderers,
// and light objects, of which three are also placed by the length of the bus. The last test goes
// on to wake a copy made from a template.
class VehicleLampTest : public AssemblyTest {
  protected:
    struct Model {
        eng::Renderer *belakang, *depan, *retingKanan, *retingKiri;
        eng::Renderer *belakangG, *retingKananG, *retingKiriG, *strobo, *stroboList, *dummy;
        eng::GameObject *nyalaDepan, *nyalaBelakang, *jauh, *reting;
    };

    // Every lamp part; the trailer and strobe surfaces only when asked for.
    Model Build(bool trailerAndStrobe, float length = 12.0f, bool withBox = true) {
        BeginModel(length, withBox);
        // Value-initialised, so the five trailer and strobe pointers are null when those surfaces
        // are not built.
        Model m{};
        eng::GameObject* body = Part("Body");
        m.belakang = Surface("Lampu_Belakang", body);
        m.depan = Surface("Lampu_Depan", body);
        m.retingKanan = Surface("Lampu_Reting_Kanan", body);
        m.retingKiri = Surface("Lampu_Reting_Kiri", body);
        if (trailerAndStrobe) {
            m.belakangG = Surface("LampuBelakangG");
            m.retingKananG = Surface("LampuRetingKananG");
            m.retingKiriG = Surface("LampuRetingKiriG");
            m.strobo = Surface("StroboLamp");
            m.stroboList = Surface("StroboList");
        }
        m.dummy = Surface("Dummy");
        m.nyalaDepan = Part("LampuDepan");
        m.nyalaBelakang = Part("LampuBelakang");
        m.jauh = Part("LampuJauh");
        m.reting = Part("Reting");
        // Added by hand after the parts, and Generate is left to the test, which can preset fields
        // or change parts first.
        lamp = root->AddComponent<VehicleLamp>();
        return m;
    }

    VehicleLamp* lamp = nullptr;
};

// Compares world positions axis by axis with a small tolerance, since the expected places come
// from float arithmetic. The object's name goes into the failure message.
void ExpectAt(const eng::GameObject* o, eng::Vec3 expected) {
    eng::Vec3 p = o->transform().position();
    EXPECT_NEAR(p.x, expected.x, 1e-5f) << o->name();
    EXPECT_NEAR(p.y, expected.y, 1e-5f) << o->name();
    EXPECT_NEAR(p.z, expected.z, 1e-5f) << o->name();
}

TEST_F(VehicleLampTest, GenerateBindsEveryPartByNameAndPlacesTheLightsAtTheEndsOfA12UnitBus) {
    Model m = Build(true);
    // Taken before Generate, to compare with afterwards.
    eng::Vec3 retingAt = m.reting->transform().position();
    lamp->Generate();

    EXPECT_EQ(lamp->LampuBelakang, m.belakang);
    EXPECT_EQ(lamp->LampuDepan, m.depan);
    EXPECT_EQ(lamp->LampuRetingKanan, m.retingKanan);
    EXPECT_EQ(lamp->LampuRetingKiri, m.retingKiri);
    EXPECT_EQ(lamp->LampuBelakangG, m.belakangG);
    EXPECT_EQ(lamp->LampuRetingKananG, m.retingKananG);
    EXPECT_EQ(lamp->LampuRetingKiriG, m.retingKiriG);
    EXPECT_EQ(lamp->StroboLamp, m.strobo);
    EXPECT_EQ(lamp->StroboList, m.stroboList);
    EXPECT_EQ(lamp->LampuNyalaDepan, m.nyalaDepan);
    EXPECT_EQ(lamp->LampuNyalaBelakang, m.nyalaBelakang);
    EXPECT_EQ(lamp->LampuJauh, m.jauh);
    EXPECT_EQ(lamp->Reting, m.reting);

    // Half of 12 is 6. The front lights stand 0.2 beyond that at 6.2 and the rear one 0.1 beyond
    // it at -6.1, at heights 1.0 and 0.8.
    ExpectAt(m.nyalaDepan, {0.0f, 1.0f, 6.2f});
    ExpectAt(m.jauh, {0.0f, 1.0f, 6.2f});
    ExpectAt(m.nyalaBelakang, {0.0f, 0.8f, -6.1f});
    ExpectAt(m.reting, retingAt);  // the indicator light is bound, not moved
    EXPECT_EQ(world.ErrorCount(), 0);
}

TEST_F(VehicleLampTest, TheLightsFollowTheLengthOfTheBoxColliderNotTheModel) {
    Model m = Build(true, 8.5f);
    // With the scale left out, half of 8.5 is 4.25, giving 4.45 in front and -4.35 behind. Had the
    // doubled length of 17 been used, the front would be at 8.7.
    root->transform().SetLocalScale(eng::Vec3(2.0f));  // the size in the bus's own units
    lamp->Generate();
    ExpectAt(m.nyalaDepan, {0.0f, 1.0f, 4.45f});
    ExpectAt(m.nyalaBelakang, {0.0f, 0.8f, -4.35f});
}

TEST_F(VehicleLampTest, ABusWithoutTrailerOrStrobeBindsThoseLampsToThePlaceholder) {
    Model m = Build(false);
    lamp->Generate();
    // These five are the optional lamps: each falls back to the placeholder's renderer, and with
    // the placeholder present none of them counts as an error.
    for (eng::Renderer* r : {lamp->LampuBelakangG, lamp->LampuRetingKananG, lamp->LampuRetingKiriG,
                             lamp->StroboLamp, lamp->StroboList})
        EXPECT_EQ(r, m.dummy);
    EXPECT_EQ(lamp->LampuBelakang, m.belakang);
    EXPECT_EQ(world.ErrorCount(), 0);
}

TEST_F(VehicleLampTest, MissingModelSurfacesAndSwitchedOffLightsKeepTheirFieldsAndStayPut) {
    Model m = Build(true);
    // Stand-alone objects with names Generate does not look for, used as values already in the
    // fields.
    eng::GameObject* old = Part("OldParts");
    auto* oldSurface = Surface("OldSurface", old);
    eng::GameObject* oldBeam = Part("OldBeam", old);
    eng::Vec3 oldBeamAt = oldBeam->transform().position();
    lamp->LampuDepan = oldSurface;
    lamp->LampuNyalaDepan = oldBeam;
    m.depan->gameObject().SetName("Lampu_Depan_Rusak");  // no part of that name any more
    m.nyalaDepan->SetActive(false);                      // switched off: not found
    eng::Vec3 switchedOffAt = m.nyalaDepan->transform().position();

    lamp->Generate();
    EXPECT_EQ(lamp->LampuDepan, oldSurface);
    EXPECT_EQ(lamp->LampuNyalaDepan, oldBeam);
    // The old beam is still in the field but was not found by this run, so it must not be moved:
    // placing goes with a successful lookup, not with whatever the field holds.
    ExpectAt(oldBeam, oldBeamAt);
    ExpectAt(m.nyalaDepan, switchedOffAt);
    EXPECT_EQ(lamp->LampuJauh, m.jauh);  // the lookups after it still run
    ExpectAt(m.jauh, {0.0f, 1.0f, 6.2f});
}

TEST_F(VehicleLampTest, GenerateTwiceGivesTheSameReferencesAndPlaces) {
    // Built without trailer and strobe, so the placeholder bindings are repeated too.
    Build(false);
    lamp->Generate();
    // A plain local object that never joins a scene; it only keeps the first run's renderer
    // pointers.
    VehicleLamp first;
    // Pointers to members let one loop copy the nine renderer fields, and the same list below
    // compares them. A new renderer field has to be added to both.
    for (auto field :
         {&VehicleLamp::LampuBelakang, &VehicleLamp::LampuDepan, &VehicleLamp::LampuRetingKanan,
          &VehicleLamp::LampuRetingKiri, &VehicleLamp::LampuBelakangG,
          &VehicleLamp::LampuRetingKananG, &VehicleLamp::LampuRetingKiriG, &VehicleLamp::StroboLamp,
          &VehicleLamp::StroboList})
        first.*field = lamp->*field;
    eng::Vec3 beam = lamp->LampuNyalaDepan->transform().position();
    eng::Vec3 glow = lamp->LampuNyalaBelakang->transform().position();
    eng::GameObject* lights[] = {lamp->LampuNyalaDepan, lamp->LampuNyalaBelakang, lamp->LampuJauh,
                                 lamp->Reting};

    lamp->Generate();
    for (auto field :
         {&VehicleLamp::LampuBelakang, &VehicleLamp::LampuDepan, &VehicleLamp::LampuRetingKanan,
          &VehicleLamp::LampuRetingKiri, &VehicleLamp::LampuBelakangG,
          &VehicleLamp::LampuRetingKananG, &VehicleLamp::LampuRetingKiriG, &VehicleLamp::StroboLamp,
          &VehicleLamp::StroboList})
        EXPECT_EQ(lamp->*field, first.*field);
    EXPECT_EQ((std::vector<eng::GameObject*>{lamp->LampuNyalaDepan, lamp->LampuNyalaBelakang,
                                             lamp->LampuJauh, lamp->Reting}),
              (std::vector<eng::GameObject*>(std::begin(lights), std::end(lights))));
    // A second run must set the same places again. If the offset were added to the current
    // position, the lights would drift outwards with each call.
    ExpectAt(lamp->LampuNyalaDepan, beam);
    ExpectAt(lamp->LampuNyalaBelakang, glow);
}

TEST_F(VehicleLampTest, WithoutTheBoxColliderTheLightsAreBoundButNotPlacedAndOneErrorSaysWhy) {
    // The model is built without its BoxCollider, so there is no length from which to place the
    // lights.
    Model m = Build(true, 12.0f, false);
    eng::Vec3 beamAt = m.nyalaDepan->transform().position();

    lamp->Generate();
    EXPECT_EQ(lamp->LampuNyalaDepan, m.nyalaDepan);
    EXPECT_EQ(lamp->LampuNyalaBelakang, m.nyalaBelakang);
    EXPECT_EQ(lamp->LampuJauh, m.jauh);
    // Binding and placing are separate steps: the light is bound although it stays where it was.
    ExpectAt(m.nyalaDepan, beamAt);
    EXPECT_EQ(world.ErrorCount(), 1);
    EXPECT_TRUE(world.Logged("no BoxCollider"));
}

TEST_F(VehicleLampTest, WithoutThePlaceholderTheOptionalLampsAreLeftAndOneErrorNamesIt) {
    Model m = Build(false);
    // Switched off, the placeholder counts as absent, just like a switched-off part.
    m.dummy->gameObject().SetActive(false);
    lamp->LampuBelakangG = m.belakang;
    lamp->Generate();
    EXPECT_EQ(lamp->LampuBelakangG, m.belakang);
    EXPECT_EQ(lamp->StroboList, nullptr);
    // Five lamps lack both a surface and a placeholder, but there is a single error, and it names
    // the placeholder.
    EXPECT_EQ(world.ErrorCount(), 1);
    EXPECT_TRUE(world.Logged("'Dummy'"));
}

TEST_F(VehicleLampTest, APartWithoutARendererIsReportedAndTheFieldKept) {
    Model m = Build(true);
    // Renamed so that the empty object made next is the only one with the name looked up.
    m.retingKiri->gameObject().SetName("Lampu_Reting_Kiri_Mesh");
    Part("Lampu_Reting_Kiri");  // an empty object of the right name
    lamp->Generate();
    EXPECT_EQ(lamp->LampuRetingKiri, nullptr);
    // The right name is not enough for a lamp surface; it needs a renderer. This is reported,
    // whereas a surface that is missing altogether is passed over in silence.
    EXPECT_EQ(world.ErrorCount(), 1);
    EXPECT_TRUE(world.Logged("'Lampu_Reting_Kiri' has no renderer"));
}

TEST_F(VehicleLampTest, ABusMadeFromItsTemplateStartsWithEveryLightOff) {
    Model m = Build(true);
    // Run before the template is taken, so that the copy gets its references from the template and
    // needs no Generate of its own.
    lamp->Generate();
    // Taken out of the bus before the template is made, so the copy has no indicator and has to
    // start with a null Reting.
    m.reting->transform().SetParent(nullptr);  // a bus without its indicator light
    lamp->Reting = nullptr;
    auto bus = eng::Template::FromObject(*root);
    world.engine().DestroyImmediate(root);
    // No longer a child of the root, so destroying the root did not remove it.
    world.engine().DestroyImmediate(m.reting);
    EndModel();

    eng::GameObject* copy = eng::Instantiate(*bus, eng::Vec3(100, 0, 0), eng::Quat(1, 0, 0, 0));
    ASSERT_NE(copy, nullptr);
    auto* copied = copy->GetComponent<VehicleLamp>();
    ASSERT_NE(copied, nullptr);
    ASSERT_NE(copied->LampuNyalaDepan, nullptr);
    // The copy's reference must lead to its own light and not back to the object the template was
    // made from.
    EXPECT_TRUE(copied->LampuNyalaDepan->transform().IsChildOf(copy->transform()));
    for (eng::GameObject* light :
         {copied->LampuNyalaDepan, copied->LampuNyalaBelakang, copied->LampuJauh})
        EXPECT_FALSE(light->activeSelf()) << light->name();
    // Only the light objects are switched off; the lamp surfaces are part of the visible body and
    // stay active.
    EXPECT_TRUE(copied->LampuDepan->gameObject().activeInHierarchy());
    EXPECT_EQ(world.ErrorCount(), 0);
}

}  // namespace
}  // namespace trayek::testing
