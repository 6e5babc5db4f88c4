// A screen overlay: the root of a UI tree, drawn after every camera in sort order. It scales its
// tree for any window from a reference resolution, matching the width, the height or a blend.
#pragma once
#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace eng {

enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };

class Canvas : public Component {
  public:
    /// Higher orders draw later, on top, and take pointers first.
    int sortingOrder = 0;
    CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    /// The resolution the layout was made for (landscape).
    Vec2 referenceResolution{1280.0f, 720.0f};
    /// 0 scales with the width, 1 with the height; in between blends them in log space.
    float matchWidthOrHeight = 0.5f;
    /// The factor used with ConstantPixelSize.
    float scaleFactor = 1.0f;
    /// The most of the player's UI scale this canvas takes (0: all of it), for a panel that must
    /// fit the screen whole at any setting.
    float maxUserScale = 0.0f;
    /// False: the player's UI size does not apply here (a view that is not the game's own, such
    /// as an advert network's, keeps the size its network gives it).
    bool takesPlayerScale = true;
    /// The least screen, in canvas units, the layout needs to lie whole and apart (0: no least).
    /// The scale is cut back (the player's size first, then the screen's own) so the canvas never
    /// spans less: a layout made to fill the reference screen stays whole at a larger UI size and
    /// on a narrower screen instead of running off it.
    Vec2 minimumSize{0.0f};

    /// Canvas units to pixels for the current screen.
    float scale() const;
    /// The same for any screen size (the UI system's player scale included).
    float ScaleFor(Vec2 screen) const;
    /// The scale from the screen alone, without the player's scale.
    float ScreenScaleFor(Vec2 screen) const;
    /// The screen in pixels, as the input reports it.
    Vec2 screenSize() const;
    /// False for a canvas inside another one: it is then laid out and drawn as part of its parent.
    bool isRootCanvas() const;

    /// Lays its tree out again when it became or stopped being a root canvas, or (as a root) the
    /// screen, its scale or its parent's scale changed since the last time.
    void LayoutIfScreenChanged();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    ~Canvas() override;
    static void Register();

  private:
    bool laidOutAsRoot_ = false;
    Vec2 laidOutScreen_{-1.0f};
    float laidOutScale_ = -1.0f;
    Vec3 laidOutParentScale_{-1.0f};
};

}  // namespace eng
