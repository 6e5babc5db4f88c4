// The trip controller's horn, wiper and door handlers and the per-frame door swing: each door
// button turns its door's target by a fixed angle, and the pivot closes in on the target.
#include "engine/animation/Animator.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/common/SndPlayer.h"
#include "game/trip/GameManager.h"
#include "packages/vehicle/VehicleSound.h"

namespace trayek {
namespace {

const eng::Vec3 kUp{0.0f, 1.0f, 0.0f};
const eng::Vec3 kLeft{-1.0f, 0.0f, 0.0f};

// The open angles: passenger doors 75 degrees, the double door's outer leaf 165, the hatch 75
// and the luggage-bay door 60, each about the door's own axis.
constexpr float kDoor = 75.0f;
constexpr float kOuterLeaf = 165.0f;
constexpr float kBay = 60.0f;

// Turns a target about its own axis.
void Turn(eng::Quat& target, float degrees, const eng::Vec3& axis) {
    target = target * eng::math::AngleAxis(degrees, axis);
}

void Swing(eng::Transform* pivot, const eng::Quat& target, float t) {
    if (pivot) pivot->SetLocalRotation(eng::math::Lerp(pivot->localRotation(), target, t));
}

}  // namespace

void GameManager::TombolHorn() {
    if (vehicleAudio) vehicleAudio->Horn();
}

void GameManager::TombolSpecialHorn() {
    if (vehicleAudio) vehicleAudio->SpecialHorn();
}

void GameManager::TombolWiper() {
    isWiper = !isWiper;
    if (vehicleWiper) {
        if (animWiperKiri) animWiperKiri->SetEnabled(isWiper);
        if (animWiperKanan) animWiperKanan->SetEnabled(isWiper);
        if (SuaraWiper) SuaraWiper->SetActive(isWiper);
    }
    SndPlayer::playClick();
}

void GameManager::BukaPintuKiri() {
    rotateKiri = !rotateKiri;
    SndPlayer::playClick();
}

void GameManager::BukaPintuKanan() {
    rotateKanan = !rotateKanan;
    SndPlayer::playClick();
}

void GameManager::BukaPintuAtas() {
    rotateAtas = !rotateAtas;
    SndPlayer::playClick();
}

void GameManager::BukaPintuBawah() {
    rotateBawah = !rotateBawah;
    SndPlayer::playClick();
}

void GameManager::AnimasiPintu() {
    float t = eng::math::Clamp01(2.0f * eng::Time::deltaTime());

    if (rotateKiri && kiri) {
        Turn(Rotasi_Pintu_Kiri, kDoor, kUp);
        Turn(Rotasi_Pintu_Double1, -kDoor, kUp);
        Turn(Rotasi_Pintu_Double2, kOuterLeaf, kUp);
        kiri = false;
    } else if (!rotateKiri && !kiri) {
        Turn(Rotasi_Pintu_Kiri, -kDoor, kUp);
        Turn(Rotasi_Pintu_Double1, kDoor, kUp);
        Turn(Rotasi_Pintu_Double2, -kOuterLeaf, kUp);
        kiri = true;
    }
    Swing(PintuKiri, Rotasi_Pintu_Kiri, t);
    Swing(PintuDouble1, Rotasi_Pintu_Double1, t);
    Swing(PintuDouble2, Rotasi_Pintu_Double2, t);

    if (rotateKanan && kanan) {
        Turn(Rotasi_Pintu_Kanan, -kDoor, kUp);
        kanan = false;
    } else if (!rotateKanan && !kanan) {
        Turn(Rotasi_Pintu_Kanan, kDoor, kUp);
        kanan = true;
    }
    Swing(PintuKanan, Rotasi_Pintu_Kanan, t);

    if (rotateAtas && atas) {
        Turn(Rotasi_Pintu_Atas, -kDoor, kLeft);
        atas = false;
    } else if (!rotateAtas && !atas) {
        Turn(Rotasi_Pintu_Atas, kDoor, kLeft);
        atas = true;
    }
    Swing(PintuAtas, Rotasi_Pintu_Atas, t);

    if (rotateBawah && bawah) {
        Turn(Rotasi_Pintu_Bawah, kBay, kLeft);
        bawah = false;
    } else if (!rotateBawah && !bawah) {
        Turn(Rotasi_Pintu_Bawah, -kBay, kLeft);
        bawah = true;
    }
    Swing(PintuBawah, Rotasi_Pintu_Bawah, t);
}

}  // namespace trayek
