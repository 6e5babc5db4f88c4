// Painted by the content builder, loaded by the game: painting takes most of a start's work, the
// files a small part of it. Backgrounds are white or light grey so that an image's colour tints
// them.
#include "content/hud/HudArt.h"

#include <cmath>
#include <filesystem>
#include <system_error>

#include "content/hud/HudIcons.h"
#include "content/hud/Painter.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Image.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"

namespace trayek::content::hud {
namespace {

using eng::Color;
using eng::Vec2;
namespace s = shape;

// Builds the wheel in layers, each shape covering what was painted before it. The spokes come
// first, so the rim and the hub hide their ends: they run 104 out from the centre, past the rim's
// inner radius of 98. With 0 pointing up and counter-clockwise positive, they point left, right
// and down. The mark at the top has the rim's own radii and must follow the rim, or the rim would
// cover it.
std::shared_ptr<eng::Texture> SteeringWheel() {
    Painter p(256, 256);
    const Vec2 c(128.0f);
    const Color spoke{0.2f, 0.2f, 0.22f, 1.0f};
    for (float angle : {90.0f, -90.0f, 180.0f})
        p.Fill(s::Line(c, c + DirectionOf(angle) * 104.0f, 26.0f), spoke);
    p.FillGradient(s::Arc(c, 124.0f, 98.0f, -180.0f, 180.0f), {0.08f, 0.08f, 0.09f, 1.0f},
                   {0.24f, 0.24f, 0.26f, 1.0f}, 4.0f, 252.0f);
    p.Fill(s::Outline(s::Circle(c, 116.0f), 2.0f), {0.42f, 0.42f, 0.45f, 0.7f});
    // The top mark shows how far the wheel is turned.
    p.Fill(s::Arc(c, 124.0f, 98.0f, -7.0f, 7.0f), {0.98f, 0.72f, 0.08f, 1.0f});
    // The hub goes over the spokes, hiding the point where all three meet at the centre.
    p.Fill(s::Circle(c, 40.0f), {0.16f, 0.16f, 0.18f, 1.0f});
    p.Fill(s::Outline(s::Circle(c, 38.0f), 3.0f), {0.45f, 0.45f, 0.48f, 1.0f});
    p.Fill(s::Circle(c, 15.0f), {0.82f, 0.84f, 0.88f, 1.0f});
    p.Fill(s::Circle(c, 9.0f), {0.12f, 0.35f, 0.7f, 1.0f});
    return p.ToTexture(art::Wheel);
}

// Paints a dial face without its numbers, which the dashboard adds as labels. Each angle comes
// from the scale's AngleOf, as the labels' angles do, so ticks, numbers and red band agree. On the
// rpm scale the red band runs from 120 - 0.8 * 240 = -72 degrees to -120; the speed scale has
// redFrom equal to max and gets none.
std::shared_ptr<eng::Texture> Dial(const char* name, const DialScale& scale) {
    Painter p(256, 256);
    const Vec2 c(128.0f);
    p.FillGradient(s::Circle(c, 124.0f), {0.03f, 0.04f, 0.05f, 0.94f}, {0.11f, 0.12f, 0.15f, 0.94f},
                   4.0f, 252.0f);
    p.Fill(s::Outline(s::Circle(c, 121.0f), 6.0f), {0.72f, 0.74f, 0.78f, 1.0f});
    p.Fill(s::Outline(s::Circle(c, 116.0f), 1.5f), {0.3f, 0.32f, 0.36f, 1.0f});
    if (scale.redFrom < scale.max)
        p.Fill(s::Arc(c, 112.0f, 103.0f, scale.AngleOf(scale.redFrom), scale.AngleOf(scale.max)),
               {0.9f, 0.12f, 0.1f, 1.0f});
    // Rounded because the quotient is a float that may land just under a whole number, and
    // truncating would lose the last tick. Both scales give 12 steps, so 13 ticks with the one at
    // zero.
    const int steps = static_cast<int>(std::round(scale.max / scale.minorStep));
    for (int i = 0; i <= steps; ++i) {
        const float value = static_cast<float>(i) * scale.minorStep;
        // The half minor step keeps a value slightly below a multiple of majorStep from being
        // taken for a minor tick. For speed, 20 gives fmod(25, 20) = 5, below 10, so major; 10
        // gives 15, so minor.
        const bool major =
            std::fmod(value + 0.5f * scale.minorStep, scale.majorStep) < scale.minorStep;
        const Vec2 dir = DirectionOf(scale.AngleOf(value));
        if (major)
            p.Fill(s::Line(c + dir * 90.0f, c + dir * 111.0f, 4.5f), {1.0f, 1.0f, 1.0f, 1.0f});
        else
            p.Fill(s::Line(c + dir * 100.0f, c + dir * 111.0f, 2.5f), {0.78f, 0.8f, 0.84f, 1.0f});
    }
    return p.ToTexture(name);
}

// The blade tapers from 10 pixels wide at the pivot to 2 at the tip. The pivot lies at 0.15 * 160
// = 24 pixels from the bottom, and the dashboard turns the image about the same fraction, so both
// must keep using kNeedlePivotY.
std::shared_ptr<eng::Texture> Needle() {
    Painter p(32, 160);
    const float pivot = kNeedlePivotY * 160.0f;
    p.Fill(s::Polygon({{11.0f, pivot}, {21.0f, pivot}, {17.0f, 156.0f}, {15.0f, 156.0f}}),
           {1.0f, 0.3f, 0.12f, 1.0f});
    // The tail behind the pivot reaches 2 pixels past it, overlapping the blade so that no seam
    // shows.
    p.Fill(s::Box({12.5f, 4.0f}, {19.5f, pivot + 2.0f}, 3.0f), {1.0f, 0.3f, 0.12f, 1.0f});
    return p.ToTexture(art::Needle);
}

std::shared_ptr<eng::Texture> NeedleCap() {
    Painter p(64, 64);
    p.FillGradient(s::Circle({32, 32}, 29.0f), {0.12f, 0.12f, 0.13f, 1.0f},
                   {0.4f, 0.4f, 0.43f, 1.0f}, 3.0f, 61.0f);
    p.Fill(s::Outline(s::Circle({32, 32}, 27.0f), 2.0f), {0.65f, 0.66f, 0.7f, 1.0f});
    return p.ToTexture(art::NeedleCap);
}

// A pedal plate with grip ribs across it.
std::shared_ptr<eng::Texture> Pedal(const char* name, int w, int h, float ribStep) {
    Painter p(w, h);
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    // The gradient runs upwards from the low y, so the plate is darker at its foot.
    p.FillGradient(s::Box({6, 6}, {fw - 6, fh - 6}, 20.0f), {0.24f, 0.25f, 0.27f, 1.0f},
                   {0.46f, 0.47f, 0.5f, 1.0f}, 6.0f, fh - 6.0f);
    p.Fill(s::Outline(s::Box({7, 7}, {fw - 7, fh - 7}, 19.0f), 3.0f), {0.66f, 0.67f, 0.7f, 1.0f});
    // A rib is 8 high and must end more than 20 below the top. The gas pedal gets ten, the last
    // from 224 to 232 of 256; the brake pedal gets six. ribStep must be positive or the loop would
    // not end.
    for (float y = 26.0f; y + 8.0f < fh - 20.0f; y += ribStep)
        p.Fill(s::Box({24.0f, y}, {fw - 24.0f, y + 8.0f}, 4.0f), {0.12f, 0.12f, 0.13f, 1.0f});
    return p.ToTexture(name);
}

// A rounded plate with a soft shade from top to bottom and a brighter rim.
std::shared_ptr<eng::Texture> Plate(const char* name, int w, int h, float radius,
                                    float bottomShade) {
    Painter p(w, h);
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    p.FillGradient(s::Box({2, 2}, {fw - 2, fh - 2}, radius),
                   {bottomShade, bottomShade, bottomShade, 1.0f}, {0.9f, 0.9f, 0.9f, 1.0f}, 2.0f,
                   fh - 2.0f);
    // The rim is inset one pixel further than the plate and its radius is one smaller, so the
    // rounded corners share their centres.
    p.Fill(s::Outline(s::Box({3, 3}, {fw - 3, fh - 3}, radius - 1.0f), 2.5f),
           {1.0f, 1.0f, 1.0f, 1.0f});
    return p.ToTexture(name);
}

// Only the opacity varies, from 0.35 at the bottom to 0.9 at the top. The columns are all alike,
// so a few pixels of width are enough.
std::shared_ptr<eng::Texture> BarShade() {
    Painter p(8, 72);
    p.FillGradient(s::Box({0, 0}, {8, 72}), {1.0f, 1.0f, 1.0f, 0.35f}, {1.0f, 1.0f, 1.0f, 0.9f},
                   0.0f, 72.0f);
    return p.ToTexture(art::BarShade);
}

std::shared_ptr<eng::Texture> Coin() {
    Painter p(64, 64);
    p.FillGradient(s::Circle({32, 32}, 29.0f), {0.8f, 0.5f, 0.05f, 1.0f}, {1.0f, 0.85f, 0.3f, 1.0f},
                   3.0f, 61.0f);
    p.Fill(s::Outline(s::Circle({32, 32}, 21.0f), 3.0f), {0.75f, 0.45f, 0.05f, 1.0f});
    p.Fill(s::Box({29, 20}, {35, 44}, 2.0f), {0.75f, 0.45f, 0.05f, 1.0f});
    return p.ToTexture(art::Coin);
}

// Built from settings alone, so it has no pixel file: it is not in HudArtworks, and
// RegisterHudAssets adds it separately.
std::shared_ptr<eng::Material> SkyMaterial() {
    auto sky = eng::Material::Make(art::Sky, {1.0f, 1.0f, 1.0f, 1.0f}, "Skybox/Procedural");
    sky->SetColor("_SkyTint", {0.28f, 0.5f, 0.88f, 1.0f});
    sky->SetColor("_HorizonColor", {0.8f, 0.87f, 0.95f, 1.0f});
    sky->SetColor("_GroundColor", {0.42f, 0.44f, 0.4f, 1.0f});
    sky->SetColor("_CloudColor", {1.0f, 1.0f, 1.0f, 0.55f});
    sky->SetFloat("_Exposure", 1.1f);
    sky->SetFloat("_SunSize", 0.035f);
    return sky;
}

// A texture read back from its file, with the settings the painter gives it; null when the
// file is missing or unreadable.
std::shared_ptr<eng::Texture> LoadArtwork(const std::string& path, const std::string& name) {
    // The error_code overload reports trouble without throwing, so a path that cannot be examined
    // counts as a missing file.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return nullptr;
    eng::Image image;
    if (!eng::LoadRgba(path, image)) return nullptr;  // LoadRgba said why
    auto texture = std::make_shared<eng::Texture>(image.width, image.height);
    // The new texture has already sized its pixels for this width and height. Data of any other
    // length is refused here, because the move below replaces that buffer whole.
    if (texture->pixels().size() != image.rgba.size()) return nullptr;
    texture->SetName(name);
    texture->wrap = eng::TextureWrap::Clamp;
    texture->filter = eng::TextureFilter::Trilinear;
    texture->pixels() = std::move(image.rgba);
    texture->MarkChanged();
    return texture;
}

}  // namespace

// Pairs each name with a function, so listing the entries above the icons paints none of them.
// Where a painter takes a name, it must equal the entry's: the entry's name picks the file and
// names a loaded texture, the painter's names a painted one.
std::vector<HudArtwork> HudArtworks() {
    std::vector<HudArtwork> all = {
        {art::Wheel, SteeringWheel},
        {art::SpeedDial, [] { return Dial(art::SpeedDial, kSpeedScale); }},
        {art::RpmDial, [] { return Dial(art::RpmDial, kRpmScale); }},
        {art::Needle, Needle},
        {art::NeedleCap, NeedleCap},
        {art::GasPedal, [] { return Pedal(art::GasPedal, 128, 256, 22.0f); }},
        {art::BrakePedal, [] { return Pedal(art::BrakePedal, 192, 160, 20.0f); }},
        {art::ButtonSquare, [] { return Plate(art::ButtonSquare, 128, 128, 26.0f, 0.62f); }},
        {art::ButtonWide, [] { return Plate(art::ButtonWide, 320, 96, 30.0f, 0.62f); }},
        {art::GearKey, [] { return Plate(art::GearKey, 96, 80, 14.0f, 0.78f); }},
        {art::Dialog, [] { return Plate(art::Dialog, 600, 340, 28.0f, 0.8f); }},
        {art::BarShade, BarShade},
        {art::Coin, Coin},
    };
    for (HudArtwork& icon : IconArtworks()) all.push_back(std::move(icon));
    return all;
}

std::string HudArtFolder(const std::string& contentDir) {
    return contentDir + "/hud";
}

// WriteHudArt and RegisterHudAssets both get their paths here, so the builder writes where the
// game reads.
std::string HudArtFile(const std::string& contentDir, const std::string& name) {
    // Kept as plain pixels: decoding thirty PNGs was a good part of every start.
    return HudArtFolder(contentDir) + "/" + name + ".rgba";
}

bool WriteHudArt(const std::string& contentDir) {
    std::error_code ec;
    std::filesystem::create_directories(HudArtFolder(contentDir), ec);
    // The error code is tested instead of the return value, since create_directories also returns
    // false when the folder already exists.
    if (ec) {
        eng::Log::Error("content: cannot make the HUD art folder " + HudArtFolder(contentDir) +
                        ": " + ec.message());
        return false;
    }
    for (const HudArtwork& artwork : HudArtworks()) {
        const std::shared_ptr<eng::Texture> texture = artwork.paint();
        eng::Image image{texture->width(), texture->height(), texture->pixels()};
        // Stops at the first file that fails; those written before it stay in the folder.
        if (!eng::SaveRgba(HudArtFile(contentDir, artwork.name), image)) return false;
    }
    return true;
}

// Tries the file first for each artwork and paints only where that gives null, so each name ends
// up in the library either way. An empty content folder setting skips the files and paints
// everything without a warning.
void RegisterHudAssets(eng::Engine& engine) {
    eng::AssetLibrary& lib = engine.assets();
    const std::string& dir = engine.config().contentDir;
    int painted = 0;
    for (const HudArtwork& artwork : HudArtworks()) {
        std::shared_ptr<eng::Texture> texture;
        if (!dir.empty()) texture = LoadArtwork(HudArtFile(dir, artwork.name), artwork.name);
        // Null covers an absent file, an unreadable one and one whose pixel count does not fit;
        // all three add to the same count.
        if (!texture) {
            texture = artwork.paint();
            ++painted;
        }
        lib.Add(texture);
    }
    if (!dir.empty() && painted > 0)
        eng::Log::Warning("content: " + std::to_string(painted) +
                          " HUD textures are missing from " + HudArtFolder(dir) +
                          "; painted them instead (run the content builder)");
    lib.Add(SkyMaterial());
}

}  // namespace trayek::content::hud
