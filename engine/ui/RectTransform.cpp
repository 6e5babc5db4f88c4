// Anchored layout: rectangle from the parent's, local position of the pivot.
#include "engine/ui/RectTransform.h"

#include <algorithm>

#include "engine/core/Reflect.h"
#include "engine/ui/Canvas.h"

namespace eng {

// Works out each rectangle from its parent's and places the pivot inside the parent. The setters
// store a value and call Relayout, which runs ApplyOwn and descends only if the rectangle changed;
// ApplyLayout does the whole subtree regardless. rect_ is in own units with the pivot at (0, 0),
// and children read it, so a parent must be laid out before them. A root canvas takes its size
// from the screen instead of a parent. Hit tests and corners go through the transform, so they
// follow rotation and scale.
void RectTransform::SetAnchorMin(Vec2 v) {
    anchorMin_ = v;
    Relayout();
}
void RectTransform::SetAnchorMax(Vec2 v) {
    anchorMax_ = v;
    Relayout();
}
void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
    anchorMin_ = min;
    anchorMax_ = max;
    Relayout();
}
void RectTransform::SetPivot(Vec2 v) {
    pivot_ = v;
    Relayout();
}
void RectTransform::SetAnchoredPosition(Vec2 v) {
    anchoredPosition_ = v;
    Relayout();
}
void RectTransform::SetSizeDelta(Vec2 v) {
    sizeDelta_ = v;
    Relayout();
}
void RectTransform::SetSize(Vec2 size) {
    // Inverts the size formula in ApplyOwn: stretched across a parent 1000 wide, a size of 800 is
    // stored as -200.
    sizeDelta_ = size - (anchorMax_ - anchorMin_) * ParentRect().size();
    Relayout();
}

namespace {
// Children without a RectTransform pass the layout on to theirs.
template <class F>
void ForEachChildLayout(const Transform& t, F&& apply) {
    for (Transform* child : t.children()) {
        if (RectTransform* rt = child->gameObject().GetComponent<RectTransform>())
            apply(*rt);
        else
            ForEachChildLayout(*child, apply);
    }
}
}  // namespace

void RectTransform::SetFit(bool fit, float margin, float clearTop) {
    fitInParent_ = fit;
    fitMargin_ = margin;
    fitClearTop_ = clearTop;
    // Fit may have left a shrunken scale, and layout without fitting does not reset it.
    if (!fit) transform().SetLocalScale(Vec3(1.0f));
    Relayout();
}

UiRect RectTransform::RectIn(const UiRect& parent) const {
    Vec2 size = (anchorMax_ - anchorMin_) * parent.size() + sizeDelta_;
    Vec2 lo = parent.PointAt(anchorMin_), hi = parent.PointAt(anchorMax_);
    // The pivot goes to its own fraction of the way between the two anchors, then is offset. The
    // result is in the parent's units, unlike rect_.
    Vec2 at = lo + (hi - lo) * pivot_ + anchoredPosition_;
    return {at.x - pivot_.x * size.x, at.y - pivot_.y * size.y, size.x, size.y};
}

float RectTransform::ScreenUnit() const {
    const Canvas* root = nullptr;
    // There is no early exit because the last canvas met, the outermost, is the one wanted.
    for (Transform* p = transform().parent(); p; p = p->parent())
        if (const Canvas* c = p->gameObject().GetComponent<Canvas>()) root = c;
    if (!root) return 1.0f;
    const Vec2 screen = root->screenSize();
    const float s = root->ScaleFor(screen);
    return s > 0.0f ? root->ScreenScaleFor(screen) / s : 1.0f;
}

Vec2 RectTransform::Fit(const UiRect& parent, Vec2 local) {
    // The box covers this rectangle and the nearest layout children, in own units, so a child that
    // sticks out is kept in view too. rect_ must already be current here.
    Vec2 boxMin = rect_.min(), boxMax = rect_.max();
    ForEachChildLayout(transform(), [&](RectTransform& child) {
        const UiRect r = child.RectIn(rect_);
        boxMin = glm::min(boxMin, r.min());
        boxMax = glm::max(boxMax, r.max());
    });
    const Vec2 availMin = parent.min() + Vec2(fitMargin_);
    const Vec2 availMax = parent.max() - Vec2(fitMargin_, fitMargin_ + fitClearTop_ * ScreenUnit());
    // At least one unit, so margins wider than the parent cannot make the scale zero or negative.
    const Vec2 avail = glm::max(availMax - availMin, Vec2(1.0f));
    const Vec2 box = boxMax - boxMin;
    float k = 1.0f;
    // One factor for both axes keeps the proportions, and it never enlarges: a box of 1000 in a
    // space of 800 gives 0.8.
    for (int i = 0; i < 2; ++i)
        if (box[i] > avail[i]) k = std::min(k, avail[i] / box[i]);
    for (int i = 0; i < 2; ++i) {
        const float lo = local[i] + k * boxMin[i], hi = local[i] + k * boxMax[i];
        // With that 0.8, a box from -500 to 500 placed at 300 starts at -100; if the space starts
        // at 0, the position moves to 400.
        if (lo < availMin[i])
            local[i] += availMin[i] - lo;
        else if (hi > availMax[i])
            local[i] -= hi - availMax[i];
    }
    const Vec3 scale(k, k, 1.0f);
    if (transform().localScale() != scale) transform().SetLocalScale(scale);
    return local;
}

