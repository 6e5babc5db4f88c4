// The memory read-out in plain decimal.
#include "game/frontend/MemoriManager.h"

#include <string>

#include "engine/appservices/AppServices.h"
#include "engine/core/Reflect.h"
#include "engine/ui/Text.h"

namespace trayek {

// Asks the platform once, on waking, and keeps the number in deviceMem even when no text is set.
// The text gets the bare number, without a unit.
void MemoriManager::Awake() {
    deviceMem = eng::AppServices::SystemMemorySize();
    if (memoriText) memoriText->text = std::to_string(deviceMem);
}

void MemoriManager::Register() {
    eng::Reflect<MemoriManager>("MemoriManager")
        .Field("deviceMem", &MemoriManager::deviceMem)
        .Field("memoriText", &MemoriManager::memoriText);
}

}  // namespace trayek
