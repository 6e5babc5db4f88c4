// The pause panel of the driving scene: it stops game time (physics, traffic, routines that wait
// on game time) while the UI keeps working, and holds the controls page, where each action takes
// the next key or gamepad control pressed, and the help overlay listing the bindings.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"

namespace eng {
class GameObject;
class Selectable;
class Text;
}  // namespace eng

namespace trayek {

class MenuJeda : public eng::Component {
  public:
    // ---- scene-set ----
    eng::GameObject* panelJeda = nullptr;       // the whole pause panel, hidden while driving
    eng::GameObject* halamanUtama = nullptr;    // resume, controls, help, back to the menu
    eng::GameObject* halamanKontrol = nullptr;  // the controls page
    /// One row per action, in the bindings' order; each row has a text "Kunci" for its keys.
    eng::GameObject* daftarKontrol = nullptr;
    eng::Text* teksStatus = nullptr;          // what the controls page waits for
    eng::GameObject* panelBantuan = nullptr;  // the help overlay
    eng::Text* teksBantuan = nullptr;         // its list of bindings
    /// The frame drawn round the control the gamepad or the arrow keys are on; the panel hangs it
    /// on that control.
    eng::GameObject* sorotan = nullptr;

    // ---- handlers ----
    /// Opens the panel, or resumes when it is open (the pause key and the HUD's pause button).
    void TombolJeda();
    void TombolLanjut();
    void TombolKontrol();
    /// Back from the controls page to the panel's first page.
    void TombolKembali();
    /// Shows or hides the help overlay (also while driving: it does not stop time).
    void TombolBantuan();
    /// Resumes and goes back to the main menu.
    void TombolKeMenu();
    /// Waits for the key or gamepad control that action `index` is to take.
    void GantiKontrol(float index);
    /// Every action back to its default keys, saved at once.
    void ResetKontrol();

    // ---- the gamepad and the arrow keys on the open page (read each frame while paused) ----
    /// One step towards `direction` (screen axes, y up) to the next control that way; the first
    /// step on a page lands on its first control.
    void Navigate(eng::Vec2 direction);
    /// Presses the control the selection is on.
    void Submit();
    /// Back one page: the help overlay closes, the controls page returns to the first page, the
    /// first page resumes the trip.
    void Back();
    /// The control the selection is on, or null.
    eng::Selectable* selected() const { return pilihan_.get(); }

    /// The panel of the running scene (null when it has none), for the desktop controls.
    static MenuJeda* Active() { return active_; }
    bool paused() const { return paused_; }
    /// True while the controls page waits for a key: nothing else may act on that press.
    bool capturing() const { return capturing_ >= 0; }

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;
    static void Register();

  private:
    void Pause();
    void Resume();
    void Refresh();
    void ShowPage(eng::GameObject* page);
    /// The page the selection moves on: the help overlay over the others, else the visible page.
    eng::GameObject* OpenPage() const;
    void Select(eng::Selectable* control);
    void SelectFirst();
    void ReadNavigation();

    static inline MenuJeda* active_ = nullptr;
    bool paused_ = false;
    float timeScaleBefore_ = 1.0f;
    float volumeBefore_ = 1.0f;
    int capturing_ = -1;
    int64_t captureFrame_ = -1;
    eng::Ref<eng::Selectable> pilihan_;
    bool stickHeld_ = false;  // the left stick must come back before it steps again
};

}  // namespace trayek
