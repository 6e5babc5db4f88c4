// The driving-input tests' world: a headless engine with real physics, the UI event system, the
// recording audio backend and a settings store on a temporary file, plus builders for the bus,
// the ground, a screen canvas and the UI sound player.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/RegisterAudioTypes.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RegisterUiTypes.h"
#include "engine/ui/UiSystem.h"
#include "game/common/CommonTypes.h"
#include "game/common/SndPlayer.h"
#include "game/input/CarInput.h"
#include "game/input/GameInput.h"
#include "game/input/InputTypes.h"
#include "game/input/Setir.h"
#include "packages/vehicle/BusChassis.h"
#include "packages/vehicle/RegisterVehicleTypes.h"
#include "packages/vehicle/VehiclePhysics.h"
#include "tests/common/HeadlessWorld.h"

namespace trayek::testing {

class InputTest : public ::testing::Test {
  protected:
    void SetUp() override {
        eng::RegisterPhysicsTypes();
        pkg::RegisterVehicleTypes();
        eng::RegisterUiTypes();
        eng::RegisterAudioTypes();
        RegisterCommonTypes();
        RegisterInputTypes();
        engine().input().SetScreenSize(1280, 720);
        physics = engine().AddSystem(std::make_unique<eng::PhysicsSystem>(engine()));
        audio = engine().AddSystem(eng::AudioSystem::Create(engine(), false));
        ui = engine().AddSystem(std::make_unique<eng::UiSystem>(engine()));
        store = std::make_unique<eng::SettingsStore>((world.tempDir() / "settings.db").string());
        eng::PlayerPrefs::Install(store.get());
        // The statics outlive scenes, and so they outlive tests: every test starts from rest.
        GameInput::accelAmount = GameInput::steerAmount = 0.0f;
        GameInput::brakeAmount = GameInput::handbrakeAmount = 0.0f;
        Setir::wheelAngle = 0.0f;
        Setir::maxAngle = 500.0f;
    }
    void TearDown() override {
        eng::PlayerPrefs::Install(nullptr);
        SndPlayer::current = nullptr;
    }

    eng::Engine& engine() { return world.engine(); }
    eng::NullAudioBackend& recorder() { return *audio->nullBackend(); }

    /// Frames of exactly one physics step each.
    void PhysicsSteps(int count) {
        for (int i = 0; i < count; ++i) engine().Frame(engine().time().fixedDeltaTime);
    }

    /// A flat road at y = 0 around the origin.
    eng::GameObject* AddGround() {
        eng::GameObject* g = world.Create("Ground");
        auto* box = g->AddComponent<eng::BoxCollider>();
        box->size = eng::Vec3(600.0f, 2.0f, 600.0f);
        box->center = eng::Vec3(0.0f, -1.0f, 0.0f);
        box->friction = 1.0f;
        return g;
    }
    /// A road climbing toward +z at `grade` (rise over run), through the origin.
    eng::GameObject* AddSlope(float grade) {
        eng::GameObject* g = AddGround();
        g->SetName("Slope");
        g->transform().SetRotation(
            eng::math::AngleAxis(-std::atan(grade) * eng::math::kRad2Deg, eng::math::kRight));
        return g;
    }

    /// The bare bus (tagged "Player") standing at the origin on the road of the given grade,
    /// with its input component.
    pkg::VehiclePhysics* AddBus(float grade = 0.0f) {
        eng::GameObject* root = pkg::BuildBusChassis();
        const eng::Quat along =
            eng::math::AngleAxis(-std::atan(grade) * eng::math::kRad2Deg, eng::math::kRight);
        root->transform().SetPositionAndRotation(along * eng::Vec3(0.0f, 0.02f, 0.0f), along);
        bus = root->GetComponent<pkg::VehiclePhysics>();
        carInput = root->AddComponent<CarInput>();
        return bus;
    }
    eng::Rigidbody& body() { return *bus->GetComponent<eng::Rigidbody>(); }

    /// A screen canvas at one canvas unit per pixel.
    eng::GameObject* AddCanvas() {
        auto* canvas = world.Create("Canvas")->AddComponent<eng::Canvas>();
        canvas->scaleMode = eng::CanvasScaleMode::ConstantPixelSize;
        return &canvas->gameObject();
    }
    /// A UI element centred at `center` (pixels) with component T.
    template <class T>
    T* AddBox(const std::string& name, eng::GameObject* parent, eng::Vec2 center, eng::Vec2 size) {
        eng::GameObject* o = world.Create(name);
        o->transform().SetParent(&parent->transform(), false);
        auto* rt = o->AddComponent<eng::RectTransform>();
        rt->SetAnchors({0, 0}, {0, 0});
        rt->SetPivot({0.5f, 0.5f});
        rt->SetAnchoredPosition(center);
        rt->SetSizeDelta(size);
        return o->AddComponent<T>();
    }

    /// The UI sound player with short "click" and "beep" clips.
    SndPlayer* AddSoundPlayer() {
        eng::GameObject* o = world.Create("SndPlayer");
        o->AddComponent<eng::AudioSource>()->playOnAwake = false;
        auto* player = o->AddComponent<SndPlayer>();
        player->clickClip = Clip("click");
        player->beepClip = Clip("beep");
        return player;
    }
    static std::shared_ptr<eng::AudioClip> Clip(const std::string& name, float seconds = 0.2f) {
        return eng::AudioClip::FromFloat(
            name, std::vector<float>(static_cast<size_t>(seconds * 8000.0f), 0.1f), 1, 8000);
    }

    void SetSteeringMode(const std::string& mode) { eng::PlayerPrefs::SetString("Setir", mode); }

    eng::testing::HeadlessWorld world;
    std::unique_ptr<eng::SettingsStore> store;
    eng::PhysicsSystem* physics = nullptr;
    eng::AudioSystem* audio = nullptr;
    eng::UiSystem* ui = nullptr;
    pkg::VehiclePhysics* bus = nullptr;
    CarInput* carInput = nullptr;
};

}  // namespace trayek::testing
