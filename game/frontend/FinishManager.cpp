// The fare in plain decimal, without separators.
#include "game/frontend/FinishManager.h"

#include "engine/core/Reflect.h"
#include "engine/ui/Text.h"
#include "game/common/NumberFormat.h"
#include "game/common/TripFare.h"

namespace trayek {

// Start writes the total from TripFareTotal() to the text once, so later fare changes do not show.
// Without a controller or a text, nothing is written.
void FinishManager::Start() {
    if (gameManager && gaji) gaji->text = NumberFormat::Plain(gameManager->TripFareTotal());
}

void FinishManager::Register() {
    eng::Reflect<FinishManager>("FinishManager")
        .Field("gameManager", &FinishManager::gameManager)
        .Field("gaji", &FinishManager::gaji);
}

}  // namespace trayek
