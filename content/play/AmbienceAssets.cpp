// The flag frames are one cloth bent by a travelling wave, a phase step apart, so the flip-book
// loops without a jump; the cloud texture is seeded noise, the same on every build.
#include "content/play/AmbienceAssets.h"

#include <cmath>
#include <filesystem>
#include <string>
#include <system_error>

#include "engine/animation/AnimationClip.h"
#include "engine/core/Asset.h"
#include "engine/core/Log.h"
#include "engine/render/Image.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Primitives.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "game/terrain/PerlinNoise.h"

namespace trayek::content {
namespace {

constexpr float kPi = 3.14159265f;

// The cloth: 1.5 m by 1 m from the pole (x = 0) outward, red over white, rippling along x.
std::shared_ptr<eng::Mesh> FlagFrame(int frame) {
    constexpr int kCols = 14, kRows = 8;
    constexpr float kWidth = 1.5f, kHeight = 1.0f;
    auto mesh = std::make_shared<eng::Mesh>();
    mesh->SetName(asset::FlagFrame + std::to_string(frame));
    const float phase = 2.0f * kPi * static_cast<float>(frame) / asset::kFlagFrames;
    for (int r = 0; r <= kRows; ++r)
        for (int c = 0; c <= kCols; ++c) {
            const float u = static_cast<float>(c) / kCols, v = static_cast<float>(r) / kRows;
            // The free end swings most; the hem lags the top a little.
            const float wave = std::sin(2.0f * kPi * 1.3f * u - phase + 0.6f * v);
            const float sag = 0.06f * u * u;
            mesh->vertices.push_back({u * kWidth, v * kHeight - sag, 0.18f * u * wave});
            mesh->uv.push_back({u, v});
            mesh->colors.push_back(v > 0.5f ? eng::Color(0.85f, 0.08f, 0.1f, 1.0f)
                                            : eng::Color(0.95f, 0.95f, 0.93f, 1.0f));
        }
    std::vector<uint32_t> tris;
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kCols; ++c) {
            const uint32_t a = static_cast<uint32_t>(r * (kCols + 1) + c), b = a + 1,
                           d = a + kCols + 1, e = d + 1;
            tris.insert(tris.end(), {a, d, b, b, d, e});
        }
    mesh->SetTriangles(std::move(tris));
    mesh->RecalculateNormals();
    mesh->RecalculateBounds();
    return mesh;
}

// A wide sheet high above the bus; the cloud layer's object stands at the bus, so the height is
// in the mesh.
std::shared_ptr<eng::Mesh> CloudLayer() {
    auto mesh = eng::Primitives::Plane(2400.0f, 2400.0f, 1, 1);
    for (eng::Vec3& v : mesh->vertices) v.y += 170.0f;
    mesh->RecalculateBounds();
    mesh->SetName(asset::CloudLayer);
    return mesh;
}

std::shared_ptr<eng::Texture> NewCloudTexture(int size) {
    auto t = std::make_shared<eng::Texture>(size, size);
    t->SetName(std::string(asset::Clouds) + " tekstur");
    t->wrap = eng::TextureWrap::Clamp;
    return t;
}

std::shared_ptr<eng::Texture> CloudTexture() {
    constexpr int kSize = 256;
    auto t = NewCloudTexture(kSize);
    const PerlinNoise noise(21);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const float fx = static_cast<float>(x), fy = static_cast<float>(y);
            const float n = noise.FractalNoise2D(fx, fy, 4, 48.0f, 1.0f);
            // Fade out toward the rim so the sheet has no edge against the sky.
            const float dx = fx / kSize - 0.5f, dy = fy / kSize - 0.5f;
            const float rim = std::clamp(1.0f - 4.0f * (dx * dx + dy * dy), 0.0f, 1.0f);
            const float cover = std::clamp(n * 2.8f + 0.1f, 0.0f, 1.0f) * rim;
            t->SetPixel(x, y, eng::Color(1.0f, 1.0f, 1.0f, cover * 0.9f));
        }
    t->MarkChanged();
    return t;
}

// The built cloud texture, or null (with one warning) when it is missing or damaged.
std::shared_ptr<eng::Texture> LoadCloudTexture(const std::string& contentDir) {
    const std::string path = CloudTextureFile(contentDir);
    std::error_code ec;
    eng::Image image;
    if (!std::filesystem::is_regular_file(path, ec) || !eng::LoadRgba(path, image) ||
        image.width != image.height) {
        eng::Log::Warning("content: the cloud texture " + path +
                          " is missing or damaged; made it instead (run the content builder)");
        return nullptr;
    }
    auto t = NewCloudTexture(image.width);
    t->pixels() = std::move(image.rgba);
    t->MarkChanged();
    return t;
}

