// The on-screen steering wheel: turns a finger moving around the wheel's centre into a wheel
// angle of up to ±500°, springs back to the centre when released, and offers the angle as -1..1.
#pragma once
#include <array>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"

namespace eng {
class CanvasGroup;
class PointerEventTrigger;
class RectTransform;
class UiImage;
}  // namespace eng

namespace trayek {

class Setir : public eng::Component {
  public:
    /// The wheel image; its object also carries a canvas group and a pointer-event trigger.
    eng::UiImage* setir = nullptr;
    /// The largest wheel angle either way, degrees; one for the whole game.
    static inline float maxAngle = 500.0f;
    /// Return-to-centre speed, degrees per frame.
    float wheelFreeSpeed = 10.0f;
    /// Finger movement this close to the centre (screen units) does not turn the wheel.
    float centerDeadZoneRadius = 5.0f;
    float defaultAlpha = 0.5f;  // canvas-group alpha while idle
    float activeAlpha = 1.0f;   // canvas-group alpha while held
    /// Whether a held wheel follows the finger.
    bool Interactable = true;

    // ---- taken at start ----
    eng::RectTransform* wheelRect = nullptr;
    eng::CanvasGroup* canvasGroup = nullptr;
    eng::PointerEventTrigger* eventTrigger = nullptr;
    eng::Vec2 wheelCenter{0.0f};

    // ---- state ----
    /// The current wheel angle, degrees, positive clockwise; shared and kept across scenes.
    static inline float wheelAngle = 0.0f;
    float wheelTempAngle = 0.0f;  // the finger's direction angle at the previous frame
    float wheelNewAngle = 0.0f;   // the finger's direction angle at this frame
    bool isHold = false;
    eng::Vec2 touchPos{0.0f};  // the latest finger position, screen units

    /// The wheel as a steer value: wheelAngle ÷ maxAngle to three decimals, halves to even.
    static float GetInput();
    /// The wheel angle rounded down to a whole degree.
    int GetAngle() const;
    bool isPressed() const { return isHold; }

    /// Unsigned angle in degrees between straight up and the direction from the centre to `p`.
    float DirectionAngle(eng::Vec2 p) const;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    static void Register();

  private:
    void Draw();

    eng::Ref<eng::PointerEventTrigger> trigger_;  // to remove the listeners again
    std::array<int, 3> listeners_{-1, -1, -1};
    bool ready_ = false;
};

}  // namespace trayek
