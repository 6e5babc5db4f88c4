// Colour switching of HUD images with the head lamps.
#include "game/trip/ColorImg.h"

#include "engine/core/Reflect.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/UiImage.h"

namespace trayek {

void ColorImg::Awake() {
    if (!image) image = GetComponent<eng::UiImage>();
    if (!image && !rawImage) rawImage = GetComponent<eng::RawImage>();
    if (updateIndexZero && !colors.empty()) {
        if (image)
            colors[0] = image->color;
        else if (rawImage)
            colors[0] = rawImage->color;
    }
}

void ColorImg::OnEnable() {
    if (updateOnEnable) setColor(indexColor);
}

void ColorImg::setColor(int index) {
    if (!isActive) return;
    // A negative index is out of range as much as one past the end: it must not index the list.
    bool inRange = index >= 0 && index < static_cast<int>(colors.size());
    if (image && inRange) {
        image->color = colors[index];
        indexColor = index;
    }
    if (rawImage && inRange) {
        rawImage->color = colors[index];
        indexColor = index;
    }
}

void ColorImg::toogleColor() {
    if (colors.size() >= 2) setColor(indexColor == 0 ? 1 : 0);
}

void ColorImg::Register() {
    eng::Reflect<ColorImg>("ColorImg")
        .Field("isActive", &ColorImg::isActive)
        .Field("image", &ColorImg::image)
        .Field("rawImage", &ColorImg::rawImage)
        .Field("updateOnEnable", &ColorImg::updateOnEnable)
        .Field("updateIndexZero", &ColorImg::updateIndexZero)
        .Field("indexColor", &ColorImg::indexColor)
        .Field("colors", &ColorImg::colors)
        .Method("setColor", &ColorImg::setColor)
        .Method("toogleColor", &ColorImg::toogleColor);
}

}  // namespace trayek
