// A string drawn with a TrueType font (DejaVu Sans unless another font asset is set), in a colour,
// aligned and wrapped in its rectangle. The layout is kept until the text or its settings change.
#pragma once
#include <memory>
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiFont.h"

namespace eng {

class Text : public Graphic {
  public:
    std::string text;
    std::shared_ptr<UiFont> font;  // null: the default font
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    float lineSpacing = 1.0f;

    /// Sets the string (for bindings and the console).
    void SetText(std::string value) { text = std::move(value); }
    /// The font in use: `font`, or the default.
    UiFont* activeFont() const;
    /// The layout as it will be drawn (recomputed only when something changed).
    const TextLayoutResult& layout();
    /// Width and height the text needs on one line per paragraph, in its own units.
    float preferredWidth();
    float preferredHeight();

    void Populate(UiDrawList& out, const Color& finalColor) override;
    static void Register();

  protected:
    bool CheckContentChanged() override;

  private:
    TextSettings Settings() const;
    struct Key {
        std::string text;
        const UiFont* font = nullptr;
        TextSettings settings;
        uint64_t generation = 0;
        bool operator==(const Key& o) const;
    };
    Key cachedKey_;
    // What the last mesh showed (the rectangle and the scale are watched with the pose).
    struct Shown {
        std::string text;
        const UiFont* font = nullptr;
        uint64_t generation = 0;
        int fontSize = 0;
        TextAnchor alignment = TextAnchor::UpperLeft;
        HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
        VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
        float lineSpacing = 0.0f;
    };
    Shown shown_;
    TextLayoutResult cached_;
    bool hasCache_ = false;
};

}  // namespace eng
