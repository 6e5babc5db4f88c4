// The display settings a player can change in the menu's graphics panel and in the pause panel:
// the size of the whole UI and the colour-blind-safe colours. It sits on an object that is always
// active in its scene, so the stored UI size is applied when the scene starts.
#pragma once
#include "engine/core/Component.h"

namespace eng {
class Engine;
class Text;
}  // namespace eng

namespace trayek {

class PengaturanTampilan : public eng::Component {
  public:
    eng::Text* teksSkala = nullptr;      // "Ukuran UI 100%"
    eng::Text* teksButaWarna = nullptr;  // "Warna buta warna: Mati"

    void SkalaUINaik();
    void SkalaUITurun();
    void TombolButaWarna();

    /// The stored UI size, within its limits (1 when absent or unreadable).
    static float StoredUiScale();
    /// Hands the stored UI size to the engine's UI, which scales every canvas by it.
    static void ApplyStoredUiScale(eng::Engine& engine);

    void Awake() override;
    void OnEnable() override;
    /// Follows the store when something else changed it (the full reset, the console).
    void Update() override;
    static void Register();

  private:
    void StepScale(float by);
    void Refresh();
};

}  // namespace trayek
