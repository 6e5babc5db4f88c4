// Marks the menu button of the choice currently stored: its image takes the chosen colour while
// the settings key holds the button's value (or is absent and the button is the default), the
// normal colour otherwise. The steering, traffic and graphics panels show what is chosen by it.
#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace eng {
class UiImage;
}

namespace trayek {

class TandaPilihan : public eng::Component {
  public:
    std::string key;             // the settings key of the choice
    std::string value;           // the button's value of a string key
    int level = 0;               // the button's value of an int key
    bool isInt = false;          // the key holds an int
    bool defaultChoice = false;  // the choice the game makes while the key is absent or empty
    eng::UiImage* image = nullptr;
    eng::Color chosenColor{0.1f, 0.6f, 0.3f, 0.94f};
    eng::Color normalColor{0.09f, 0.12f, 0.16f, 0.82f};

    /// True while the stored choice is this button's.
    bool chosen() const;

    void Update() override;
    static void Register();
};

}  // namespace trayek
