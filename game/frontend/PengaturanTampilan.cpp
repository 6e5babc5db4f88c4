// UI size and colour-blind colours, kept in the settings store.
#include "game/frontend/PengaturanTampilan.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Reflect.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/common/ColourPalette.h"
#include "game/common/SettingsKeys.h"
#include "game/common/SndPlayer.h"

namespace trayek {

// Treats the settings store as the only source of the UI size: the component keeps no copy, and
// each use goes through StoredUiScale, which turns whatever is stored into a usable value. The
// buttons write the store, then the engine's UI and the two labels are brought in line with it.
// Update compares the UI with the store each frame, so a change of size made elsewhere arrives by
// the same path.
float PengaturanTampilan::StoredUiScale() {
    using K = SettingsKeys;
    if (!eng::PlayerPrefs::HasKey(K::SkalaUI)) return K::kDefaultSkalaUI;
    const float stored = eng::PlayerPrefs::GetFloat(K::SkalaUI, K::kDefaultSkalaUI);
    // This test must come before the clamp, because std::clamp would hand a NaN straight through;
    // an infinity also gives the default here rather than a limit.
    if (!std::isfinite(stored)) return K::kDefaultSkalaUI;
    return std::clamp(stored, K::kMinSkalaUI, K::kMaxSkalaUI);
}

void PengaturanTampilan::ApplyStoredUiScale(eng::Engine& engine) {
    if (auto* ui = engine.GetSystem<eng::UiSystem>()) ui->SetUserScale(StoredUiScale());
}

void PengaturanTampilan::Awake() {
    ApplyStoredUiScale(gameObject().engine());
    Refresh();
}

void PengaturanTampilan::OnEnable() {
    Refresh();
}

void PengaturanTampilan::Update() {
    auto* ui = gameObject().engine().GetSystem<eng::UiSystem>();
    // The comparison is exact, so the work below stops repeating only once userScale() returns the
    // very value that was set.
    if (!ui || ui->userScale() == StoredUiScale()) return;
    ApplyStoredUiScale(gameObject().engine());
    Refresh();
}

void PengaturanTampilan::StepScale(float by) {
    using K = SettingsKeys;
    // Whole percent steps: ten presses up and ten down land where they began.
    const float percent = std::round((StoredUiScale() + by) * 100.0f);
    // With 1.0 stored and a step of 0.05, percent is 105 and the scale 1.05; at a limit, further
    // presses store the limit again.
    const float scale = std::clamp(percent / 100.0f, K::kMinSkalaUI, K::kMaxSkalaUI);
    // The store is written first because both calls below read the size back from it.
    eng::PlayerPrefs::SetFloat(K::SkalaUI, scale);
    ApplyStoredUiScale(gameObject().engine());
    Refresh();
    SndPlayer::playClick();
}

void PengaturanTampilan::SkalaUINaik() {
    StepScale(SettingsKeys::kSkalaUIStep);
}

void PengaturanTampilan::SkalaUITurun() {
    StepScale(-SettingsKeys::kSkalaUIStep);
}

void PengaturanTampilan::TombolButaWarna() {
    eng::PlayerPrefs::SetInt(SettingsKeys::ButaWarna, ColourPalette::SafeChosen() ? 0 : 1);
    Refresh();
    SndPlayer::playClick();
}

void PengaturanTampilan::Refresh() {
    // Either label may be unset. The size is rounded, not truncated, since a product just under
    // 110 would otherwise show as 109.
    if (teksSkala)
        teksSkala->text = "Ukuran UI " +
                          std::to_string(static_cast<int>(std::lround(StoredUiScale() * 100))) +
                          "%";
    if (teksButaWarna)
        teksButaWarna->text = std::string("Warna aman buta warna: ") +
                              (ColourPalette::SafeChosen() ? "Nyala" : "Mati");
}

void PengaturanTampilan::Register() {
    using P = PengaturanTampilan;
    eng::Reflect<P>("PengaturanTampilan")
        .Field("teksSkala", &P::teksSkala)
        .Field("teksButaWarna", &P::teksButaWarna)
        .Method("SkalaUINaik", &P::SkalaUINaik)
        .Method("SkalaUITurun", &P::SkalaUITurun)
        .Method("TombolButaWarna", &P::TombolButaWarna);
}

}  // namespace trayek
