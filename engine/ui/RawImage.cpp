// Raw images: one textured quad.
#include "engine/ui/RawImage.h"

#include "engine/core/Reflect.h"
#include "engine/ui/RectTransform.h"

namespace eng {

// Draws one quad over the object's whole rectangle, and reports changed content only when the
// texture or the uv rectangle differs from the last check.
void RawImage::Populate(UiDrawList& out, const Color& c) {
    AddRect(out, rectTransform().rect(), {uvRect.x, uvRect.y, uvRect.z, uvRect.w}, c, texture);
}

bool RawImage::CheckContentChanged() {
    // Textures are compared by address, so new pixels in the same texture do not count as a
    // change.
    const bool changed = texture.get() != shownTexture_ || uvRect != shownUvRect_;
    shownTexture_ = texture.get();
    shownUvRect_ = uvRect;
    return changed;
}

void RawImage::Register() {
    Reflect<RawImage>("RawImage")
        .Base<Graphic>()
        .Field("texture", &RawImage::texture)
        .Field("uvRect", &RawImage::uvRect);
}

}  // namespace eng
