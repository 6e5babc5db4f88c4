// Laying out a string in a rectangle: UTF-8 decoding, line breaks and word wrapping, the nine
// alignments, truncation of lines that do not fit, and one textured quad per visible glyph.
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/render/TextMesh.h"  // TextAnchor, shared with text in the world
#include "engine/ui/UiFont.h"
#include "engine/ui/UiRect.h"

namespace eng {

enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

struct TextSettings {
    int fontSize = 14;        // in canvas units
    float pixelsPerUnit = 1;  // the canvas scale: glyphs are rasterised at fontSize × this
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    float lineSpacing = 1.0f;
    UiRect rect;  // where the text goes, in its object's units
};

struct TextQuad {
    UiRect position;  // object units
    UiRect uv;
};

struct TextLayoutResult {
    std::vector<TextQuad> quads;
    int lineCount = 0;        // lines shown
    float width = 0;          // widest line shown, object units
    float height = 0;         // lines shown × line height
    uint64_t generation = 0;  // the font atlas generation the uvs belong to
};

/// Code points of a UTF-8 string; broken sequences become U+FFFD.
std::vector<uint32_t> DecodeUtf8(std::string_view text);

TextLayoutResult LayoutText(UiFont& font, std::string_view text, const TextSettings& settings);

}  // namespace eng
