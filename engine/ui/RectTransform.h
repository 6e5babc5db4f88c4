// The layout of a UI object, beside its Transform: anchors in the parent's rectangle, a pivot, a
// position relative to the anchors and a size delta. Applying the layout writes the object's local
// position, so the Transform's world position of a UI object is its pivot in screen pixels and
// its rotation and scale turn and scale what it draws.
#pragma once
#include <array>

#include "engine/core/Component.h"
#include "engine/ui/UiRect.h"

namespace eng {

class RectTransform : public Component {
  public:
    Vec2 anchorMin() const { return anchorMin_; }
    Vec2 anchorMax() const { return anchorMax_; }
    Vec2 pivot() const { return pivot_; }
    /// The pivot's offset from the anchors' reference point, in the parent's units.
    Vec2 anchoredPosition() const { return anchoredPosition_; }
    /// The size beyond what the anchors span (the whole size when both anchors coincide).
    Vec2 sizeDelta() const { return sizeDelta_; }
    void SetAnchorMin(Vec2 v);
    void SetAnchorMax(Vec2 v);
    void SetAnchors(Vec2 min, Vec2 max);
    void SetPivot(Vec2 v);
    void SetAnchoredPosition(Vec2 v);
    void SetSizeDelta(Vec2 v);
    /// Sets the size, whatever the anchors span.
    void SetSize(Vec2 size);

    /// This object's rectangle in its own units, relative to its pivot.
    UiRect rect() const { return rect_; }
    Vec2 size() const { return rect_.size(); }
    /// The pivot in screen pixels.
    Vec2 position() const;
    /// Corners in screen pixels: lower-left, upper-left, upper-right, lower-right.
    std::array<Vec2, 4> GetWorldCorners() const;
    /// A screen point in this object's units (relative to its pivot).
    Vec2 ScreenToLocal(Vec2 screen) const;
    bool ContainsScreenPoint(Vec2 screen) const;

    /// Recomputes this rectangle from the parent's and writes the local position; then every
    /// child's, whether or not this rectangle moved.
    void ApplyLayout();
    /// The same, going on to the children only when this rectangle changed: what a change of
    /// this object's settings, parent or screen needs.
    void Relayout();
    /// The rectangle of the parent this one is laid out in (a zero rectangle without one).
    UiRect ParentRect() const;
    /// Where this rectangle lies when laid out in `parent`, in the parent's units.
    UiRect RectIn(const UiRect& parent) const;

    /// Keeps the rectangle whole inside its parent: when it (with the rectangles of its children,
    /// which may hang outside it) is larger than the parent less `margin` on every side and less
    /// `clearTop` along the top, it is drawn and takes pointers smaller, the same both ways, and
    /// when it lies partly outside it is moved in. `clearTop` is in the reference screen's units at
    /// the screen's own scale, whatever the player's UI size: a strip kept for what is laid over
    /// the game there, such as an advert banner.
    void SetFit(bool fit, float margin = 0.0f, float clearTop = 0.0f);
    bool fitInParent() const { return fitInParent_; }

    /// The object's RectTransform, added when it has none.
    static RectTransform& Require(GameObject& object);

    void Awake() override { ApplyLayout(); }
    void OnTransformParentChanged() override;
    static void Register();

  private:
    /// This rectangle and local position; true when the rectangle changed.
    bool ApplyOwn();
    /// The pivot's local position `local` moved in, and the scale set, so that the box fits.
    Vec2 Fit(const UiRect& parent, Vec2 local);
    /// Reference units at the screen's own scale, in this canvas's units.
    float ScreenUnit() const;

    Vec2 anchorMin_{0.5f};
    Vec2 anchorMax_{0.5f};
    Vec2 pivot_{0.5f};
    Vec2 anchoredPosition_{0.0f};
    Vec2 sizeDelta_{100.0f};
    UiRect rect_{-50, -50, 100, 100};
    bool fitInParent_ = false;
    float fitMargin_ = 0.0f;
    float fitClearTop_ = 0.0f;
};

}  // namespace eng
