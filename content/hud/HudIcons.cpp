// Icons drawn as unions of simple shapes, in the plain style of dashboard symbols, so that they
// read at 40 pixels on a phone as well as on a desktop window.
#include "content/hud/HudIcons.h"

#include <functional>

#include "content/hud/HudArt.h"
#include "content/hud/Painter.h"
#include "engine/core/Asset.h"
#include "engine/render/Texture.h"

namespace trayek::content::hud {
namespace {

using eng::Vec2;
namespace s = shape;

// Every shape is filled with the same full white, so an image's tint alone decides the colour an
// icon shows.
const eng::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
// The drawing functions use absolute coordinates on this 128-unit square, and the mirroring
// lambdas repeat 128 as a literal, so changing this number alone would not rescale the artwork.
constexpr int kSize = 128;

// Paints on a fresh canvas at every call and keeps nothing between calls; the callback only adds
// shapes, while this function owns the canvas and turns it into the texture called `name`.
std::shared_ptr<eng::Texture> Icon(const char* name, const std::function<void(Painter&)>& draw) {
    Painter p(kSize, kSize);
    draw(p);
    return p.ToTexture(name);
}

// The lamp body: flat side toward the beams, round side away from them.
Shape LampBody() {
    // The box cuts the circle down to its right half, x 76 to 110. The plate at x 66 to 78 has the
    // same height, y 30 to 98, and overlaps the half by 2 units so that no seam shows.
    return s::Union(s::Intersect(s::Circle({76, 64}, 34.0f), s::Box({76, 28}, {112, 100})),
                    s::Box({66, 30}, {78, 98}, 3.0f));
}

// `beamDrop` is how far each beam's outer end lies below its inner end: with 12 the top beam runs
// from y 90 to 78, with 0 it stays level. That slope is the whole difference between the two lamp
// icons.
void HeadLamp(Painter& p, float beamDrop) {
    p.Fill(LampBody(), kWhite);
    for (float y : {90.0f, 72.0f, 54.0f, 36.0f})
        p.Fill(s::Line({56, y}, {18, y - beamDrop}, 8.0f), kWhite);
}

void Arrow(Painter& p, bool left) {
    // Mirrors about the middle of the square, so one set of left-pointing coordinates serves both
    // directions: 12 stays 12 for the left arrow and becomes 116 for the right one.
    auto x = [left](float v) { return left ? v : 128.0f - v; };
    p.Fill(s::Polygon({{x(12), 64}, {x(60), 108}, {x(60), 20}}), kWhite);
    // The shaft's edges are chosen by hand because mirroring swaps them: 56 and 116 turn into 72
    // and 12, and the smaller must stay in the first corner. Either way the shaft overlaps the
    // head by 4 units.
    p.Fill(s::Box({left ? 56.0f : 12.0f, 46.0f}, {left ? 116.0f : 72.0f, 82.0f}, 5.0f), kWhite);
}

void Chevrons(Painter& p, bool left) {
    auto x = [left](float v) { return left ? v : 128.0f - v; };
    // The second pass shifts the chevron 36 units the way it points, which puts its open ends
    // where the first one has its tip.
    for (float dx : {0.0f, 36.0f}) {
        p.Fill(s::Line({x(70 - dx), 104}, {x(34 - dx), 64}, 14.0f), kWhite);
        p.Fill(s::Line({x(34 - dx), 64}, {x(70 - dx), 24}, 14.0f), kWhite);
    }
}

void Hazard(Painter& p) {
    p.Fill(s::Outline(s::Polygon({{64, 114}, {10, 20}, {118, 20}}), 11.0f), kWhite);
    p.Fill(s::Outline(s::Polygon({{64, 84}, {40, 40}, {88, 40}}), 7.0f), kWhite);
}

void Horn(Painter& p) {
    p.Fill(s::Polygon({{16, 52}, {16, 76}, {40, 76}, {76, 104}, {76, 24}, {40, 52}}), kWhite);
    // Both arcs share a centre and straddle -90 degrees, on the side of the horn's wide mouth.
    // Their bands, 28 to 36 and 44 to 52, leave a gap of 8 units.
    p.Fill(s::Arc({70, 64}, 36.0f, 28.0f, -55.0f, -125.0f), kWhite);
    p.Fill(s::Arc({70, 64}, 52.0f, 44.0f, -60.0f, -120.0f), kWhite);
}

void Tune(Painter& p) {
    p.Fill(s::Circle({38, 32}, 14.0f), kWhite);
    p.Fill(s::Circle({94, 42}, 14.0f), kWhite);
    p.Fill(s::Box({45, 32}, {53, 100}), kWhite);
    p.Fill(s::Box({101, 42}, {109, 110}), kWhite);
    p.Fill(s::Polygon({{45, 88}, {109, 98}, {109, 114}, {45, 104}}), kWhite);
}

void Wiper(Painter& p) {
    p.Fill(s::Arc({64, 18}, 100.0f, 91.0f, 68.0f, -68.0f), kWhite);
    p.Fill(s::Line({64, 18}, {26, 94}, 9.0f), kWhite);
    p.Fill(s::Line({30, 86}, {20, 106}, 14.0f), kWhite);
    p.Fill(s::Circle({64, 18}, 11.0f), kWhite);
    for (float x : {70.0f, 84.0f, 98.0f}) p.Fill(s::Line({x, 58}, {x + 6, 72}, 6.0f), kWhite);
}

void Strobe(Painter& p) {
    // Only the half of the circle from y 50 upward remains as the dome; the base below ends at y
    // 46, leaving a 4-unit gap between them.
    p.Fill(s::Intersect(s::Circle({64, 50}, 30.0f), s::Box({30, 50}, {98, 84})), kWhite);
    p.Fill(s::Box({24, 28}, {104, 46}, 5.0f), kWhite);
    // The rays run from 44 to 60 units out from the dome's centre, so they start 14 units clear of
    // its radius of 30.
    for (float angle : {0.0f, 42.0f, -42.0f, 80.0f, -80.0f})
        p.Fill(s::Line(Vec2(64, 50) + DirectionOf(angle) * 44.0f,
                       Vec2(64, 50) + DirectionOf(angle) * 60.0f, 8.0f),
               kWhite);
}

void Door(Painter& p) {
    p.Fill(s::Outline(s::Box({32, 12}, {96, 116}, 6.0f), 9.0f), kWhite);
    p.Fill(s::Box({44, 62}, {84, 104}, 4.0f), kWhite);
    p.Fill(s::Box({44, 24}, {84, 52}, 4.0f), kWhite);
}

void EngineBlock(Painter& p) {
    // The engine's parts meet edge to edge, for example at y 82, where the block ends and the next
    // box begins; when moving one, move its neighbour too or a gap opens.
    p.Fill(s::Box({30, 30}, {98, 82}, 6.0f), kWhite);
    p.Fill(s::Box({44, 82}, {84, 94}, 3.0f), kWhite);
    p.Fill(s::Box({54, 94}, {74, 106}, 2.0f), kWhite);
    p.Fill(s::Box({12, 44}, {30, 68}, 3.0f), kWhite);
    p.Fill(s::Box({98, 40}, {114, 72}, 3.0f), kWhite);
    p.Fill(s::Box({40, 20}, {54, 30}), kWhite);
    p.Fill(s::Box({74, 20}, {88, 30}), kWhite);
}

void Luggage(Painter& p) {
    Shape body = s::Box({18, 20}, {110, 92}, 12.0f);
    // All painting is white, so a gap can't be painted over the body and has to be cut out before
    // the fill. The two strips mirror each other: 128 - 88 = 40 and 128 - 81 = 47.
    body = s::Subtract(body, s::Box({40, 20}, {47, 92}));
    body = s::Subtract(body, s::Box({81, 20}, {88, 92}));
    p.Fill(body, kWhite);
    p.Fill(s::Outline(s::Box({46, 90}, {82, 114}, 9.0f), 8.0f), kWhite);
}

void CameraBody(Painter& p) {
    // The hole has a radius of 25 and the lens 15, which leaves a clear ring 10 units wide.
    p.Fill(s::Subtract(s::Box({12, 26}, {116, 92}, 12.0f), s::Circle({64, 59}, 25.0f)), kWhite);
    p.Fill(s::Circle({64, 59}, 15.0f), kWhite);
    p.Fill(s::Box({38, 90}, {70, 104}, 4.0f), kWhite);
}

void Eye(Painter& p) {
    // Two circles overlapping in an almond, with the pupil inside.
    const Shape almond =
        s::Intersect(s::Circle({64, 64 - 38}, 66.0f), s::Circle({64, 64 + 38}, 66.0f));
    // The circles' centres lie 38 units below and above the middle, so they share y 36 to 92 and,
    // since the root of 66² - 38² is about 54, x 10 to 118.
    p.Fill(s::Outline(almond, 9.0f), kWhite);
    p.Fill(s::Circle({64, 64}, 17.0f), kWhite);
}

void Park(Painter& p) {
    p.Fill(s::Outline(s::Circle({64, 64}, 52.0f), 10.0f), kWhite);
    p.Fill(s::Box({48, 32}, {60, 96}, 2.0f), kWhite);
    // The corner radius of 18 is half the bowl's height of 36, which makes its right side a half
    // circle; the stem covers most of the rounding on the left. The hole starts at x 60, the
    // stem's right edge.
    p.Fill(s::Subtract(s::Box({48, 60}, {86, 96}, 18.0f), s::Box({60, 71}, {73, 85}, 6.0f)),
           kWhite);
}

}  // namespace

// Only pairs a name with a function; nothing is painted until that function is called. Each entry
// gives its name twice, as the key and for the texture, and the two must stay the same.
std::vector<HudArtwork> IconArtworks() {
    std::vector<HudArtwork> icons;
    icons.push_back({art::IconHeadLamp, [] {
                         return Icon(art::IconHeadLamp, [](Painter& p) { HeadLamp(p, 12.0f); });
                     }});
    icons.push_back({art::IconHighBeam, [] {
                         return Icon(art::IconHighBeam, [](Painter& p) { HeadLamp(p, 0.0f); });
                     }});
    icons.push_back(
        {art::IconLeft, [] { return Icon(art::IconLeft, [](Painter& p) { Arrow(p, true); }); }});
    icons.push_back(
        {art::IconRight, [] { return Icon(art::IconRight, [](Painter& p) { Arrow(p, false); }); }});
    icons.push_back({art::IconChevronLeft, [] {
                         return Icon(art::IconChevronLeft, [](Painter& p) { Chevrons(p, true); });
                     }});
    icons.push_back({art::IconChevronRight, [] {
                         return Icon(art::IconChevronRight, [](Painter& p) { Chevrons(p, false); });
                     }});
    icons.push_back({art::IconHazard, [] { return Icon(art::IconHazard, Hazard); }});
    icons.push_back({art::IconHorn, [] { return Icon(art::IconHorn, Horn); }});
    icons.push_back({art::IconTune, [] { return Icon(art::IconTune, Tune); }});
    icons.push_back({art::IconWiper, [] { return Icon(art::IconWiper, Wiper); }});
    icons.push_back({art::IconStrobe, [] { return Icon(art::IconStrobe, Strobe); }});
    icons.push_back({art::IconDoor, [] { return Icon(art::IconDoor, Door); }});
    icons.push_back({art::IconEngine, [] { return Icon(art::IconEngine, EngineBlock); }});
    icons.push_back({art::IconLuggage, [] { return Icon(art::IconLuggage, Luggage); }});
    icons.push_back({art::IconCamera, [] { return Icon(art::IconCamera, CameraBody); }});
    icons.push_back({art::IconEye, [] { return Icon(art::IconEye, Eye); }});
    icons.push_back({art::IconPark, [] { return Icon(art::IconPark, Park); }});
    return icons;
}

}  // namespace trayek::content::hud
