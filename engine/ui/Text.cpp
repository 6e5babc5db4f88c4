// Text: cached layout, glyph quads into the draw list.
#include "engine/ui/Text.h"

#include <cmath>

#include "engine/core/Reflect.h"
#include "engine/ui/RectTransform.h"

namespace eng {

// The names of the wrap modes, for scene files.
template <>
inline const std::vector<std::string>& EnumNames<HorizontalWrapMode>() {
    static const std::vector<std::string> names = {"Wrap", "Overflow"};
    return names;
}
template <>
inline const std::vector<std::string>& EnumNames<VerticalWrapMode>() {
    static const std::vector<std::string> names = {"Truncate", "Overflow"};
    return names;
}

// Compares every field of TextSettings; a field added there must be added here, or changing it
// would leave an outdated layout in use. The string comes last, so a cheaper difference settles
// the matter first.
bool Text::Key::operator==(const Key& o) const {
    const TextSettings &a = settings, &b = o.settings;
    return font == o.font && generation == o.generation && a.fontSize == b.fontSize &&
           a.pixelsPerUnit == b.pixelsPerUnit && a.alignment == b.alignment &&
           a.horizontalOverflow == b.horizontalOverflow &&
           a.verticalOverflow == b.verticalOverflow && a.lineSpacing == b.lineSpacing &&
           a.rect == b.rect && text == o.text;
}

UiFont* Text::activeFont() const {
    return font ? font.get() : UiFont::Default().get();
}

TextSettings Text::Settings() const {
    TextSettings s;
    s.fontSize = fontSize;
    // Rasterise at the size the text covers on screen, so scaled canvases stay sharp.
    float ppu = std::fabs(transform().lossyScale().y);
    // The absolute value keeps mirrored text at a positive size, and a scale near zero falls back
    // to 1 because the layout divides by this number.
    s.pixelsPerUnit = ppu > 1e-4f ? ppu : 1.0f;
    s.alignment = alignment;
    s.horizontalOverflow = horizontalOverflow;
    s.verticalOverflow = verticalOverflow;
    s.lineSpacing = lineSpacing;
    s.rect = rectTransform().rect();
    return s;
}

const TextLayoutResult& Text::layout() {
    UiFont* f = activeFont();
    if (!f) {
        cached_ = {};
        return cached_;
    }
    Key key{text, f, Settings(), f->generation()};
    if (!hasCache_ || !(key == cachedKey_)) {
        cached_ = LayoutText(*f, text, key.settings);
        // Laying out can add glyphs and move the atlas to a new generation after the key was
        // built. Storing the generation the result belongs to lets the next call hit the cache
        // instead of laying out again.
        key.generation = cached_.generation;
        cachedKey_ = std::move(key);
        hasCache_ = true;
    }
    return cached_;
}

// Vertical overflow is switched on as well because the layout measures the width of shown lines
// alone, and a truncated line could be the widest. The result bypasses the cache, so each call
// does a full layout.
float Text::preferredWidth() {
    UiFont* f = activeFont();
    if (!f) return 0.0f;
    TextSettings s = Settings();
    s.horizontalOverflow = HorizontalWrapMode::Overflow;
    s.verticalOverflow = VerticalWrapMode::Overflow;
    return LayoutText(*f, text, s).width;
}

// Horizontal wrapping stays as set, so with Wrap this is the height needed at the rectangle's
// current width. Like preferredWidth, it lays out afresh on each call.
float Text::preferredHeight() {
    UiFont* f = activeFont();
    if (!f) return 0.0f;
    TextSettings s = Settings();
    s.verticalOverflow = VerticalWrapMode::Overflow;
    return LayoutText(*f, text, s).height;
}

void Text::Populate(UiDrawList& out, const Color& c) {
    const TextLayoutResult& l = layout();
    if (l.quads.empty()) return;
    // Fetched after layout(), which may have changed the atlas. Quads exist only if there was a
    // font, so activeFont() is not null here.
    const std::shared_ptr<Texture>& atlas = activeFont()->atlas();
    for (const TextQuad& q : l.quads) AddRect(out, q.position, q.uv, c, atlas, true);
}

// Answers for the time since the previous call and records the current state as shown, so a second
// call with nothing altered returns false. A field that affects the mesh has to appear in both the
// comparison and the copy below.
bool Text::CheckContentChanged() {
    const UiFont* f = activeFont();
    // A new atlas generation makes the uvs in the mesh stale even when the text is the same.
    const uint64_t generation = f ? f->generation() : 0;
    Shown& s = shown_;
    const bool changed = s.font != f || s.generation != generation || s.fontSize != fontSize ||
                         s.alignment != alignment || s.horizontalOverflow != horizontalOverflow ||
                         s.verticalOverflow != verticalOverflow || s.lineSpacing != lineSpacing ||
                         s.text != text;
    if (changed) {
        s.text = text;
        s.font = f;
        s.generation = generation;
        s.fontSize = fontSize;
        s.alignment = alignment;
        s.horizontalOverflow = horizontalOverflow;
        s.verticalOverflow = verticalOverflow;
        s.lineSpacing = lineSpacing;
    }
    return changed;
}

void Text::Register() {
    Reflect<Text>("Text")
        .Base<Graphic>()
        .Field("text", &Text::text)
        .Field("font", &Text::font)
        .Field("fontSize", &Text::fontSize)
        .Field("alignment", &Text::alignment)
        .Field("horizontalOverflow", &Text::horizontalOverflow)
        .Field("verticalOverflow", &Text::verticalOverflow)
        .Field("lineSpacing", &Text::lineSpacing)
        .Method("SetText", &Text::SetText);
}

}  // namespace eng
