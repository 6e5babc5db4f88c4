// UI images: one quad when simple, the fill mesh when filled.
#include "engine/ui/UiImage.h"

#include <algorithm>

#include "engine/core/Reflect.h"
#include "engine/ui/RectTransform.h"

namespace eng {

// Turns an image's rectangle and uv rect into triangles: a simple image adds one quad, a filled
// one gets its mesh from BuildFill. CheckContentChanged compares the fields that shape the result
// with a snapshot left by the previous call. The name lists give the enums their text form.
template <>
inline const std::vector<std::string>& EnumNames<ImageType>() {
    static const std::vector<std::string> names = {"Simple", "Filled"};
    return names;
}
template <>
inline const std::vector<std::string>& EnumNames<FillMethod>() {
    static const std::vector<std::string> names = {"Horizontal", "Vertical", "Radial90",
                                                   "Radial180", "Radial360"};
    return names;
}

void UiImage::SetFillAmount(float amount) {
    fillAmount_ = std::clamp(amount, 0.0f, 1.0f);
}

void UiImage::SetNativeSize() {
    if (!texture) return;
    // A 200 by 100 texture with a uv rect 0.5 wide and 1 high gives a size of 100 by 100.
    rectTransform().SetSize(Vec2(texture->width() * uvRect.z, texture->height() * uvRect.w));
}

void UiImage::Populate(UiDrawList& out, const Color& c) {
    UiRect r = rectTransform().rect();
    UiRect uv{uvRect.x, uvRect.y, uvRect.z, uvRect.w};
    if (type == ImageType::Simple) {
        AddRect(out, r, uv, c, texture);
        return;
    }
    FillMesh m = BuildFill(r, uv, {fillMethod, fillOrigin, fillAmount_, fillClockwise});
    // A fill may come out without triangles; then nothing is added to the draw list.
    if (m.indices.empty()) return;
    std::vector<UiVertex> verts(m.positions.size());
    // Vertices keep the mesh's order, so its indices can be used as they are.
    for (size_t i = 0; i < verts.size(); ++i) verts[i] = {ToScreen(m.positions[i]), m.uvs[i], c};
    out.AddTriangles(verts, m.indices, texture);
}

bool UiImage::CheckContentChanged() {
    const Shown now{texture.get(), uvRect,        type,       fillMethod,
                    fillOrigin,    fillClockwise, fillAmount_};
    // The first snapshot holds a fill amount of -1, outside the clamped range, so an image's first
    // check reports a change. Colour is not compared, as Populate is handed it by the caller.
    const bool changed = !(now == shown_);
    // Storing the new state uses the change up: a second call with nothing altered returns false.
    shown_ = now;
    return changed;
}

void UiImage::Register() {
    Reflect<UiImage>("Image")
        .Base<Graphic>()
        .Field("texture", &UiImage::texture)
        .Field("uvRect", &UiImage::uvRect)
        .Field("type", &UiImage::type)
        .Field("fillMethod", &UiImage::fillMethod)
        .Field("fillOrigin", &UiImage::fillOrigin)
        .Field("fillClockwise", &UiImage::fillClockwise)
        .Field("fillAmount", &UiImage::fillAmount_)
        .Method("SetFillAmount", &UiImage::SetFillAmount);
}

}  // namespace eng
