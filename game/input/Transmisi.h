// The gear panel: P, R, N and D choose which on-screen control group is shown, and park and the
// handbrake toggle hold the bus by writing its handbrake input every frame.
#pragma once
#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace eng {
class UiImage;
}  // namespace eng
namespace pkg {
class VehiclePhysics;
}  // namespace pkg

namespace trayek {

class Transmisi : public eng::Component {
  public:
    eng::GameObject* player = nullptr;  // the bus, found by tag at start
    pkg::VehiclePhysics* vehicleController = nullptr;

    // ---- set by the scene author ----
    eng::GameObject* persenelengP = nullptr;  // the four selector buttons, each with a UI image
    eng::GameObject* persenelengR = nullptr;
    eng::GameObject* persenelengN = nullptr;
    eng::GameObject* persenelengD = nullptr;
    eng::GameObject* Maju = nullptr;       // forward controls, shown in D
    eng::GameObject* Mundur = nullptr;     // reverse controls, shown in R
    eng::GameObject* Netral = nullptr;     // neutral controls, shown in P and N
    eng::GameObject* handBrake = nullptr;  // the handbrake button, with a UI image
    eng::UiImage* IndParkir = nullptr;     // the parking-brake indicator
    eng::GameObject* warningGear = nullptr;
    eng::GameObject* warningBrake = nullptr;

    bool RemStatus = false;    // park is engaged: the handbrake input is held at kParkHold
    bool isHandbrake = false;  // the handbrake toggle is on: the handbrake input is held at 1

    static constexpr float kParkHold = 0.8f;
    static inline const eng::Color kSelected{0.0f, 0.5803922f, 1.0f, 1.0f};
    static inline const eng::Color kUnselected{1.0f, 1.0f, 1.0f, 1.0f};
    static inline const eng::Color kEngaged{1.0f, 0.0f, 0.0f, 1.0f};

    void buttonP();
    void buttonR();
    void buttonN();
    void buttonD();
    /// Flips the handbrake toggle.
    void tombolHandbrake();
    /// Shows the handbrake warning while the handbrake is on, hides it otherwise.
    void tombolWarningHandbrake();
    void showWarningGear();

    void Start() override;
    void Update() override;

    static void Register();

  private:
    enum class Gear { P, R, N, D };
    bool FindBus(bool report);
    void Select(Gear gear);
    static void Paint(eng::GameObject* button, const eng::Color& color);

    bool reportedNoBus_ = false;
};

}  // namespace trayek
