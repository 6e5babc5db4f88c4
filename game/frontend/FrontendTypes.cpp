// The list of front-end component types.
#include "game/frontend/FrontendTypes.h"

#include "game/frontend/VehicleDoors.h"
#include "game/frontend/VehicleLamp.h"
#include "game/frontend/VehicleView.h"
#include "game/frontend/VehicleWiper.h"

namespace trayek {

void RegisterFrontendTypes() {
    VehicleLamp::Register();
    VehicleDoors::Register();
    VehicleWiper::Register();
    VehicleView::Register();
}

}  // namespace trayek
