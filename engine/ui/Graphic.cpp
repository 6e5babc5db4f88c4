// Shared helpers of graphics: rectangles to screen triangles, hit tests.
#include "engine/ui/Graphic.h"

#include "engine/core/Reflect.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFont.h"

namespace eng {

// Gives graphics their rectangle, hit test and screen-space quads, and keeps each graphic's
// triangles between frames. RefreshMesh compares the inputs of the last build with the current
// ones and calls the subclass's Populate only when something differs. Because the stored vertices
// hold final screen positions and colours, a move or a fade needs a rebuild just as new content
// does.
RectTransform& Graphic::rectTransform() const {
    return RectTransform::Require(gameObject());
}

void Graphic::Awake() {
    RectTransform::Require(gameObject());
}

bool Graphic::HitTest(Vec2 screen) const {
    return rectTransform().ContainsScreenPoint(screen);
}

Vec2 Graphic::ToScreen(Vec2 local) const {
    return Vec2(transform().TransformPoint(Vec3(local, 0.0f)));
}

void Graphic::AddRect(UiDrawList& out, const UiRect& r, const UiRect& uv, const Color& c,
                      const std::shared_ptr<Texture>& texture, bool alphaFromRed) const {
    Vec2 lo = r.min(), hi = r.max();
    Vec2 uvLo = uv.min(), uvHi = uv.max();
    // Each corner is transformed on its own, so a rotated object gives a turned quad; positions
    // and uvs must keep the same corner order.
    out.AddQuad({ToScreen({lo.x, lo.y}), {uvLo.x, uvLo.y}, c},
                {ToScreen({lo.x, hi.y}), {uvLo.x, uvHi.y}, c},
                {ToScreen({hi.x, hi.y}), {uvHi.x, uvHi.y}, c},
                {ToScreen({hi.x, lo.y}), {uvHi.x, uvLo.y}, c}, texture, alphaFromRed);
}

bool Graphic::RefreshMesh(const Color& finalColor) {
    const UiRect rect = rectTransform().rect();
    const uint64_t pose = transform().version();
    // Read before Populate, so if building the mesh itself changes the glyph atlases, the stored
    // value is already old and the next call rebuilds.
    const uint64_t epoch = UiFont::atlasEpoch();
    // Asked every time, so that the graphic's record of what it shows stays current.
    const bool contentChanged = CheckContentChanged();
    const bool remake = !meshValid_ || contentChanged || finalColor != meshColor_ ||
                        !(rect == meshRect_) || pose != meshPose_ || epoch != meshAtlasEpoch_;
    if (remake) {
        mesh_.Clear();
        Populate(mesh_, finalColor);
        meshColor_ = finalColor;
        meshRect_ = rect;
        meshPose_ = pose;
        meshAtlasEpoch_ = epoch;
        meshValid_ = true;
    }
    return remake;
}

void Graphic::Register() {
    Reflect<Graphic>("Graphic")
        .Field("color", &Graphic::color)
        .Field("raycastTarget", &Graphic::raycastTarget);
}

}  // namespace eng
