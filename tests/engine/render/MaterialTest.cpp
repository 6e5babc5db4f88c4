// Material properties, shader identities, instances and the renderer's material slots.
#include <gtest/gtest.h>

#include "RenderFixture.h"

using namespace eng;

namespace {

// Checks how a material keeps named properties, how shaders are found and reused by name, and how
// a renderer moves from shared materials to instances of its own. The shader named at creation
// decides which properties exist at the start, and setters add to them. The renderer tests build
// on the shared fixture and compare pointers to tell a copy from the original. A last test
// registers the render types and creates a component from its name.
TEST(Material, DeclaredPropertiesExistWithTheShadersDefaults) {
    auto sky = Material::Make("Sky", Color(1), "Skybox/Procedural");
    EXPECT_TRUE(sky->HasProperty("_Exposure"));
    EXPECT_FLOAT_EQ(sky->GetFloat("_Exposure"), 1.0f);
    EXPECT_TRUE(sky->HasProperty("_CloudColor"));
    // With no shader name given, the material has an emission colour but none of the sky's or
    // clouds' properties, so HasProperty tells the shaders apart.
    auto lit = Material::Make("Lit", Color(1));
    EXPECT_FALSE(lit->HasProperty("_Exposure"));
    EXPECT_FALSE(lit->HasProperty("_CloudColor"));
    EXPECT_TRUE(lit->HasProperty("_EmissionColor"));
    EXPECT_EQ(lit->GetColor("_EmissionColor"), Color(0, 0, 0, 1));
    auto clouds = Material::Make("Clouds", Color(1), "Clouds");
    EXPECT_TRUE(clouds->HasProperty("_CloudColor"));
    EXPECT_TRUE(clouds->transparent());
}

TEST(Material, PropertiesOfEveryKindReadBackAndUnknownOnesReadZero) {
    Material m;
    m.SetColor("_EmissionColor", Color(0, 1, 0, 1));
    m.SetFloat("_Exposure", 0.6f);
    m.SetVector("_EmissionMap_ST", Vec4(0.25f, 0.5f, 0.75f, 0.5f));
    auto sheet = std::make_shared<Texture>(4, 2);
    m.SetTexture("_EmissionMap", sheet);
    EXPECT_EQ(m.GetColor("_EmissionColor"), Color(0, 1, 0, 1));
    EXPECT_FLOAT_EQ(m.GetFloat("_Exposure"), 0.6f);
    EXPECT_TRUE(m.HasProperty("_Exposure"));
    EXPECT_EQ(m.GetVector("_EmissionMap_ST"), Vec4(0.25f, 0.5f, 0.75f, 0.5f));
    EXPECT_EQ(m.GetTexture("_EmissionMap"), sheet);
    // An unknown name reads as the zero of its kind instead of failing, so a caller that must tell
    // an unset value from a stored zero has to ask HasProperty.
    EXPECT_EQ(m.GetColor("_Missing"), Color(0));
    EXPECT_EQ(m.GetFloat("_Missing"), 0.0f);
    EXPECT_EQ(m.GetTexture("_Missing"), nullptr);
}

TEST(Material, TheStrobeSheetOffsetNameIsTheEmissionScaleOffset) {
    Material m;
    // Both names lead to the same entry: the vector is written under the long name and read back
    // under the short one.
    m.SetVector("_EmissionMapScaleOffset", Vec4(0.25f, 0.5f, 0, 0.5f));
    EXPECT_EQ(m.GetVector("_EmissionMap_ST"), Vec4(0.25f, 0.5f, 0, 0.5f));
    EXPECT_TRUE(m.HasProperty("_EmissionMapScaleOffset"));
}

TEST(Material, TextureScaleAndOffsetWriteTheStVector) {
    Material m;
    // Scale fills x and y, offset fills z and w. Each setter must leave the other's half alone:
    // (2, 3) followed by (0.5, 0.25) reads back as (2, 3, 0.5, 0.25).
    m.SetTextureScale("_MainTex", Vec2(2, 3));
    m.SetTextureOffset("_MainTex", Vec2(0.5f, 0.25f));
    EXPECT_EQ(m.GetVector("_MainTex_ST"), Vec4(2, 3, 0.5f, 0.25f));
}

TEST(Material, AnInstanceIsAnIndependentCopy) {
    auto base = Material::Make("LampuMati", Color(0.2f, 0.2f, 0.2f, 1));
    base->SetFloat("_Glossiness", 0.7f);
    auto inst = Material::Instance(*base);
    EXPECT_EQ(inst->name(), "LampuMati (Instance)");
    EXPECT_EQ(inst->shader(), base->shader());
    EXPECT_FLOAT_EQ(inst->GetFloat("_Glossiness"), 0.7f);
    // The colour changes after the copy was made, so a base that shared its storage with the
    // instance would turn red here too.
    inst->SetColor(Color(1, 0, 0, 1));
    EXPECT_EQ(base->color(), Color(0.2f, 0.2f, 0.2f, 1));
    EXPECT_EQ(inst->color(), Color(1, 0, 0, 1));
}

TEST(Shader, CreatedIdentitiesAreFoundByNameAndDistinct) {
    auto strobe = Shader::Create("Test/StrobeOn", ShaderKind::Standard);
    EXPECT_EQ(Shader::Find("Test/StrobeOn"), strobe);
    // A name that is already taken returns the existing shader, and the kind passed this time is
    // ignored: the material made below still has the standard shader's emission colour.
    EXPECT_EQ(Shader::Create("Test/StrobeOn", ShaderKind::Unlit), strobe);
    EXPECT_NE(strobe, Shader::Find("Standard"));
    EXPECT_EQ(Shader::Find("No/Such"), nullptr);
    Material m(strobe);
    EXPECT_EQ(m.shader()->name(), "Test/StrobeOn");
    EXPECT_TRUE(m.HasProperty("_EmissionColor"));  // draws like the standard shader
}

using RendererMaterials = rendertest::RenderFixture;

TEST_F(RendererMaterials, MaterialMakesAnOwnedInstanceOnceAndLeavesTheSharedOneAlone) {
    MeshRenderer* r = AddMesh("Lamp", box, grey);
    // The first call copies the shared material and puts the copy in the renderer's slot, which is
    // why sharedMaterial returns the instance afterwards.
    Material* inst = r->material();
    EXPECT_NE(inst, grey.get());
    EXPECT_EQ(r->material(), inst);  // the same instance on the next call
    inst->SetColor(Color(1, 1, 0, 1));
    EXPECT_EQ(grey->color(), Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(r->sharedMaterial().get(), inst);
}

TEST_F(RendererMaterials, ASwapReplacesTheSlotAndALaterMaterialCallCopiesTheNewOne) {
    MeshRenderer* r = AddMesh("Lamp", box, grey);
    Material* first = r->material();
    auto white = Material::Make("LampuPutih", Color(1));
    // The swap puts white itself in the slot, with no copy. The next material() call finds a
    // shared material there again and so makes a new instance, this time from white.
    r->SetMaterial(white);
    EXPECT_EQ(r->sharedMaterial(), white);
    Material* second = r->material();
    EXPECT_NE(second, first);
    EXPECT_NE(second, white.get());
    EXPECT_EQ(second->color(), Color(1));
}

TEST_F(RendererMaterials, SubMeshesUseTheirSlotAndReuseTheLastOne) {
    auto red = Material::Make("Red", Color(1, 0, 0, 1));
    auto blue = Material::Make("Blue", Color(0, 0, 1, 1));
    MeshRenderer* r = AddMesh("Pole", Primitives::Cylinder(), red);
    // With a single slot, sub-mesh 1 falls back to slot 0. Once blue is added, index 1 has its own
    // slot and index 5 falls back to the last one, slot 1.
    EXPECT_EQ(r->MaterialFor(1), red.get());
    r->sharedMaterials.push_back(blue);
    EXPECT_EQ(r->MaterialFor(0), red.get());
    EXPECT_EQ(r->MaterialFor(1), blue.get());
    EXPECT_EQ(r->MaterialFor(5), blue.get());
    // Unlike MaterialFor, which returns the shared pointers as they are, materials() hands out
    // instances: the pointer differs from blue while the colour is the same.
    std::vector<Material*> all = r->materials();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_NE(all[1], blue.get());
    EXPECT_EQ(all[1]->color(), Color(0, 0, 1, 1));
}

}  // namespace

#include "engine/core/Reflect.h"
#include "engine/render/RenderTypes.h"

namespace {

TEST(RenderTypes, ComponentsAreRegisteredWithTheirFieldsAndBaseFields) {
    RegisterRenderTypes();
    RegisterRenderTypes();  // idempotent
    const TypeRegistry& reg = TypeRegistry::Get();
    for (const char* name : {"MeshFilter", "MeshRenderer", "Camera", "Light", "LineRenderer",
                             "ParticleSystem", "Terrain", "TextMesh", "SceneRenderSettings"}) {
        const TypeInfo* t = reg.Find(name);
        ASSERT_NE(t, nullptr) << name;
        EXPECT_TRUE(t->factory) << name;
    }
    EXPECT_NE(reg.Find("MeshRenderer")->FindField("materials"), nullptr);
    EXPECT_NE(reg.Find("LineRenderer")->FindField("castShadows"), nullptr);
    EXPECT_NE(reg.Find("Camera")->FindField("targetTexture"), nullptr);
    EXPECT_NE(reg.Find("ParticleSystem")->FindMethod("Play"), nullptr);
    Engine engine;
    GameObject* o = engine.CreateObject("ByName");
    // The cast shows that the name alone led to an object of the concrete class, not just to some
    // component.
    EXPECT_NE(dynamic_cast<Light*>(o->AddComponent("Light")), nullptr);
}

}  // namespace
