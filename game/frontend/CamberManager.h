// The garage's tuning panel: three sliders that edit the camber of the front and rear wheels and
// the air-suspension height of the bus on show, previewed live, and a save button.
#pragma once
#include "engine/core/Component.h"
#include "game/common/ObjectRef.h"

namespace eng {
class Slider;
}

namespace trayek {

class MenuManager;
class VehicleCamber;

class CamberManager : public eng::Component {
  public:
    MenuManager* menuManager = nullptr;  // gives the number of the bus on show
    eng::GameObject* player = nullptr;   // the bus on show, found by its tag
    int carID = 0;
    eng::Slider* airSusSlider = nullptr;
    eng::Slider* frontChamberSlider = nullptr;  // left wheel +value, right wheel -value
    eng::Slider* rearChamberSlider = nullptr;
    eng::GameObject* AirSus = nullptr;
    eng::GameObject* WheelFL = nullptr;
    eng::GameObject* WheelFR = nullptr;
    eng::GameObject* WheelRL = nullptr;
    eng::GameObject* WheelRR = nullptr;
    VehicleCamber* vehicleCamber = nullptr;

    /// Stores the three slider values for the bus on show (right-hand wheels negated).
    void SaveCamber();

    void OnEnable() override;
    void Update() override;

    static void Register();

  private:
    void Load();
    /// Forgets the kept parts of a bus that has been deleted since (paging the showroom deletes
    /// the bus on show), so that nothing turns a freed wheel.
    void DropLostParts();
    ObjectRef keptParts_[5];
};

}  // namespace trayek
