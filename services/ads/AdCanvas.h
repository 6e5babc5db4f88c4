// The network's own screens are built by code at run time: a canvas kept across scene loads and
// rectangles, pictures, labels and buttons hung from points of their parents.
#pragma once
#include <functional>
#include <string>

#include "engine/math/Math.h"
#include "engine/render/TextMesh.h"

namespace eng {
class GameObject;
class Text;
class UiImage;
}  // namespace eng

namespace svc {

class AdCanvas {
  public:
    /// A root canvas of the 1280 x 720 reference screen, drawn above the game's (`order`),
    /// living across scene loads.
    static eng::GameObject* Create(const std::string& name, int order);
    /// A rectangle hanging from `anchor` of its parent (also its pivot), offset and sized.
    static eng::GameObject* Rect(const std::string& name, eng::GameObject* parent, eng::Vec2 anchor,
                                 eng::Vec2 at, eng::Vec2 size);
    static eng::GameObject* Stretch(const std::string& name, eng::GameObject* parent);
    static eng::UiImage* Fill(eng::GameObject* o, eng::Color colour, bool catchesPointers);
    static eng::Text* Label(eng::GameObject* o, const std::string& text, int size,
                            eng::Color colour,
                            eng::TextAnchor alignment = eng::TextAnchor::MiddleCenter);
    /// A coloured button with a caption, calling `onClick` when pressed.
    static eng::GameObject* Button(const std::string& name, eng::GameObject* parent,
                                   eng::Vec2 anchor, eng::Vec2 at, eng::Vec2 size,
                                   eng::Color colour, const std::string& caption,
                                   std::function<void()> onClick);
};

}  // namespace svc
