// The driving scene's heads-up display: the top bar (money, fare, trip), the controls panel with
// pedals, steering buttons, lamp, horn, wiper and door buttons and the board-passengers button,
// the finish dialog, the loading canvas and the screen fade, all wired to the trip controller.
#pragma once

namespace eng {
class GameObject;
}

namespace trayek {
class GameManager;
}

namespace trayek::content {

class ModelKit;

/// Builds the canvases and points the trip controller's panel, button, text and image fields at
/// them; the buttons call its handlers (and the pedals the input amounts) by name.
void BuildDrivingHud(ModelKit& kit, GameManager& trip);

}  // namespace trayek::content
