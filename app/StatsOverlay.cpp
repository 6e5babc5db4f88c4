// The F3 statistics overlay on a canvas of its own, above the game's canvases.
#include "app/StatsOverlay.h"

#include <climits>

#include "engine/core/Engine.h"
#include "engine/core/FrameStats.h"
#include "engine/core/Input.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"

namespace trayek {

// Keeps a panel of run statistics that F3 shows and hides. Update drives it: the key is read
// first, then unscaled time is counted while the panel is up, and Refresh runs once
// refreshInterval has passed, so a hidden panel costs no text work. Whether it shows is not stored
// apart; showing() asks the panel object itself. Install wires the panel, the text and the
// statistics, and SetShowing does nothing until a panel is there.
void StatsOverlay::Update() {
    if (eng::Input::GetKeyDown(eng::key::F3)) Toggle();
    if (!showing()) return;
    sinceRefresh_ += eng::Time::unscaledDeltaTime();
    if (sinceRefresh_ >= refreshInterval) Refresh();
}

bool StatsOverlay::showing() const {
    return panel_ && panel_->activeSelf();
}

void StatsOverlay::SetShowing(bool on) {
    if (!panel_) return;
    // Only the panel is switched. This component sits on the root above it, which stays active, so
    // Update still sees the F3 that brings the panel back.
    panel_->SetActive(on);
    if (on) Refresh();
}

void StatsOverlay::Refresh() {
    sinceRefresh_ = 0.0f;
    if (text_ && stats_) text_->SetText(stats_->Summary());
}

StatsOverlay* StatsOverlay::Install(eng::Engine& engine, const eng::FrameStats& stats) {
    eng::GameObject* root = engine.CreateObject("StatsOverlay", engine.persistentScene());
    auto* canvas = root->AddComponent<eng::Canvas>();
    canvas->sortingOrder = SHRT_MAX;  // over every canvas of the game
    canvas->scaleMode = eng::CanvasScaleMode::ConstantPixelSize;
    eng::RectTransform::Require(*root);

    eng::GameObject* panel = engine.CreateObject("StatsPanel", engine.persistentScene());
    panel->transform().SetParent(&root->transform(), false);
    auto& pr = eng::RectTransform::Require(*panel);
    pr.SetAnchors({0, 1}, {0, 1});
    pr.SetPivot({0, 1});
    pr.SetAnchoredPosition({8, -8});
    pr.SetSizeDelta({640, 76});
    auto* back = panel->AddComponent<eng::UiImage>();
    back->color = eng::Color(0.0f, 0.0f, 0.0f, 0.6f);
    back->raycastTarget = false;  // the game's controls under it still take touches

    eng::GameObject* label = engine.CreateObject("StatsText", engine.persistentScene());
    label->transform().SetParent(&panel->transform(), false);
    auto& lr = eng::RectTransform::Require(*label);
    lr.SetAnchors({0, 0}, {1, 1});
    // The anchors stretch the label over the panel, so this is a difference: 640 - 12 by 76 - 8
    // leaves 628 by 68 for the text.
    lr.SetSizeDelta({-12, -8});
    auto* text = label->AddComponent<eng::Text>();
    text->fontSize = 15;
    text->color = eng::Color(1.0f, 1.0f, 0.85f, 1.0f);
    text->raycastTarget = false;

    auto* overlay = root->AddComponent<StatsOverlay>();
    // Only the address is kept, so the statistics must outlive the overlay.
    overlay->stats_ = &stats;
    overlay->panel_ = panel;
    overlay->text_ = text;
    panel->SetActive(false);
    return overlay;
}

void StatsOverlay::Register() {
    eng::Reflect<StatsOverlay>("StatsOverlay")
        .Field("refreshInterval", &StatsOverlay::refreshInterval)
        .Readout("showing", &StatsOverlay::showing)
        .Method("Toggle", &StatsOverlay::Toggle);
}

}  // namespace trayek
