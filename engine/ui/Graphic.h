// Base of everything a canvas draws (images, raw images, texts): a colour, whether it catches
// pointers, and the triangles it adds to the frame's UI draw list.
#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/render/UiDrawList.h"
#include "engine/ui/UiRect.h"

namespace eng {

class RectTransform;

class Graphic : public Component {
  public:
    Color color{1.0f};
    /// Whether pointers stop at this graphic (and reach the controls it belongs to).
    bool raycastTarget = true;

    RectTransform& rectTransform() const;
    /// A colour the graphic's control multiplies in (a button's pressed or disabled tint).
    Color tint() const { return tint_; }
    void SetTint(Color c) { tint_ = c; }

    /// Adds this graphic's triangles in screen pixels, with `finalColor` (colour, tint and group
    /// alpha).
    virtual void Populate(UiDrawList& out, const Color& finalColor) = 0;
    /// Whether a screen point falls on this graphic (its rectangle, turned and scaled with it).
    virtual bool HitTest(Vec2 screen) const;
    /// Makes this graphic's triangles again when the colour, the rectangle, the pose, the glyph
    /// atlases or what the graphic shows changed since they were made; true when it did.
    bool RefreshMesh(const Color& finalColor);
    /// The triangles as RefreshMesh last made them.
    const UiDrawList& mesh() const { return mesh_; }

    void Awake() override;
    static void Register();

  protected:
    /// Local point (own units, relative to the pivot) to screen pixels.
    Vec2 ToScreen(Vec2 local) const;
    /// A rectangle in own units as two triangles.
    void AddRect(UiDrawList& out, const UiRect& local, const UiRect& uv, const Color& c,
                 const std::shared_ptr<Texture>& texture, bool alphaFromRed = false) const;

    /// Whether what Populate draws changed since the last call, apart from the colour, the
    /// rectangle and the pose, which AppendMesh watches; remembers what it compared. Graphics
    /// that cannot tell answer true.
    virtual bool CheckContentChanged() { return true; }

  private:
    Color tint_{1.0f};
    UiDrawList mesh_;
    Color meshColor_{0.0f};
    UiRect meshRect_;
    uint64_t meshPose_ = 0;
    uint64_t meshAtlasEpoch_ = 0;
    bool meshValid_ = false;
};

}  // namespace eng
