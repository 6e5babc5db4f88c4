// A UI image: a coloured rectangle, optionally textured, drawn whole or filled part-way (progress
// bars, loading circles, fades). A panel is an object with one. Scene files call it "Image"; the
// C++ name keeps clear of the renderer's eng::Image pixel buffer.
#pragma once
#include <memory>

#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ImageFill.h"

namespace eng {

enum class ImageType { Simple, Filled };

class UiImage : public Graphic {
  public:
    std::shared_ptr<Texture> texture;  // null: plain colour
    /// The part of the texture shown, in texture coordinates (x, y, width, height).
    Vec4 uvRect{0, 0, 1, 1};
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;  // see FillSettings
    bool fillClockwise = true;

    float fillAmount() const { return fillAmount_; }
    /// Clamped to 0..1.
    void SetFillAmount(float amount);
    /// Sizes the rectangle to the texture's pixels (times the uv rect).
    void SetNativeSize();

    void Populate(UiDrawList& out, const Color& finalColor) override;
    static void Register();

  protected:
    bool CheckContentChanged() override;

  private:
    float fillAmount_ = 1.0f;
    struct Shown {
        const Texture* texture = nullptr;
        Vec4 uvRect{0.0f};
        ImageType type = ImageType::Simple;
        FillMethod fillMethod = FillMethod::Radial360;
        int fillOrigin = 0;
        bool fillClockwise = true;
        float fillAmount = -1.0f;
        bool operator==(const Shown&) const = default;
    };
    Shown shown_;
};

}  // namespace eng
