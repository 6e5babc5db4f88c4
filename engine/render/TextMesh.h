// Text in the world (road signs, city names): quads from a font atlas in the object's x-y plane,
// readable from a camera looking along the object's forward.
#pragma once
#include <memory>
#include <string>

#include "engine/render/Font.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

#include "engine/core/EnumNames.h"

namespace eng {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
enum class TextAlignment { Left, Center, Right };
template <>
const std::vector<std::string>& EnumNames<TextAnchor>();
template <>
const std::vector<std::string>& EnumNames<TextAlignment>();

class TextMesh : public Renderer {
  public:
    TextMesh() : Renderer(RendererKind::Text) { castShadows = false; }

    std::string text;
    std::shared_ptr<Font> font;  // null: Font::Default()
    /// World height of one line.
    float characterSize = 1.0f;
    float lineSpacing = 1.0f;
    TextAnchor anchor = TextAnchor::UpperLeft;
    TextAlignment alignment = TextAlignment::Left;
    Color color{1.0f};

    /// The quads of the current text (rebuilt when the text or its settings change, or when the
    /// font's atlas has moved its glyphs).
    const Mesh& mesh();
    /// The atlas material (made on first use, tinted with `color`).
    Material* textMaterial();
    Bounds worldBounds() const override;

    static void Register();

  private:
    void Rebuild();
    void BuildQuads();
    Mesh mesh_;
    std::string builtText_;
    const Font* builtFont_ = nullptr;
    uint64_t builtGeneration_ = 0;
    float builtSize_ = -1, builtSpacing_ = -1;
    TextAnchor builtAnchor_ = TextAnchor::UpperLeft;
    TextAlignment builtAlignment_ = TextAlignment::Left;
    Color builtColor_{-1.0f};
};

}  // namespace eng
