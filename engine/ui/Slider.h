// A value between a minimum and a maximum, set by pressing or dragging along the slider; its fill
// and handle rectangles follow the value. Whole-number sliders snap to integers.
#pragma once
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace eng {

class RectTransform;

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable {
  public:
    /// Stretched from the start to the value (anchors), inside its parent's rectangle.
    RectTransform* fillRect = nullptr;
    /// Moved to the value (anchors), inside its parent's rectangle.
    RectTransform* handleRect = nullptr;
    SliderDirection direction = SliderDirection::LeftToRight;
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    /// Fired with the new value whenever it changes.
    UiEvent<float> onValueChanged;

    float value() const { return value_; }
    /// Clamps (and rounds for whole numbers); fires onValueChanged when the value changes.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    /// The value as 0..1 between minValue and maxValue.
    float normalizedValue() const;
    void SetNormalizedValue(float n);

    bool HandlesPointer(PointerEventType type) const override;
    void OnPointerEvent(PointerEventType type, PointerEventData& data) override;
    void OnInitializePotentialDrag(PointerEventData& data) override {
        data.useDragThreshold = false;
    }

    void Awake() override;
    static void Register();

  private:
    float Clamp(float v) const;
    void UpdateVisuals();
    void FollowPointer(Vec2 screen);
    float value_ = 0.0f;
};

}  // namespace eng
