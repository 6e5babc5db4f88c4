// The trip controller's lamp handlers: head lamps, high beam, brake, reversing and strobe lamps,
// turn signals and hazard lights with their blinking HUD indicators. On a bus without lamps the
// handlers only make their sound.
#include "engine/core/Engine.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UiImage.h"
#include "game/common/ColourPalette.h"
#include "game/common/SndPlayer.h"
#include "game/trip/ColorImg.h"
#include "game/trip/GameManager.h"
#include "packages/vehicle/VehicleSound.h"

namespace trayek {
namespace {

// Half the period of a blinking indicator.
constexpr float kBlinkHalfPeriod = 0.2f;

// A surface the bus does not have is a null pointer and is skipped, so the handlers below need no
// check for each lamp.
void Swap(eng::Renderer* surface, const std::shared_ptr<eng::Material>& material) {
    if (surface) surface->SetSharedMaterial(material);
}

void Paint(eng::UiImage* indicator, const eng::Color& color) {
    if (indicator) indicator->color = color;
}

}  // namespace

// The images are looked up afresh on each switch, so one added since the last press also gets its
// colour: 1 for lit lamps, 0 for dark ones.
void GameManager::ApplyHeadLampColors(bool on) {
    for (ColorImg* c : gameObject().engine().FindObjectsOfType<ColorImg>()) c->setColor(on ? 1 : 0);
}

void GameManager::SetAllIndicatorSurfaces(const std::shared_ptr<eng::Material>& m) {
    Swap(LampuRetingKiri, m);
    Swap(LampuRetingKiriG, m);
    Swap(LampuRetingKanan, m);
    Swap(LampuRetingKananG, m);
}

// Flips isShowing and keeps LampuOn in step with it. The high-beam, brake and reversing handlers
// read LampuOn to work out what to put back when they switch off, so the two flags must change
// together.
void GameManager::TombolLampuUtama() {
    if (vehicleLamp) {
        isShowing = !isShowing;
        bool on = isShowing;
        SetActive(LampuNyalaDepan, on);
        SetActive(LampuNyalaBelakang, on);
        if (on) {
            Swap(LampuDepan, LampuPutih);
            Swap(LampuBelakang, LampuMerah);
            Swap(LampuBelakangG, LampuMerah);
            LampuOn = true;
            Paint(IndLampu, activeColor);
        } else {
            Swap(LampuDepan, LampuMati);
            Swap(LampuBelakang, LampuMati);
            Swap(LampuBelakangG, LampuMati);
            LampuOn = false;
            Paint(IndLampu, originalColor);
        }
        ApplyHeadLampColors(on);
    }
    SndPlayer::playBeep();
}

// Lights the front surface without touching LampuOn, so the high beam also works with the head
// lamps off and its release can still tell which state to go back to.
void GameManager::TombolLampuJauh() {
    if (vehicleLamp) {
        Swap(LampuDepan, LampuPutih);
        SetActive(LampuJauh, true);
        Paint(IndLampuJauh, activeColor);
    }
    SndPlayer::playClick();
}

void GameManager::TombolLampuJauhMati() {
    if (!vehicleLamp) return;
    SetActive(LampuJauh, false);
    Paint(IndLampuJauh, originalColor);
    // With LampuOn true the front surface stays white after the high beam goes out; with it false
    // the surface goes dark again.
    Swap(LampuDepan, LampuOn ? LampuPutih : LampuMati);
}

void GameManager::TombolLampuRem() {
    if (vehicleLamp) {
        SetActive(LampuNyalaBelakang, true);
        Swap(LampuBelakang, LampuMerah);
        Swap(LampuBelakangG, LampuMerah);
    }
    if (vehicleAudio) vehicleAudio->BrakeHold();
}

void GameManager::TombolLampuRemMati() {
    if (vehicleLamp) {
        // With the head lamps on, the tail lamps stay lit after the brake is let go.
        SetActive(LampuNyalaBelakang, LampuOn);
        Swap(LampuBelakang, LampuOn ? LampuMerah : LampuMati);
        Swap(LampuBelakangG, LampuOn ? LampuMerah : LampuMati);
    }
    // Kept outside the lamp check, so that a bus without lamps still gets its brake sounds.
    if (vehicleAudio) {
        vehicleAudio->BrakeRelease();
        vehicleAudio->BrakeStop();
    }
}

void GameManager::TombolLampuMundur() {
    if (vehicleLamp) Swap(LampuBelakang, LampuPutih);
}

void GameManager::TombolLampuMundurMati() {
    // The reversing lamp borrows the tail surface, so letting go puts back red when the head lamps
    // are on and the dark material otherwise.
    if (vehicleLamp) Swap(LampuBelakang, LampuOn ? LampuMerah : LampuMati);
}

void GameManager::TombolLampuStrobo() {
    if (!vehicleLamp) return;
    isStrobo = !isStrobo;
    Swap(StroboLamp, isStrobo ? LampuStroboOn : LampuStroboOff);
    Swap(StroboList, isStrobo ? LampuStroboOn : LampuStroboOff);
}

// Turns one side's signal on or off and keeps left, right and hazard from running together. For
// example, pressing left while the hazard lights are on darkens the right surfaces, sets isKiri,
// clears isHazard, leaves the left surfaces yellow and starts a blink for the left image alone.
void GameManager::ToggleIndicator(IndicatorSide side) {
    const bool left = side == IndicatorSide::Kiri;
    bool& mine = left ? isKiri : isKanan;
    bool& other = left ? isKanan : isKiri;
    eng::Renderer* const ownSurfaces[] = {left ? LampuRetingKiri : LampuRetingKanan,
                                          left ? LampuRetingKiriG : LampuRetingKananG};
    eng::Renderer* const otherSurfaces[] = {left ? LampuRetingKanan : LampuRetingKiri,
                                            left ? LampuRetingKananG : LampuRetingKiriG};
    if (vehicleLamp) {
        for (eng::Renderer* r : otherSurfaces) Swap(r, LampuMati);
        mine = !mine;
        if (!mine) {
            for (eng::Renderer* r : ownSurfaces) Swap(r, LampuMati);
            SetActive(Reting, false);
        } else {
            for (eng::Renderer* r : ownSurfaces) Swap(r, LampuKuning);
            SetActive(Reting, true);
            // Clearing these flags is what stops the other blink routines: each leaves its loop
            // the next time it checks its own flag.
            other = false;
            isHazard = false;
            StartRoutine(
                BlinkIndicators({left ? &GameManager::IndRetingKiri : &GameManager::IndRetingKanan},
                                left ? &GameManager::isKiri : &GameManager::isKanan));
        }
    }
    SndPlayer::playClick();
}

void GameManager::TombolLampuKiri() {
    ToggleIndicator(IndicatorSide::Kiri);
}

void GameManager::TombolLampuKanan() {
    ToggleIndicator(IndicatorSide::Kanan);
}

void GameManager::TombolLampuHazard() {
    if (vehicleLamp) {
        isHazard = !isHazard;
        if (!isHazard) {
            SetActive(Reting, false);
            SetAllIndicatorSurfaces(LampuMati);
        } else {
            SetActive(Reting, true);
            SetAllIndicatorSurfaces(LampuKuning);
            StartRoutine(
                BlinkIndicators({&GameManager::IndRetingKiri, &GameManager::IndRetingKanan},
                                &GameManager::isHazard));
            // The hazard blink covers both images, so a one-sided blink still running is told to
            // end here.
            isKiri = false;
            isKanan = false;
        }
    }
    SndPlayer::playClick();
}

// The image list is taken by value because the routine goes on after the call returns, while the
// callers pass a temporary list.
eng::Routine GameManager::BlinkIndicators(std::vector<eng::UiImage * GameManager::*> images,
                                          bool GameManager::*flag) {
    // The flag is read once per full cycle of 0.4 seconds. If it is cleared 0.1 seconds into the
    // yellow half, the image still turns back to originalColor at 0.2 and the routine ends at 0.4,
    // so it does not stop on yellow.
    while (this->*flag) {
        for (auto image : images)
            Paint(this->*image, ColourPalette::Show(PaletteRole::Indicator, yellowColor));
        co_await eng::WaitSeconds(kBlinkHalfPeriod);
        for (auto image : images) Paint(this->*image, originalColor);
        co_await eng::WaitSeconds(kBlinkHalfPeriod);
    }
}

}  // namespace trayek