UiRect RectTransform::ParentRect() const {
    Transform* p = transform().parent();
    if (!p) return {};
    RectTransform* prt = p->gameObject().GetComponent<RectTransform>();
    return prt ? prt->rect() : UiRect{};
}

bool RectTransform::ApplyOwn() {
    const UiRect before = rect_;
    if (Canvas* canvas = GetComponent<Canvas>(); canvas && canvas->isRootCanvas()) {
        // A screen canvas spans the screen in its own (scaled) units, whatever its anchors say.
        float s = canvas->scale();
        Vec2 screen = canvas->screenSize();
        Vec2 size = screen / s;
        rect_ = {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
        Transform& t = transform();
        Vec3 pos(pivot_ * screen, 0.0f);
        if (t.position() != pos) t.SetPosition(pos);
        if (t.rotation() != Quat(1, 0, 0, 0)) t.SetRotation(Quat(1, 0, 0, 0));
        Vec3 parentScale = t.parent() ? t.parent()->lossyScale() : Vec3(1.0f);
        // Divides out the parent's scale so that the canvas ends up at s: with s 2 under a parent
        // at 4, the local scale is 0.5.
        Vec3 scale(s / parentScale.x, s / parentScale.y, 1.0f);
        if (t.localScale() != scale) t.SetLocalScale(scale);
        return !(rect_ == before);
    }
    UiRect parent = ParentRect();
    Vec2 size = (anchorMax_ - anchorMin_) * parent.size() + sizeDelta_;
    rect_ = {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
    Vec2 lo = parent.PointAt(anchorMin_), hi = parent.PointAt(anchorMax_);
    Vec2 local = lo + (hi - lo) * pivot_ + anchoredPosition_;
    if (fitInParent_) local = Fit(parent, local);
    Transform& t = transform();
    Vec3 current = t.localPosition();
    if (current.x != local.x || current.y != local.y) t.SetLocalPosition(Vec3(local, current.z));
    // A move alone reports no change, since children are placed relative to this pivot and follow
    // through the transform.
    return !(rect_ == before);
}

void RectTransform::ApplyLayout() {
    ApplyOwn();
    ForEachChildLayout(transform(), [](RectTransform& child) { child.ApplyLayout(); });
}

// A child's rectangle and position follow from this rectangle alone (and its own settings, whose
// setters lay it out), so an unchanged rectangle leaves the subtree as it is.
void RectTransform::Relayout() {
    if (ApplyOwn()) ForEachChildLayout(transform(), [](RectTransform& child) { child.Relayout(); });
}

void RectTransform::OnTransformParentChanged() {
    if (awakened()) Relayout();
}

Vec2 RectTransform::position() const {
    return Vec2(transform().position());
}

std::array<Vec2, 4> RectTransform::GetWorldCorners() const {
    const Transform& t = transform();
    auto at = [&](float x, float y) { return Vec2(t.TransformPoint(Vec3(x, y, 0.0f))); };
    Vec2 lo = rect_.min(), hi = rect_.max();
    return {at(lo.x, lo.y), at(lo.x, hi.y), at(hi.x, hi.y), at(hi.x, lo.y)};
}

Vec2 RectTransform::ScreenToLocal(Vec2 screen) const {
    // The point is given the object's own depth so that it lies in the rectangle's plane, as long
    // as the object is turned only about z.
    return Vec2(transform().InverseTransformPoint(Vec3(screen, transform().position().z)));
}

bool RectTransform::ContainsScreenPoint(Vec2 screen) const {
    return rect_.Contains(ScreenToLocal(screen));
}

RectTransform& RectTransform::Require(GameObject& object) {
    if (RectTransform* rt = object.GetComponent<RectTransform>()) return *rt;
    return *object.AddComponent<RectTransform>();
}

void RectTransform::Register() {
    // Fields are bound to the members, not the setters, so writing one this way does not go
    // through Relayout.
    Reflect<RectTransform>("RectTransform")
        .Field("anchorMin", &RectTransform::anchorMin_)
        .Field("anchorMax", &RectTransform::anchorMax_)
        .Field("pivot", &RectTransform::pivot_)
        .Field("anchoredPosition", &RectTransform::anchoredPosition_)
        .Field("sizeDelta", &RectTransform::sizeDelta_)
        .Field("fitInParent", &RectTransform::fitInParent_)
        .Field("fitMargin", &RectTransform::fitMargin_)
        .Field("fitClearTop", &RectTransform::fitClearTop_);
}

}  // namespace eng
