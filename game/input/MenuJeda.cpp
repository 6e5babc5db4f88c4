// Pausing, the controls page's "press the new key" and the help overlay.
#include "game/input/MenuJeda.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/InputSource.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiNavigation.h"
#include "game/common/SceneLoading.h"
#include "game/common/SndPlayer.h"
#include "game/common/Tags.h"
#include "game/common/TripExit.h"
#include "game/input/ControlBindings.h"
#include "game/input/GameInput.h"

namespace trayek {

// Stops the game clock and mutes the sound while the pause panel is open, and restores both on the
// way out. Each frame Update does one of two things: it waits for the input a chosen action is to
// get, or, while paused, it turns keys and gamepad into moves, presses and steps back on the open
// page. capturing_ decides which, being an index into the ControlBindings actions while waiting
// and -1 otherwise. OpenPage, worked out from what is visible, tells the selection methods where
// they may go, and Refresh rewrites the texts from the bindings.
void MenuJeda::Awake() {
    if (panelJeda) panelJeda->SetActive(false);
    if (panelBantuan) panelBantuan->SetActive(false);
    Refresh();
}

// The instance enabled last is the active one.
void MenuJeda::OnEnable() {
    active_ = this;
}

void MenuJeda::Pause() {
    // A second call would save the stopped clock and the zero volume as the values to go back to,
    // and Resume would then leave the game frozen and silent.
    if (paused_) return;
    paused_ = true;
    eng::TimeState& time = gameObject().engine().time();
    timeScaleBefore_ = time.timeScale;
    time.timeScale = 0.0f;
    // The world falls silent with it; the engine's drone would go on under a still picture.
    if (auto* audio = gameObject().engine().GetSystem<eng::AudioSystem>()) {
        volumeBefore_ = audio->masterVolume();
        audio->SetMasterVolume(0.0f);
    }
    if (panelJeda) panelJeda->SetActive(true);
    // The panel has to be active by now: SelectFirst finds its page through activeInHierarchy,
    // which is false under a hidden parent.
    ShowPage(halamanUtama);
    Refresh();
}

namespace {

// Pressed this frame on any of the named keys or buttons.
bool AnyPressed(const eng::InputState& input, std::initializer_list<const char*> names) {
    // A name that does not parse is skipped, not treated as an error.
    for (const char* name : names)
        if (std::optional<eng::InputSource> s = eng::InputSource::Parse(name);
            s && s->Pressed(input))
            return true;
    return false;
}

float AmountOf(const eng::InputState& input, const char* name) {
    std::optional<eng::InputSource> s = eng::InputSource::Parse(name);
    return s ? s->Amount(input) : 0.0f;
}

}  // namespace

// The help overlay is asked first because it can be open on top of either page, and the selection
// must then stay inside it.
eng::GameObject* MenuJeda::OpenPage() const {
    if (panelBantuan && panelBantuan->activeInHierarchy()) return panelBantuan;
    for (eng::GameObject* page : {halamanKontrol, halamanUtama})
        if (page && page->activeInHierarchy()) return page;
    return nullptr;
}

// Null clears the selection and hides the frame. The choice is stored before the frame is checked,
// so moving and pressing work without a frame too.
void MenuJeda::Select(eng::Selectable* control) {
    pilihan_ = eng::Ref<eng::Selectable>(control);
    if (!sorotan) return;
    if (!control) {
        sorotan->SetActive(false);
        return;
    }
    // Hung on the control itself, the frame follows it wherever the layout puts it.
    sorotan->transform().SetParent(&control->transform(), false);
    sorotan->SetActive(true);
}

void MenuJeda::SelectFirst() {
    eng::GameObject* page = OpenPage();
    Select(page ? eng::UiNavigation::Next(eng::UiNavigation::Targets(*page), nullptr, {})
                : nullptr);
}

void MenuJeda::Navigate(eng::Vec2 direction) {
    eng::GameObject* page = OpenPage();
    if (!page) return;
    // When there is nothing to go to in that direction, the selection stays where it is.
    if (eng::Selectable* next =
            eng::UiNavigation::Next(eng::UiNavigation::Targets(*page), pilihan_.get(), direction))
        Select(next);
}

void MenuJeda::Submit() {
    eng::GameObject* page = OpenPage();
    eng::Selectable* control = pilihan_.get();
    // The remembered control may be gone, disabled or on a page no longer open. The press then
    // only selects a first control and triggers nothing.
    if (!page || !control || !control->IsInteractable() ||
        !control->transform().IsChildOf(page->transform())) {
        SelectFirst();
        return;
    }
    if (auto* button = control->gameObject().GetComponent<eng::Button>()) button->Press();
}

// Goes back one level per call: help overlay, then controls page, then out of the pause.
void MenuJeda::Back() {
    if (panelBantuan && panelBantuan->activeInHierarchy())
        TombolBantuan();
    else if (halamanKontrol && halamanKontrol->activeInHierarchy())
        TombolKembali();
    else
        TombolLanjut();
}

// Makes at most one move per frame; a fresh push of the stick overrides a direction key pressed in
// the same frame.
void MenuJeda::ReadNavigation() {
    const eng::InputState& input = gameObject().engine().input();
    eng::Vec2 step(0.0f);
    if (AnyPressed(input, {"Up", "Pad DpadUp"}))
        step = {0.0f, 1.0f};
    else if (AnyPressed(input, {"Down", "Pad DpadDown"}))
        step = {0.0f, -1.0f};
    else if (AnyPressed(input, {"Left", "Pad DpadLeft"}))
        step = {-1.0f, 0.0f};
    else if (AnyPressed(input, {"Right", "Pad DpadRight"}))
        step = {1.0f, 0.0f};
    // Opposite directions are subtracted to give one signed value per axis.
    const float x = AmountOf(input, "Pad LeftStickRight") - AmountOf(input, "Pad LeftStickLeft");
    const float y = AmountOf(input, "Pad LeftStickUp") - AmountOf(input, "Pad LeftStickDown");
    // The larger axis decides: a stick at (0.6, -0.3) counts as held and steps right. Equal values
    // step vertically.
    const bool held = std::max(std::abs(x), std::abs(y)) >= 0.5f;
    if (held && !stickHeld_)
        step = std::abs(x) > std::abs(y) ? eng::Vec2(x > 0.0f ? 1.0f : -1.0f, 0.0f)
                                         : eng::Vec2(0.0f, y > 0.0f ? 1.0f : -1.0f);
    // A held stick steps once and must drop below 0.5 before it steps again: readings of 0.3, 0.6,
    // 0.8, 0.4, 0.7 move at 0.6 and at 0.7.
    stickHeld_ = held;
    if (step != eng::Vec2(0.0f)) Navigate(step);
    if (AnyPressed(input, {"Enter", "Pad A"}))
        Submit();
    else if (AnyPressed(input, {"Backspace", "Pad B"}))
        Back();
}

void MenuJeda::Resume() {
    capturing_ = -1;
    if (panelJeda) panelJeda->SetActive(false);
    // Ending a capture and hiding the panel are harmless at any time, but the saved clock and
    // volume mean something only after a Pause.
    if (!paused_) return;
    paused_ = false;
    gameObject().engine().time().timeScale = timeScaleBefore_;
    if (auto* audio = gameObject().engine().GetSystem<eng::AudioSystem>())
        audio->SetMasterVolume(volumeBefore_);
    // A pedal held when the panel opened is not held any more.
    GameInput::accelAmount = GameInput::brakeAmount = GameInput::handbrakeAmount = 0.0f;
}

void MenuJeda::ShowPage(eng::GameObject* page) {
    // Changing pages abandons a capture, and the Refresh below then takes its prompt off the
    // status line.
    capturing_ = -1;
    for (eng::GameObject* p : {halamanUtama, halamanKontrol})
        if (p) p->SetActive(p == page);
    Refresh();
    SelectFirst();
}

void MenuJeda::TombolJeda() {
    if (paused_)
        Resume();
    else
        Pause();
    SndPlayer::playClick();
}

void MenuJeda::TombolLanjut() {
    Resume();
    SndPlayer::playClick();
}

void MenuJeda::TombolKontrol() {
    // Pause opens the main page itself, so the controls page must be shown after it.
    if (!paused_) Pause();
    ShowPage(halamanKontrol);
    SndPlayer::playClick();
}

void MenuJeda::TombolKembali() {
    ShowPage(halamanUtama);
    SndPlayer::playClick();
}

void MenuJeda::TombolBantuan() {
    if (panelBantuan) panelBantuan->SetActive(!panelBantuan->activeSelf());
    Refresh();
    // Moves the selection into the overlay when it opens and back to the page beneath when it
    // closes.
    SelectFirst();
    SndPlayer::playClick();
}

void MenuJeda::TombolKeMenu() {
    // One way out of a trip at a time: after the trip's own menu button (or while a load runs)
    // this press only closes the panel, so that the exit already under way is not held up by a
    // stopped clock, and no second load of the menu starts.
    eng::GameObject* controller = eng::GameObject::FindWithTag(tag::GameController);
    TripExit* trip = controller ? controller->GetComponent<TripExit>() : nullptr;
    // BeginLeaving decides whether this press may load the menu; without a TripExit, a load
    // already running is what forbids it.
    const bool leave = trip ? trip->BeginLeaving() : !SceneLoading::IsLoading();
    Resume();
    SndPlayer::playClick();
    if (leave) SceneLoading::LoadMenu();
}

void MenuJeda::GantiKontrol(float index) {
    const size_t count = ControlBindings::Current().actions().size();
    // Checked before the cast, because converting an out-of-range float to int is undefined.
    // Fractions are cut off, so 2.9 picks action 2.
    if (!(index >= 0.0f && index < static_cast<float>(count))) return;  // NaN too
    const int i = static_cast<int>(index);
    capturing_ = i;
    captureFrame_ = eng::Time::frameCount();
    Refresh();
    SndPlayer::playClick();
}

void MenuJeda::ResetKontrol() {
    ControlBindings::Current().ResetToDefaults();
    capturing_ = -1;
    Refresh();
    SndPlayer::playClick();
}

void MenuJeda::Update() {
    // While a capture runs, navigation is not read, so arrows, Enter or Pad A can be bound without
    // also moving or pressing something.
    if (capturing_ < 0) {
        if (paused_) ReadNavigation();
        return;
    }
    // The press that chose the row is still new in this frame and would otherwise be taken as the
    // binding itself.
    if (eng::Time::frameCount() == captureFrame_) return;
    const eng::InputState& input = gameObject().engine().input();
    if (input.GetKeyDown(eng::key::Escape)) {
        capturing_ = -1;  // Escape gives up; it is never bound from here
        Refresh();
        return;
    }
    std::optional<eng::InputSource> pressed = eng::InputSource::FirstPressed(input);
    if (!pressed) return;
    ControlBindings& b = ControlBindings::Current();
    // Rebind changes source lists but not the number or order of actions, so the index and the id
    // passed here stay good.
    b.Rebind(b.actions()[static_cast<size_t>(capturing_)].id, *pressed);
    capturing_ = -1;
    Refresh();
    SndPlayer::playBeep();
}

void MenuJeda::Refresh() {
    const ControlBindings& b = ControlBindings::Current();
    if (teksBantuan) teksBantuan->text = b.HelpText();
    if (daftarKontrol) {
        const auto& rows = daftarKontrol->transform().children();
        // Rows and actions are paired by position, up to the shorter of the two; a row without a
        // "Kunci" child or its text is passed over.
        for (size_t i = 0; i < rows.size() && i < b.actions().size(); ++i)
            if (eng::Transform* keys = rows[i]->Find("Kunci"))
                if (auto* t = keys->gameObject().GetComponent<eng::Text>())
                    t->text = b.Describe(b.actions()[i].id);
    }
    if (teksStatus)
        teksStatus->text = capturing_ >= 0
                               ? "Tekan tombol baru untuk " +
                                     b.actions()[static_cast<size_t>(capturing_)].caption +
                                     " (Esc: batal)"
                               : "Pilih aksi, lalu tekan tombol atau tombol gamepad barunya";
}

void MenuJeda::OnDisable() {
    // The scene ends or the panel goes away while paused: time must not stay stopped.
    Resume();
    // Another instance enabled in the meantime may have taken this place, and it must keep it.
    if (active_ == this) active_ = nullptr;
}

void MenuJeda::Register() {
    using M = MenuJeda;
    eng::Reflect<M>("MenuJeda")
        .Field("panelJeda", &M::panelJeda)
        .Field("halamanUtama", &M::halamanUtama)
        .Field("halamanKontrol", &M::halamanKontrol)
        .Field("daftarKontrol", &M::daftarKontrol)
        .Field("teksStatus", &M::teksStatus)
        .Field("panelBantuan", &M::panelBantuan)
        .Field("teksBantuan", &M::teksBantuan)
        .Field("sorotan", &M::sorotan)
        .Method("TombolJeda", &M::TombolJeda)
        .Method("TombolLanjut", &M::TombolLanjut)
        .Method("TombolKontrol", &M::TombolKontrol)
        .Method("TombolKembali", &M::TombolKembali)
        .Method("TombolBantuan", &M::TombolBantuan)
        .Method("TombolKeMenu", &M::TombolKeMenu)
        .Method("GantiKontrol", &M::GantiKontrol)
        .Method("ResetKontrol", &M::ResetKontrol);
}

}  // namespace trayek
