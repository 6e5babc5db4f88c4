// A texture drawn as it is, through a uv rectangle: camera render targets (minimap, mirrors),
// advert artwork.
#pragma once
#include <memory>

#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"

namespace eng {

class RawImage : public Graphic {
  public:
    std::shared_ptr<Texture> texture;
    /// The part of the texture shown, in texture coordinates (x, y, width, height).
    Vec4 uvRect{0, 0, 1, 1};

    void Populate(UiDrawList& out, const Color& finalColor) override;
    static void Register();

  protected:
    bool CheckContentChanged() override;

  private:
    const Texture* shownTexture_ = nullptr;
    Vec4 shownUvRect_{0.0f};
};

}  // namespace eng
