// The consent dialog, built in code on a canvas above every other one, in the active scene; its
// backdrop catches every pointer so that nothing beneath it can be pressed meanwhile. A form that
// is let go of takes its dialog with it, so no button outlives the form it answers for.
#include "services/consent/ConsentForm.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "services/consent/ConsentInformation.h"

namespace svc {

namespace {

// Builds the consent dialog from nested boxes and captions, and turns a press on one of its two
// buttons into a stored answer and a dismissal. A form goes one way: it is shown once, answered
// once, and then has no dialog any more. The dialog belongs to the scene and may vanish without
// the form, so the form remembers its instance id beside the pointer and asks the engine whether
// it is alive before using it.
eng::GameObject* Box(const char* name, eng::GameObject* parent, eng::Vec2 anchor, eng::Vec2 at,
                     eng::Vec2 size) {
    eng::GameObject* o = eng::GameObject::Create(name, parent->scene());
    o->transform().SetParent(&parent->transform(), false);
    auto& r = eng::RectTransform::Require(*o);
    // With both anchors on one point the box doesn't stretch with its parent, so the size delta is
    // its whole size.
    r.SetAnchors(anchor, anchor);
    // The pivot equals the anchor, so `at` runs between matching points of parent and box: the
    // title, anchored at {0.5, 1} with {0, -30}, has its top edge 30 units below the panel's.
    r.SetPivot(anchor);
    r.SetAnchoredPosition(at);
    r.SetSizeDelta(size);
    return o;
}

eng::Text* Caption(eng::GameObject* o, const char* text, int size, eng::Color colour) {
    auto* t = o->AddComponent<eng::Text>();
    t->text = text;
    t->fontSize = size;
    t->color = colour;
    t->alignment = eng::TextAnchor::MiddleCenter;
    // Captions lie on top of the buttons; as no pointer target, they leave the press to the button
    // below.
    t->raycastTarget = false;
    return t;
}

}  // namespace

ConsentForm::~ConsentForm() {
    if (showing()) eng::Destroy(dialog_);
}

// Looks the object up by id and never reads through the pointer, which may be stale after the
// scene has gone. Without an engine, as at shutdown, the answer is false and the destructor
// destroys nothing.
bool ConsentForm::showing() const {
    eng::Engine* engine = eng::Engine::CurrentOrNull();
    return dialog_ && engine && engine->IsAlive(dialogId_);
}

// Refusals are reported from inside this call, while a real answer comes later from a button. The
// caller must keep the form alive until then: releasing it removes the dialog and `dismissed`
// never runs.
void ConsentForm::Show(DismissCallback dismissed) {
    eng::Engine& engine = eng::Engine::Current();
    if (shown_) {
        if (dismissed)
            dismissed(FormError{2, "this consent form was shown already; load a new one"});
        return;
    }
    if (engine.FindObject(kDialogName)) {
        if (dismissed) dismissed(FormError{3, "another consent form is on screen"});
        return;
    }
    // Set only after the check for another dialog, so a form refused with error 3 isn't used up
    // and can be shown later.
    shown_ = true;
    dismissed_ = std::move(dismissed);

    eng::GameObject* root = eng::GameObject::Create(kDialogName);
    auto* canvas = root->AddComponent<eng::Canvas>();
    canvas->sortingOrder = 1100;  // above the adverts' overlays too: it is asked first
    canvas->referenceResolution = {1280.0f, 720.0f};
    canvas->matchWidthOrHeight = 1.0f;
    eng::RectTransform::Require(*root);

    // Far larger than the 1280 x 720 reference, so that it still covers the screen on much wider
    // shapes.
    eng::GameObject* backdrop = Box("Latar", root, {0.5f, 0.5f}, {0, 0}, {4000, 4000});
    backdrop->AddComponent<eng::UiImage>()->color = {0.0f, 0.0f, 0.0f, 0.6f};
    eng::GameObject* panel = Box("Panel", root, {0.5f, 0.5f}, {0, 0}, {760, 400});
    panel->AddComponent<eng::UiImage>()->color = {0.96f, 0.96f, 0.94f, 1.0f};
    Caption(Box("Judul", panel, {0.5f, 1.0f}, {0, -30}, {700, 50}), "Privasi dan iklan", 34,
            {0.1f, 0.12f, 0.15f, 1.0f});
    eng::Text* body =
        Caption(Box("Pesan", panel, {0.5f, 0.5f}, {0, 30}, {680, 170}),
                "Game ini gratis berkat iklan. Bolehkah kami memakai data perangkat Anda untuk "
                "menampilkan iklan yang sesuai dengan minat Anda? Jawaban Anda dapat diubah "
                "kapan saja.",
                22, {0.2f, 0.22f, 0.26f, 1.0f});
    body->horizontalOverflow = eng::HorizontalWrapMode::Wrap;

    // Both buttons are 300 wide and centred at -170 and 170, so they span -320 to -20 and 20 to
    // 320: a gap of 40, inside the panel's half width of 380.
    auto button = [&](const char* name, float x, eng::Color colour, const char* label,
                      bool personalised) {
        eng::GameObject* b = Box(name, panel, {0.5f, 0.0f}, {x, 36}, {300, 70});
        b->AddComponent<eng::UiImage>()->color = colour;
        auto* control = b->AddComponent<eng::Button>();
        Caption(Box("Teks", b, {0.5f, 0.5f}, {0, 0}, {290, 60}), label, 24, eng::Color(1.0f));
        // A plain `this` is enough here because the form's destructor destroys the dialog together
        // with its buttons.
        control->onClick.AddListener([this, personalised] { Answer(personalised); });
    };
    button(kAgreeName, -170, {0.1f, 0.55f, 0.3f, 1.0f}, "Setuju", true);
    button(kRefuseName, 170, {0.35f, 0.38f, 0.45f, 1.0f}, "Tolak", false);
    dialog_ = root;
    dialogId_ = root->GetInstanceID();
}

// Stores the answer before the callback runs, so the callback already sees the new consent status.
// Once the dialog is gone, a further press is ignored.
void ConsentForm::Answer(bool personalisedAds) {
    if (!showing()) return;
    service_.RecordAnswer(personalisedAds);
    eng::Destroy(dialog_);
    dialog_ = nullptr;
    // Moved to a local because the callback may release the last reference to this form; no member
    // is touched after the call.
    auto dismissed = std::move(dismissed_);
    dismissed_ = nullptr;
    if (dismissed) dismissed(std::nullopt);
}

}  // namespace svc
