// VehicleLamp: the lamp lookups of the assembly step, the light placement from the bus length,
// and the creation-time switch-off of the light objects.
#include "game/frontend/VehicleLamp.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "game/frontend/PartLookup.h"

namespace trayek {
namespace {

// Where the light sources sit relative to the bus length L (the model stands at the world
// origin facing +z while it is assembled): beams just ahead of the nose, the glow behind the tail.
eng::Vec3 FrontBeamAt(float length) {
    return {0.0f, 1.0f, length * 0.5f + 0.2f};
}
eng::Vec3 RearGlowAt(float length) {
    return {0.0f, 0.8f, -(length * 0.5f + 0.1f)};
}

}  // namespace

void VehicleLamp::Awake() {
    // Every light starts off; the vehicle controls switch them on.
    for (eng::GameObject* light : {LampuNyalaDepan, LampuNyalaBelakang, LampuJauh, Reting})
        if (light) light->SetActive(false);
}

void VehicleLamp::Generate() {
    PartLookup parts(*this, "VehicleLamp");
    parts.Renderer("Lampu_Belakang", LampuBelakang);
    parts.Renderer("Lampu_Depan", LampuDepan);
    parts.Renderer("Lampu_Reting_Kanan", LampuRetingKanan);
    parts.Renderer("Lampu_Reting_Kiri", LampuRetingKiri);
    parts.RendererOrDummy("LampuBelakangG", LampuBelakangG);
    parts.RendererOrDummy("LampuRetingKananG", LampuRetingKananG);
    parts.RendererOrDummy("LampuRetingKiriG", LampuRetingKiriG);
    parts.RendererOrDummy("StroboLamp", StroboLamp);
    parts.RendererOrDummy("StroboList", StroboList);

    auto* box = GetComponent<eng::BoxCollider>();
    bool reportedNoBox = false;
    auto place = [&](const char* part, eng::GameObject*& field, eng::Vec3 (*at)(float)) {
        if (!parts.Object(part, field)) return;
        if (box) {
            field->transform().SetPosition(at(box->size.z));
        } else if (!reportedNoBox) {
            reportedNoBox = true;
            eng::Log::Error(
                fmt::format("VehicleLamp on '{}': no BoxCollider on the bus root, so the bus "
                            "length is unknown; "
                            "the light objects are bound but not placed",
                            name()));
        }
    };
    place("LampuDepan", LampuNyalaDepan, FrontBeamAt);
    place("LampuBelakang", LampuNyalaBelakang, RearGlowAt);
    place("LampuJauh", LampuJauh, FrontBeamAt);
    parts.Object("Reting", Reting);
}

void VehicleLamp::Register() {
    eng::Reflect<VehicleLamp>("VehicleLamp")
        .Field("LampuBelakang", &VehicleLamp::LampuBelakang)
        .Field("LampuDepan", &VehicleLamp::LampuDepan)
        .Field("LampuRetingKanan", &VehicleLamp::LampuRetingKanan)
        .Field("LampuRetingKiri", &VehicleLamp::LampuRetingKiri)
        .Field("LampuBelakangG", &VehicleLamp::LampuBelakangG)
        .Field("LampuRetingKananG", &VehicleLamp::LampuRetingKananG)
        .Field("LampuRetingKiriG", &VehicleLamp::LampuRetingKiriG)
        .Field("StroboLamp", &VehicleLamp::StroboLamp)
        .Field("StroboList", &VehicleLamp::StroboList)
        .Field("LampuNyalaDepan", &VehicleLamp::LampuNyalaDepan)
        .Field("LampuNyalaBelakang", &VehicleLamp::LampuNyalaBelakang)
        .Field("LampuJauh", &VehicleLamp::LampuJauh)
        .Field("Reting", &VehicleLamp::Reting)
        .Field("LampuMati", &VehicleLamp::LampuMati)
        .Field("LampuKuning", &VehicleLamp::LampuKuning)
        .Field("LampuMerah", &VehicleLamp::LampuMerah)
        .Field("LampuPutih", &VehicleLamp::LampuPutih)
        .Field("LampuStroboOff", &VehicleLamp::LampuStroboOff)
        .Field("LampuStroboOn", &VehicleLamp::LampuStroboOn)
        .Method("Generate", &VehicleLamp::Generate);
}

}  // namespace trayek
