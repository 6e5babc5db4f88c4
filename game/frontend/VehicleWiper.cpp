// VehicleWiper: the wiper lookups of the assembly step and the silent start.
#include "game/frontend/VehicleWiper.h"

#include "engine/core/Reflect.h"
#include "game/frontend/PartLookup.h"

namespace trayek {

// Finds the wiper arms and the sound object by their names in the model during authoring, and
// switches the sound object off on waking; a bus without a sound object is left as it is.
void VehicleWiper::Awake() {
    if (SuaraWiper) SuaraWiper->SetActive(false);
}

void VehicleWiper::Generate() {
    PartLookup parts(*this, "VehicleWiper");
    parts.Object("wiper-kiri", WiperKiri);
    parts.Object("wiper-kanan", WiperKanan);
    parts.Object("wiper_Suara", SuaraWiper);
}

void VehicleWiper::Register() {
    eng::Reflect<VehicleWiper>("VehicleWiper")
        .Field("WiperKiri", &VehicleWiper::WiperKiri)
        .Field("WiperKanan", &VehicleWiper::WiperKanan)
        .Field("SuaraWiper", &VehicleWiper::SuaraWiper)
        .Method("Generate", &VehicleWiper::Generate);
}

}  // namespace trayek
