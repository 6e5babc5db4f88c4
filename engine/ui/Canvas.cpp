// Canvas scaling and its registration with the UI system.
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Reflect.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace eng {

// The names stand in the order of the enumerators, so a new mode needs its name at the same
// position.
template <>
inline const std::vector<std::string>& EnumNames<CanvasScaleMode>() {
    static const std::vector<std::string> names = {"ConstantPixelSize", "ScaleWithScreenSize"};
    return names;
}

// The order matters: the player's scale is capped first, then the product is cut to fit
// minimumSize. With a 1920x1080 screen, a 1280x720 reference, a player scale of 1.5 and a
// minimumSize of 1280x720, 1.5 * 1.5 = 2.25 is cut to 1920 / 1280 = 1.5.
float Canvas::ScaleFor(Vec2 screen) const {
    const UiSystem* ui = gameObject().engine().GetSystem<UiSystem>();
    float user = ui && takesPlayerScale ? ui->userScale() : 1.0f;
    if (maxUserScale > 0.0f) user = std::min(user, maxUserScale);
    float s = ScreenScaleFor(screen) * user;
    if (minimumSize.x > 0.0f && screen.x > 0.0f) s = std::min(s, screen.x / minimumSize.x);
    if (minimumSize.y > 0.0f && screen.y > 0.0f) s = std::min(s, screen.y / minimumSize.y);
    return s;
}

float Canvas::ScreenScaleFor(Vec2 screen) const {
    if (scaleMode == CanvasScaleMode::ConstantPixelSize)
        return scaleFactor > 0.0f ? scaleFactor : 1.0f;
    // A zero size on either side would put a division by zero or the logarithm of zero into the
    // blend below.
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f || screen.x <= 0.0f ||
        screen.y <= 0.0f)
        return 1.0f;
    // Blending in log space keeps a 2x wider and a 2x taller screen symmetric around the reference.
    float logW = std::log2(screen.x / referenceResolution.x);
    float logH = std::log2(screen.y / referenceResolution.y);
    float t = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // At 2560x720 against 1280x720, logW is 1 and logH is 0; a match of 0.5 gives 2^0.5, about
    // 1.41.
    return std::exp2(logW + (logH - logW) * t);
}

Vec2 Canvas::screenSize() const {
    const InputState& in = gameObject().engine().input();
    return Vec2(static_cast<float>(in.screenWidth()), static_cast<float>(in.screenHeight()));
}

float Canvas::scale() const {
    return ScaleFor(screenSize());
}

bool Canvas::isRootCanvas() const {
    Transform* p = transform().parent();
    // The search starts at the parent so that this canvas cannot find itself.
    return !p || !p->gameObject().GetComponentInParent<Canvas>();
}

// A nested canvas keeps the fixed values set here, so screen changes alone never lay it out again.
// The stored screen starts at -1, which differs from those values too, so its first call does lay
// out.
void Canvas::LayoutIfScreenChanged() {
    const bool root = isRootCanvas();
    Vec2 screen{0.0f};
    float s = 0.0f;
    Vec3 parentScale{1.0f};
    if (root) {
        screen = screenSize();
        s = ScaleFor(screen);
        if (Transform* p = transform().parent()) parentScale = p->lossyScale();
    }
    if (root == laidOutAsRoot_ && screen == laidOutScreen_ && s == laidOutScale_ &&
        parentScale == laidOutParentScale_)
        return;
    // Stored before Relayout, so a call made during the layout with the same screen and scales
    // returns early.
    laidOutAsRoot_ = root;
    laidOutScreen_ = screen;
    laidOutScale_ = s;
    laidOutParentScale_ = parentScale;
    RectTransform::Require(gameObject()).Relayout();
}

void Canvas::Awake() {
    RectTransform::Require(gameObject()).ApplyLayout();
}

void Canvas::OnEnable() {
    if (UiSystem* ui = gameObject().engine().GetSystem<UiSystem>()) ui->AddCanvas(this);
}

// Removal is unconditional: the UI system may have picked this canvas up when it was created.
void Canvas::OnDisable() {
    if (UiSystem* ui = gameObject().engine().GetSystem<UiSystem>()) ui->RemoveCanvas(this);
}

// Repeats the removal for a canvas destroyed without OnDisable, since the UI system was handed a
// raw pointer to it.
Canvas::~Canvas() {
    if (UiSystem* ui = gameObject().engine().GetSystem<UiSystem>()) ui->RemoveCanvas(this);
}

void Canvas::Register() {
    Reflect<Canvas>("Canvas")
        .Field("sortingOrder", &Canvas::sortingOrder)
        .Field("scaleMode", &Canvas::scaleMode)
        .Field("referenceResolution", &Canvas::referenceResolution)
        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .Field("scaleFactor", &Canvas::scaleFactor)
        .Field("maxUserScale", &Canvas::maxUserScale)
        .Field("takesPlayerScale", &Canvas::takesPlayerScale)
        .Field("minimumSize", &Canvas::minimumSize);
}

}  // namespace eng