// Four by two frames of marching light segments; frame k lights the segments whose index, moved
// on by k, falls in the first half of each group of four.
std::shared_ptr<eng::Texture> StrobeSheet() {
    constexpr int kCell = 16, kX = 4, kY = 2;
    auto t = std::make_shared<eng::Texture>(kCell * kX, kCell * kY);
    t->SetName(asset::StrobeSheet);
    t->filter = eng::TextureFilter::Nearest;
    t->mipmaps = false;
    for (int fy = 0; fy < kY; ++fy)
        for (int fx = 0; fx < kX; ++fx) {
            // Row 0 of the pixels is the bottom, and the sheet's first frames are its top row.
            const int frame = (kY - 1 - fy) * kX + fx;
            for (int y = 0; y < kCell; ++y)
                for (int x = 0; x < kCell; ++x) {
                    const bool lit = ((x / 2 + frame) % 4) < 2;
                    t->SetPixel(fx * kCell + x, fy * kCell + y,
                                lit ? eng::Color(1.0f) : eng::Color(0.05f, 0.05f, 0.05f, 1.0f));
                }
        }
    t->MarkChanged();
    return t;
}

std::shared_ptr<eng::AnimationClip> HeadClip(const char* name, float length,
                                             std::initializer_list<std::pair<float, float>> keys) {
    auto clip = std::make_shared<eng::AnimationClip>(name, length, true);
    auto& track = clip->AddTrack(kAnimalHead);
    for (auto [time, pitch] : keys) track.AddEuler(time, eng::Vec3(pitch, 0.0f, 0.0f));
    return clip;
}

}  // namespace

std::string CloudTextureFile(const std::string& contentDir) {
    return contentDir + "/sky/" + asset::Clouds + ".rgba";
}

bool WriteAmbienceTextures(const std::string& contentDir) {
    std::error_code ec;
    std::filesystem::create_directories(contentDir + "/sky", ec);
    if (ec) {
        eng::Log::Error("content: cannot make the sky folder " + contentDir +
                        "/sky: " + ec.message());
        return false;
    }
    const std::shared_ptr<eng::Texture> clouds = CloudTexture();
    return eng::SaveRgba(CloudTextureFile(contentDir),
                         eng::Image{clouds->width(), clouds->height(), clouds->pixels()});
}

void RegisterAmbienceAssets(eng::AssetLibrary& lib, const std::string& contentDir) {
    for (int i = 0; i < asset::kFlagFrames; ++i) lib.Add(FlagFrame(i));
    auto cloth = eng::Material::Make(asset::FlagCloth, eng::Color(1.0f));
    cloth->doubleSided = true;
    cloth->SetFloat("_Glossiness", 0.1f);
    lib.Add(cloth);

    lib.Add(CloudLayer());
    auto clouds = eng::Material::Make(asset::Clouds, eng::Color(1.0f), "Clouds");
    std::shared_ptr<eng::Texture> cloudTexture;
    if (!contentDir.empty()) cloudTexture = LoadCloudTexture(contentDir);
    clouds->SetMainTexture(cloudTexture ? cloudTexture : CloudTexture());
    clouds->doubleSided = true;
    lib.Add(clouds);

    lib.Add(StrobeSheet());
    lib.Add(eng::Shader::Create(asset::StrobeShader, eng::ShaderKind::Standard));

    lib.Add(eng::Material::Make(asset::LampPost, {0.35f, 0.36f, 0.38f, 1.0f}));
    auto glow = eng::Material::Make(asset::StreetLampGlow, {1.0f, 0.85f, 0.55f, 1.0f});
    glow->SetColor("_EmissionColor", {1.6f, 1.3f, 0.8f, 1.0f});
    lib.Add(glow);

    lib.Add(eng::Material::Make(asset::CowHide, {0.42f, 0.27f, 0.15f, 1.0f}));
    lib.Add(eng::Material::Make(asset::CowPatch, {0.92f, 0.9f, 0.86f, 1.0f}));
    // Grazing: the head goes down and nibbles; looking round: it lifts and holds.
    lib.Add(HeadClip(asset::CowGraze, 2.4f,
                     {{0.0f, 40.0f}, {0.6f, 48.0f}, {1.2f, 40.0f}, {1.8f, 48.0f}, {2.4f, 40.0f}}));
    lib.Add(HeadClip(asset::CowLook, 3.0f, {{0.0f, 5.0f}, {1.5f, -8.0f}, {3.0f, 5.0f}}));

    // A turn of the wheels a second at a riding pace (a quarter turn per key, so the turn goes
    // the right way round), and the rider's shoulders rocking with the pedals.
    auto pedal = std::make_shared<eng::AnimationClip>(asset::Pedalling, 1.0f, true);
    for (const char* wheel : {kFrontWheel, kRearWheel}) {
        auto& track = pedal->AddTrack(wheel);
        for (int k = 0; k <= 4; ++k)
            track.AddEuler(0.25f * static_cast<float>(k), eng::Vec3(90.0f * k, 0.0f, 0.0f));
    }
    pedal->AddTrack("Badan")
        .AddEuler(0.0f, eng::Vec3(0.0f, 0.0f, -2.0f))
        .AddEuler(0.5f, eng::Vec3(0.0f, 0.0f, 2.0f))
        .AddEuler(1.0f, eng::Vec3(0.0f, 0.0f, -2.0f));
    lib.Add(pedal);
}

}  // namespace trayek::content
