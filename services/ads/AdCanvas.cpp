// Run-time UI helpers of the advert screens.
#include "services/ads/AdCanvas.h"

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"

namespace svc {

// Builds interface objects in code, from a root canvas down to captioned buttons. Rect is the base
// that creates and places a child, Stretch adapts it to cover the parent, and Fill and Label add a
// picture or text to an existing object. Button combines them all. Objects are created in the
// current engine, so one must exist before any of these calls.
eng::GameObject* AdCanvas::Create(const std::string& name, int order) {
    eng::Engine& e = eng::Engine::Current();
    eng::GameObject* o = e.CreateObject(name, e.persistentScene());
    eng::RectTransform::Require(*o);
    auto* canvas = o->AddComponent<eng::Canvas>();
    canvas->sortingOrder = order;
    canvas->referenceResolution = {1280.0f, 720.0f};
    canvas->matchWidthOrHeight = 1.0f;
    // The network's views have the size it gives them; the game's UI size is not theirs.
    canvas->takesPlayerScale = false;
    return o;
}

eng::GameObject* AdCanvas::Rect(const std::string& name, eng::GameObject* parent, eng::Vec2 anchor,
                                eng::Vec2 at, eng::Vec2 size) {
    // Created in the parent's scene, so children of a persistent canvas live in the persistent
    // scene as well.
    eng::GameObject* o = eng::Engine::Current().CreateObject(name, parent->scene());
    o->transform().SetParent(&parent->transform(), false);
    auto& r = eng::RectTransform::Require(*o);
    // Both anchors are the same point, so the size delta is the rectangle's actual size; using
    // that point as the pivot too means a centre anchor with a zero offset centres the rectangle.
    r.SetAnchors(anchor, anchor);
    r.SetPivot(anchor);
    r.SetAnchoredPosition(at);
    r.SetSizeDelta(size);
    return o;
}

eng::GameObject* AdCanvas::Stretch(const std::string& name, eng::GameObject* parent) {
    eng::GameObject* o = Rect(name, parent, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto& r = eng::RectTransform::Require(*o);
    // Spreading the anchors to opposite corners changes the meaning of the zero size from Rect: it
    // is now the difference from the parent's size, so the rectangle matches its parent.
    r.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    return o;
}

eng::UiImage* AdCanvas::Fill(eng::GameObject* o, eng::Color colour, bool catchesPointers) {
    auto* image = o->AddComponent<eng::UiImage>();
    image->color = colour;
    image->raycastTarget = catchesPointers;
    return image;
}

eng::Text* AdCanvas::Label(eng::GameObject* o, const std::string& text, int size, eng::Color colour,
                           eng::TextAnchor alignment) {
    auto* t = o->AddComponent<eng::Text>();
    t->text = text;
    t->fontSize = size;
    t->color = colour;
    t->alignment = alignment;
    // Long text breaks at the width of the rectangle and may run past its height instead of being
    // cut.
    t->horizontalOverflow = eng::HorizontalWrapMode::Wrap;
    t->verticalOverflow = eng::VerticalWrapMode::Overflow;
    // Text takes no pointer hits, so a press on a button's caption is left to the image behind it.
    t->raycastTarget = false;
    return t;
}

eng::GameObject* AdCanvas::Button(const std::string& name, eng::GameObject* parent,
                                  eng::Vec2 anchor, eng::Vec2 at, eng::Vec2 size, eng::Color colour,
                                  const std::string& caption, std::function<void()> onClick) {
    eng::GameObject* o = Rect(name, parent, anchor, at, size);
    // The picture must catch pointers, since the caption laid over it does not.
    Fill(o, colour, true);
    o->AddComponent<eng::Button>()->onClick.AddListener(std::move(onClick));
    Label(Stretch("Teks", o), caption, 24, eng::Color(1.0f));
    return o;
}

}  // namespace svc
