// A UI element whose colour follows the head-lamp switch: entry 0 of `colors` with the lamps
// off, entry 1 with them on (the trip controller calls setColor on every active one).
#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace eng {
class UiImage;
class RawImage;
}  // namespace eng

namespace trayek {

class ColorImg : public eng::Component {
  public:
    /// Whether setColor has any effect.
    bool isActive = true;
    /// The image to colour; the element's own image when left empty.
    eng::UiImage* image = nullptr;
    /// The raw image to colour; the element's own raw image when there is no image either.
    eng::RawImage* rawImage = nullptr;
    /// Re-applies the current colour whenever the element becomes active.
    bool updateOnEnable = false;
    /// Takes the element's own colour as entry 0 at creation.
    bool updateIndexZero = false;
    /// Index of the colour last applied.
    int indexColor = 0;
    /// Entry 0: lamps off; entry 1: lamps on.
    std::vector<eng::Color> colors{eng::Color(1.0f, 1.0f, 1.0f, 1.0f),
                                   eng::Color(1.0f, 0.92156863f, 0.015686275f, 1.0f)};

    /// Applies colors[index] to the image and the raw image that are set (nothing when inactive
    /// or out of range).
    void setColor(int index);
    /// Switches between entries 0 and 1.
    void toogleColor();

    void Awake() override;
    void OnEnable() override;

    static void Register();
};

}  // namespace trayek
