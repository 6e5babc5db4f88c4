// The colour-blind-safe palette holds apart what must differ for every kind of dichromat: each
// colour is seen through the Machado, Oliveira and Fernandes (2009) simulation of protanopia,
// deuteranopia and tritanopia at severity 1.0 (applied to linear RGB), turned into CIELAB (D65)
// and compared by the CIE76 colour difference. Every pair must stay at least kMinDeltaE apart,
// which at a glance reads as two different colours, not two shades of one. The normal palette is
// put through the same check to show that it bites: its red and green lights come close for a
// deuteranope.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include "content/ContentAssets.h"
#include "content/city/CityAssets.h"
#include "content/hud/HudParts.h"
#include "engine/core/Asset.h"
#include "engine/core/Engine.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/store/SettingsStore.h"
#include "game/common/ColourPalette.h"
#include "game/common/SettingsKeys.h"
#include "game/common/WarnaAman.h"
#include "game/traffic/JunctionHead.h"
#include "game/trip/GameManager.h"

namespace trayek::testing {
namespace {

constexpr double kMinDeltaE = 40.0;

using Matrix = std::array<std::array<double, 3>, 3>;

struct Deficiency {
    const char* name;
    Matrix m;
};

const Deficiency kDeficiencies[] = {
    {"normal vision", {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}},
    {"protanopia",
     {{{0.152286, 1.052583, -0.204868},
       {0.114503, 0.786281, 0.099216},
       {-0.003882, -0.048116, 1.051998}}}},
    {"deuteranopia",
     {{{0.367322, 0.860646, -0.227968},
       {0.280085, 0.672501, 0.047413},
       {-0.011820, 0.042940, 0.968881}}}},
    {"tritanopia",
     {{{1.255528, -0.076749, -0.178779},
       {-0.078411, 0.930809, 0.147602},
       {0.004733, 0.691367, 0.303900}}}},
};

double Linear(double c) {
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

std::array<double, 3> Lab(const eng::Color& colour, const Matrix& m) {
    const double in[3] = {Linear(colour.r), Linear(colour.g), Linear(colour.b)};
    double s[3];
    for (int i = 0; i < 3; ++i)
        s[i] = std::clamp(m[i][0] * in[0] + m[i][1] * in[1] + m[i][2] * in[2], 0.0, 1.0);
    const double x = (0.4124564 * s[0] + 0.3575761 * s[1] + 0.1804375 * s[2]) / 0.95047;
    const double y = 0.2126729 * s[0] + 0.7151522 * s[1] + 0.0721750 * s[2];
    const double z = (0.0193339 * s[0] + 0.1191920 * s[1] + 0.9503041 * s[2]) / 1.08883;
    auto f = [](double t) {
        return t > 216.0 / 24389.0 ? std::cbrt(t) : (24389.0 / 27.0 * t + 16.0) / 116.0;
    };
    return {116.0 * f(y) - 16.0, 500.0 * (f(x) - f(y)), 200.0 * (f(y) - f(z))};
}

double DeltaE(const eng::Color& a, const eng::Color& b, const Matrix& m) {
    const auto p = Lab(a, m), q = Lab(b, m);
    return std::sqrt((p[0] - q[0]) * (p[0] - q[0]) + (p[1] - q[1]) * (p[1] - q[1]) +
                     (p[2] - q[2]) * (p[2] - q[2]));
}

struct Pair {
    std::string what;
    eng::Color a, b;
};

/// The colour of one of the game's materials, as the scenes are made with it.
eng::Color MaterialColour(const char* name) {
    eng::Engine engine;
    content::RegisterContentAssets(engine);
    auto m = engine.assets().Find<eng::Material>(name);
    EXPECT_NE(m, nullptr) << name;
    return m ? m->color() : eng::Color(0.0f);
}

/// The pairs that must differ, with the road and grass the route line is drawn over.
std::vector<Pair> PairsOf(const Palette& p) {
    static const eng::Color road = MaterialColour(content::asset::Road);
    static const eng::Color grass = MaterialColour(content::asset::Grass);
    return {{"red vs green light", p.lightRed, p.lightGreen},
            {"GPS line vs road", p.gpsLine, road},
            {"GPS line vs grass", p.gpsLine, grass},
            {"indicator vs warning", p.indicator, p.warning}};
}

TEST(ColourPalette, TheSafePaletteKeepsEveryPairApartForEveryKindOfColourBlindness) {
    for (const Deficiency& d : kDeficiencies)
        for (const Pair& pair : PairsOf(ColourPalette::Safe()))
            EXPECT_GE(DeltaE(pair.a, pair.b, d.m), kMinDeltaE) << pair.what << ", " << d.name;
}

TEST(ColourPalette, TheNormalPaletteIsWhatTheScenesAreMadeWith) {
    const Palette& normal = ColourPalette::Normal();
    EXPECT_EQ(normal.lightRed, MaterialColour(content::asset::LampRed));
    EXPECT_EQ(normal.lightGreen, MaterialColour(content::asset::LightGreen));
    EXPECT_EQ(normal.indicator, GameManager().yellowColor);
    EXPECT_EQ(normal.warning, content::hud::style::kStop);
}

TEST(ColourPalette, TheNormalPaletteFailsTheSameCheck) {
    int failures = 0;
    std::string failed;
    for (const Deficiency& d : kDeficiencies)
        for (const Pair& pair : PairsOf(ColourPalette::Normal()))
            if (DeltaE(pair.a, pair.b, d.m) < kMinDeltaE) {
                ++failures;
                failed += pair.what + " (" + d.name + ") ";
            }
    EXPECT_GE(failures, 1);
    EXPECT_NE(failed.find("red vs green light (deuteranopia)"), std::string::npos) << failed;
}

TEST(ColourPalette, TheSimulationMatchesKnownValues) {
    // White stays white and black black for every deficiency (each row of the matrices sums to
    // one), and pure red and green, far apart for normal vision, nearly meet for a deuteranope.
    for (const Deficiency& d : kDeficiencies) {
        EXPECT_NEAR(Lab({1, 1, 1, 1}, d.m)[0], 100.0, 0.2) << d.name;
        EXPECT_NEAR(DeltaE({1, 1, 1, 1}, {1, 1, 1, 1}, d.m), 0.0, 1e-9);
    }
    EXPECT_NEAR(Lab({1, 0, 0, 1}, kDeficiencies[0].m)[0], 53.24, 0.05);  // sRGB red's L*
    EXPECT_GT(DeltaE({1, 0, 0, 1}, {0, 1, 0, 1}, kDeficiencies[0].m), 150.0);
    EXPECT_LT(DeltaE({0.95f, 0.05f, 0.05f, 1}, {0.1f, 0.95f, 0.3f, 1}, kDeficiencies[2].m), 30.0);
}

}  // namespace
}  // namespace trayek::testing

namespace trayek::testing {
namespace {

// A traffic light head switched by its junction takes the safe colours on its lamp surfaces
// while they are chosen, and its own material back when not.
TEST(WarnaAman, JunctionHeadsTakeTheSafeColoursAndGiveThemBack) {
    eng::Engine engine;
    eng::SettingsStore store;  // in memory
    eng::PlayerPrefs::Install(&store);
    auto red = eng::Material::Make("Merah", {0.9f, 0.08f, 0.05f, 1.0f});
    red->SetColor("_EmissionColor", {1.8f, 0.16f, 0.1f, 1.0f});
    eng::GameObject* merah = engine.CreateObject("Merah1");
    eng::GameObject* hijau = engine.CreateObject("Hijau1");
    auto* lamp = merah->AddComponent<eng::MeshRenderer>();
    lamp->SetSharedMaterial(red);
    engine.Frame(1.0f / 60.0f);

    ShowJunctionHead(merah, hijau, false);
    engine.Frame(1.0f / 60.0f);
    ASSERT_NE(merah->GetComponent<WarnaAman>(), nullptr);
    EXPECT_EQ(merah->GetComponent<WarnaAman>()->peran, PaletteRole::LightRed);
    EXPECT_EQ(hijau->GetComponent<WarnaAman>()->peran, PaletteRole::LightGreen);
    EXPECT_EQ(lamp->sharedMaterial(), red);

    eng::PlayerPrefs::SetInt(SettingsKeys::ButaWarna, 1);
    ShowJunctionHead(merah, hijau, false);
    engine.Frame(1.0f / 60.0f);
    const eng::Color safe = ColourPalette::Safe().lightRed;
    EXPECT_EQ(lamp->material()->color(), safe);
    // It glows in its own hue, not clipped to white.
    const eng::Color glow = lamp->material()->GetColor("_EmissionColor");
    EXPECT_GT(glow.r, 0.0f);
    EXPECT_LE(std::max({glow.r, glow.g, glow.b}), 0.5f);
    EXPECT_NEAR(glow.g / glow.r, safe.g / safe.r, 1e-4f);
    EXPECT_EQ(red->color(), eng::Color(0.9f, 0.08f, 0.05f, 1.0f));  // the shared one untouched

    eng::PlayerPrefs::SetInt(SettingsKeys::ButaWarna, 0);
    engine.Frame(1.0f / 60.0f);
    EXPECT_EQ(lamp->sharedMaterial(), red);
    EXPECT_EQ(lamp->material()->color(), red->color());
    eng::PlayerPrefs::Install(nullptr);
}

}  // namespace
}  // namespace trayek::testing
