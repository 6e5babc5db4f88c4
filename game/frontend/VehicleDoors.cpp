// VehicleDoors: the door lookups of the assembly step; an absent door binds the placeholder so
// the vehicle controls can turn every pivot without testing it.
#include "game/frontend/VehicleDoors.h"

#include "engine/core/Reflect.h"
#include "game/frontend/PartLookup.h"

namespace trayek {

void VehicleDoors::Generate() {
    PartLookup parts(*this, "VehicleDoors");
    parts.TransformOrDummy("Pintu_Kiri", PintuKiri);
    parts.TransformOrDummy("Pintu_Kanan", PintuKanan);
    parts.TransformOrDummy("Pintu_Mesin", PintuAtas);
    parts.TransformOrDummy("Pintu_Bagasi", PintuBawah);
}

void VehicleDoors::Register() {
    eng::Reflect<VehicleDoors>("VehicleDoors")
        .Field("PintuKiri", &VehicleDoors::PintuKiri)
        .Field("PintuDouble1", &VehicleDoors::PintuDouble1)
        .Field("PintuDouble2", &VehicleDoors::PintuDouble2)
        .Field("PintuKanan", &VehicleDoors::PintuKanan)
        .Field("PintuAtas", &VehicleDoors::PintuAtas)
        .Field("PintuBawah", &VehicleDoors::PintuBawah)
        .Method("Generate", &VehicleDoors::Generate);
}

}  // namespace trayek
