// The wheel reads the finger's direction from the centre each frame: the angle is unsigned and the
// side of the centre gives its sign, so winding clockwise always adds, past half a turn.
#include "game/input/Setir.h"

#include <fmt/format.h>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/PointerEventTrigger.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"

namespace trayek {

namespace {
constexpr float kRadToDeg = 57.29578f;
// Lower bound on the distance from the centre (the up vector has length 1), so DirectionAngle
// never divides by zero.
constexpr float kMinLengthProduct = 1e-15f;
}  // namespace

// Static, because the angle is shared by the whole game and can be read without an instance. An
// angle of 123.4 gives 0.2468, which rounds to 0.247; full lock gives exactly 1 or -1.
float Setir::GetInput() {
    const float value = wheelAngle / maxAngle;
    return eng::math::Round(value * 1000.0f) / 1000.0f;
}

int Setir::GetAngle() const {
    // Floor goes down on both sides of zero: 12.7 gives 12, but -0.5 gives -1.
    return static_cast<int>(std::floor(wheelAngle));
}

// The result runs from 0 (straight up) to 180 (straight down) and is the same left and right of
// the centre; Update puts the side back in. A point on the centre itself gives 0.
float Setir::DirectionAngle(eng::Vec2 p) const {
    const eng::Vec2 up{0.0f, 1.0f};
    const eng::Vec2 to = p - wheelCenter;
    const float lengths = std::sqrt(glm::dot(up, up) * glm::dot(to, to));
    if (lengths < kMinLengthProduct) return 0.0f;
    // Rounding can push the quotient just past 1 or -1, where acos would return NaN and spoil the
    // shared wheel angle for good.
    const float cosine = eng::math::Clamp(glm::dot(up, to) / lengths, -1.0f, 1.0f);
    return std::acos(cosine) * kRadToDeg;
}

// Both early returns leave ready_ false, so Update does nothing and never touches the null
// pointers.
void Setir::Start() {
    if (!setir) {
        eng::Log::Error(
            fmt::format("Setir on \"{}\": no wheel image set; the wheel does not steer", name()));
        return;
    }
    eng::GameObject& wheel = setir->gameObject();
    wheelRect = wheel.GetComponent<eng::RectTransform>();
    canvasGroup = wheel.GetComponent<eng::CanvasGroup>();
    eventTrigger = wheel.GetComponent<eng::PointerEventTrigger>();
    if (!wheelRect || !canvasGroup || !eventTrigger) {
        eng::Log::Error(fmt::format(
            "Setir on \"{}\": the wheel image \"{}\" needs a RectTransform, a CanvasGroup and a "
            "PointerEventTrigger; the wheel does not steer",
            name(), wheel.name()));
        return;
    }
    // Read once: the finger is measured from this point even if the wheel image moves later.
    const eng::Vec3 center = wheelRect->transform().position();
    wheelCenter = {center.x, center.y};
    canvasGroup->SetAlpha(defaultAlpha);

    trigger_ = eng::Ref<eng::PointerEventTrigger>(eventTrigger);
    listeners_[0] = eventTrigger->AddListener(eng::PointerEventType::PointerDown,
                                              [this](eng::PointerEventData& e) {
                                                  e.Use();
                                                  isHold = true;
                                                  touchPos = e.position;
                                                  // The press sets the reference angle, so grabbing
                                                  // the rim anywhere does not turn the wheel; movement
                                                  // from here on does.
                                                  wheelTempAngle = DirectionAngle(touchPos);
                                              });
    listeners_[1] =
        eventTrigger->AddListener(eng::PointerEventType::Drag, [this](eng::PointerEventData& e) {
            e.Use();
            touchPos = e.position;
        });
    listeners_[2] = eventTrigger->AddListener(eng::PointerEventType::EndDrag,
                                              [this](eng::PointerEventData&) { isHold = false; });
    ready_ = true;
}

void Setir::Update() {
    if (!ready_) return;
    if (!isHold) {
        canvasGroup->SetAlpha(defaultAlpha);
        // A fixed amount per frame, not per second: the wheel springs back in a set number of
        // frames.
        if (!eng::math::Approximately(wheelAngle, 0.0f)) {
            // The last step snaps to zero instead of overshooting and swinging about the centre:
            // at 10 per frame, 25 goes to 15, 5, then 0.
            if (std::abs(wheelAngle) < std::abs(wheelFreeSpeed))
                wheelAngle = 0.0f;
            else
                wheelAngle += wheelAngle > 0.0f ? -wheelFreeSpeed : wheelFreeSpeed;
        }
    } else if (Interactable) {
        canvasGroup->SetAlpha(activeAlpha);
        wheelNewAngle = DirectionAngle(touchPos);
        if (glm::distance(touchPos, wheelCenter) > centerDeadZoneRadius) {
            // Clockwise on the right raises the unsigned angle, on the left it lowers it. From 30
            // to 40 on the right adds 10; from 150 to 140 on the left gives d = -10, which is
            // negated and also adds 10.
            const float d = wheelNewAngle - wheelTempAngle;
            wheelAngle += touchPos.x > wheelCenter.x ? d : -d;
        }
        // Turning past the stop is dropped rather than stored, so the wheel answers at once when
        // the finger turns back.
        if (wheelAngle > maxAngle)
            wheelAngle = maxAngle;
        else if (wheelAngle < -maxAngle)
            wheelAngle = -maxAngle;
        // Taken also inside the dead zone, so movement there is never added up later.
        wheelTempAngle = wheelNewAngle;
    }
    Draw();
}

void Setir::Draw() {
    // Negated because a positive rotation about z runs counter-clockwise, while wheelAngle is
    // positive clockwise.
    setir->transform().SetRotation(eng::math::Euler(0.0f, 0.0f, -wheelAngle));
}

// The listeners capture this, so they must be gone before the component is. An id of -1 marks one
// that was never added, as after a failed Start.
void Setir::OnDestroy() {
    // The trigger may outlive this component (it sits on the wheel image's object).
    if (eng::PointerEventTrigger* t = trigger_.get())
        for (int id : listeners_)
            if (id >= 0) t->RemoveListener(id);
    listeners_ = {-1, -1, -1};
}

void Setir::Register() {
    eng::Reflect<Setir>("Setir")
        .Field("setir", &Setir::setir)
        .Field("wheelFreeSpeed", &Setir::wheelFreeSpeed)
        .Field("centerDeadZoneRadius", &Setir::centerDeadZoneRadius)
        .Field("defaultAlpha", &Setir::defaultAlpha)
        .Field("activeAlpha", &Setir::activeAlpha)
        .Field("Interactable", &Setir::Interactable);
}

}  // namespace trayek
