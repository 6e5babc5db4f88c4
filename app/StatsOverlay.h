// The frame statistics overlay: F3 shows or hides a small panel over everything else with the
// frame times, the stages' CPU times, draws and memory of the run so far.
#pragma once
#include "engine/core/Component.h"

namespace eng {
class FrameStats;
class Text;
}  // namespace eng

namespace trayek {

class StatsOverlay : public eng::Component {
  public:
    /// Seconds of real time between refreshes of the text while it shows.
    float refreshInterval = 0.5f;

    void Update() override;

    bool showing() const;
    void SetShowing(bool on);
    void Toggle() { SetShowing(!showing()); }
    /// The text on the panel (its object is off while hidden).
    eng::Text* text() const { return text_; }

    /// Creates the kept object with its own top canvas, reading `stats`, hidden.
    static StatsOverlay* Install(eng::Engine& engine, const eng::FrameStats& stats);
    static void Register();

  private:
    void Refresh();

    const eng::FrameStats* stats_ = nullptr;
    eng::GameObject* panel_ = nullptr;
    eng::Text* text_ = nullptr;
    float sinceRefresh_ = 0.0f;
};

}  // namespace trayek
