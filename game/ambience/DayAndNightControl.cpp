// The day's bands and the easing toward them. The backdrop material is made our own at start, so
// the hour a drive ends at is not carried into the shared sky of the next scene load.
#include "game/ambience/DayAndNightControl.h"

#include <algorithm>

#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"

namespace trayek {
namespace {

// Advances a clock that runs from 0 to 1 and drives sun, sky, clouds, haze and lamps from it.
// Update moves the clock, looks up the band's targets with TargetsAt and lets Ease close part of
// the gap; the sun's angle and the lamps follow the clock directly, without easing. SetTimeOfDay
// takes the same path with a full step. Start must come first, as it captures the daytime fog and
// exposure that Ease scales the haze by.
constexpr const char* kCloudColor = "_CloudColor";
constexpr const char* kExposure = "_Exposure";
constexpr float kEaseRate = 0.2f;  // per second: band changes fade over several seconds

const eng::Color kGreyCloud{132.0f / 255, 132.0f / 255, 132.0f / 255, 50.0f / 255};
const eng::Color kAfternoonCloud{173.0f / 255, 173.0f / 255, 173.0f / 255, 50.0f / 255};
const eng::Color kWhiteCloud{1.0f, 1.0f, 1.0f, 1.0f};
const eng::Color kBlackCloud{0.0f, 0.0f, 0.0f, 1.0f};

// At k = 1 the target itself is returned, so a jump lands on it exactly, free of rounding.
// Repeated small steps approach it ever more slowly: at 60 frames per second k is about 0.0033,
// which covers some 63% of the gap in 5 seconds.
eng::Color Toward(const eng::Color& from, const eng::Color& to, float k) {
    return k >= 1.0f ? to : from + (to - from) * k;
}

}  // namespace

// Upper limits are exclusive and the tests must stay in ascending order: t = 0.2 is already
// morning, and 0.78 falls through to afternoon. Night is split across the wrap, and its two halves
// differ only in cloud colour.
DayAndNightControl::Targets DayAndNightControl::TargetsAt(float t) const {
    if (t < 0.2f) return {night, 0.5f, kGreyCloud, exposureAtNight};
    if (t < 0.25f) return {morning, 0.9f, kGreyCloud, exposureAtMorning};
    if (t < 0.75f) return {noon, 1.3f, kWhiteCloud, exposureAtNoon};
    if (t < 0.8f) return {afternoon, 1.0f, kAfternoonCloud, exposureAtAfternoon};
    if (t < 0.95f) return {evening, 0.8f, kGreyCloud, exposureAtEvening};
    return {night, 0.5f, kBlackCloud, exposureAtNight};
}

eng::Quat DayAndNightControl::SunRotation(float t) {
    // The pitch is -90 degrees at t = 0, 0 at 0.25 (level with the horizon), 90 at 0.5 (straight
    // down) and 180 at 0.75, which matches the limits in IsDark.
    return eng::math::Euler(t * 360.0f - 90.0f, 170.0f, 0.0f);
}

void DayAndNightControl::Start() {
    if (Cloud) cloudRenderer_ = Cloud->GetComponent<eng::Renderer>();
    if (skyboxMaterial) {
        // The field is replaced by the copy, and the same copy becomes the skybox, so the exposure
        // written in Ease shows in the sky.
        skyboxMaterial = eng::Material::Instance(*skyboxMaterial);
        eng::RenderSettings::SetSkybox(skyboxMaterial);
        // The lower bound keeps the division by dayExposure_ in Ease finite when the authored
        // exposure is zero. Without the property, dayExposure_ stays 1.
        if (skyboxMaterial->HasProperty(kExposure))
            dayExposure_ = std::max(skyboxMaterial->GetFloat(kExposure), 1e-3f);
    }
    // The scene's haze was chosen against the sky as authored.
    dayFog_ = eng::RenderSettings::Get().fogColor;
}

void DayAndNightControl::Update() {
    const float dt = eng::Time::deltaTime();
    float t = currentTime + dt / SecondsInAFullDay;
    if (t >= 1.0f) t = 0.0f;  // the excess is dropped
    currentTime = t;
    if (directionalLight) directionalLight->transform().SetLocalRotation(SunRotation(t));
    target_ = TargetsAt(t);
    // The clamp stops a long frame from overshooting: a 6 second frame would give 1.2 and carry
    // the values past their targets.
    Ease(target_, std::clamp(dt * kEaseRate, 0.0f, 1.0f));
    SwitchLamps(t);
}

// Moves each value the fraction k of the way from its present state to the target; the present
// state is read back from the light, materials and render settings, so no separate copy is kept.
// Missing parts are skipped.
void DayAndNightControl::Ease(const Targets& target, float k) {
    eng::RenderSettingsState& rs = eng::RenderSettings::Get();
    rs.ambientLight = Toward(rs.ambientLight, target.sky, k);
    if (directionalLight)
        directionalLight->intensity =
            k >= 1.0f ? target.sunIntensity
                      : directionalLight->intensity +
                            (target.sunIntensity - directionalLight->intensity) * k;
    if (cloudRenderer_) {
        eng::Material* m = cloudRenderer_->material();
        if (m && m->HasProperty(kCloudColor))
            m->SetColor(kCloudColor, Toward(m->GetColor(kCloudColor), target.cloud, k));
    }
    if (skyboxMaterial && skyboxMaterial->HasProperty(kExposure)) {
        const float e = skyboxMaterial->GetFloat(kExposure);
        skyboxMaterial->SetFloat(kExposure,
                                 k >= 1.0f ? target.exposure : e + (target.exposure - e) * k);
    }
    if (fogFollowsSky) {
        // The haze is scaled by the target exposure, not the eased one, since the fog colour is
        // eased itself below. With a daytime exposure of 1.2, a night target of 0.2 gives a factor
        // of about 0.17; the cap at 1 keeps the haze from becoming brighter than authored.
        eng::Color fog = dayFog_ * std::min(target.exposure / dayExposure_, 1.0f);
        // Only the colour is meant to darken, so the alpha is put back.
        fog.a = dayFog_.a;
        rs.fogColor = Toward(rs.fogColor, fog, k);
    }
}

void DayAndNightControl::SwitchLamps(float t) {
    const int lit = IsDark(t) ? 1 : 0;
    // The initial -1 equals neither state, so the first call sets the lamps whatever state they
    // were built in.
    if (lit == lampsLit_) return;
    lampsLit_ = lit;
    for (eng::GameObject* lamp : streetLamps)
        if (lamp) lamp->SetActive(lit == 1);
}

void DayAndNightControl::SetTimeOfDay(float t) {
    currentTime = std::clamp(t, 0.0f, 1.0f);
    // The end of the cycle is the same moment as its start, so 1 is stored as 0, as in Update.
    if (currentTime >= 1.0f) currentTime = 0.0f;
    if (directionalLight) directionalLight->transform().SetLocalRotation(SunRotation(currentTime));
    target_ = TargetsAt(currentTime);
    Ease(target_, 1.0f);
    SwitchLamps(currentTime);
}

void DayAndNightControl::Register() {
    eng::Reflect<DayAndNightControl>("DayAndNightControl")
        .Field("morning", &DayAndNightControl::morning)
        .Field("noon", &DayAndNightControl::noon)
        .Field("afternoon", &DayAndNightControl::afternoon)
        .Field("evening", &DayAndNightControl::evening)
        .Field("night", &DayAndNightControl::night)
        .Field("directionalLight", &DayAndNightControl::directionalLight)
        .Field("SecondsInAFullDay", &DayAndNightControl::SecondsInAFullDay)
        .Field("currentTime", &DayAndNightControl::currentTime)
        .Field("skyboxMaterial", &DayAndNightControl::skyboxMaterial)
        .Field("Cloud", &DayAndNightControl::Cloud)
        .Field("exposureAtNight", &DayAndNightControl::exposureAtNight)
        .Field("exposureAtMorning", &DayAndNightControl::exposureAtMorning)
        .Field("exposureAtNoon", &DayAndNightControl::exposureAtNoon)
        .Field("exposureAtAfternoon", &DayAndNightControl::exposureAtAfternoon)
        .Field("exposureAtEvening", &DayAndNightControl::exposureAtEvening)
        .Field("streetLamps", &DayAndNightControl::streetLamps)
        .Field("fogFollowsSky", &DayAndNightControl::fogFollowsSky)
        .Method("SetTimeOfDay", &DayAndNightControl::SetTimeOfDay);
}

}  // namespace trayek
