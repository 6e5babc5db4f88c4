// The list of trip-control component types.
#include "game/trip/TripTypes.h"

#include "game/trip/Blinker.h"
#include "game/trip/ColorImg.h"
#include "game/trip/GameManager.h"

namespace trayek {

void RegisterTripTypes() {
    GameManager::Register();
    ColorImg::Register();
    Blinker::Register();
}

}  // namespace trayek
