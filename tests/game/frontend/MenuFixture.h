// The main menu built in code on the headless world with a real settings store on a temporary
// file: the five panels, the texts, the showroom spot and three small showroom buses (each with
// its view number and tuning pivots), the trip panel with its sixteen buttons, and the garage's
// tuning panel with its three sliders.
#pragma once
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

#include "engine/store/SettingsStore.h"
#include "tests/common/HeadlessWorld.h"

namespace eng {
class Button;
class Slider;
class Template;
class Text;
}  // namespace eng

namespace trayek {
class CamberManager;
class MapManager;
class MenuManager;
}  // namespace trayek

namespace trayek::testing {

class MenuTest : public ::testing::Test {
  protected:
    static constexpr int kBuses = 3;

    MenuTest();
    ~MenuTest() override;

    /// A showroom bus template of number `carID`: tagged "Player", with VehicleView and
    /// VehicleCamber bound to its four wheel pivots and its body pivot.
    std::shared_ptr<eng::Template> BusTemplate(int carID);
    /// Builds the menu (nothing wakes until `Wake`), so tests can set the store first.
    void Build();
    /// Wakes what Build made and runs the first frame.
    void Wake();
    /// Build and Wake.
    void Open() {
        Build();
        Wake();
    }
    /// The showroom bus on show.
    eng::GameObject* Shown() const;
    /// The wheel pivot of the bus on show: 0 FL, 1 FR, 2 RL, 3 RR; 4 is the body.
    eng::Transform* Pivot(int part) const;
    int Keys() const;

    eng::testing::HeadlessWorld world;
    std::unique_ptr<eng::SettingsStore> store;
    MenuManager* menu = nullptr;
    MapManager* map = nullptr;
    CamberManager* camber = nullptr;
    eng::GameObject* panels[5] = {};  // garage, map, graphic, control, traffic
    eng::GameObject* tuning = nullptr;
    eng::Slider* airSus = nullptr;
    eng::Slider* front = nullptr;
    eng::Slider* rear = nullptr;
    std::array<eng::Button*, 8> destinations{};
    std::array<eng::Text*, 8> originLabels{};
};

}  // namespace trayek::testing
