// The four on-screen input amounts, shared by the whole game: on-screen controls set them, the
// bus's input component steps toward them, the trip controller zeroes them on the finish.
#pragma once
#include "engine/core/Component.h"

namespace trayek {

class GameInput : public eng::Component {
  public:
    static inline float accelAmount = 0.0f;      // throttle target from the on-screen pedals
    static inline float steerAmount = 0.0f;      // steer target from the on-screen steering buttons
    static inline float brakeAmount = 0.0f;      // brake target from the on-screen brake control
    static inline float handbrakeAmount = 0.0f;  // handbrake target from the handbrake control

    void VehicleAccel(float amount);
    void VehicleSteer(float amount);
    void VehicleBrake(float amount);
    void VehicleHandbrake(float amount);

    static void Register();
};

}  // namespace trayek
