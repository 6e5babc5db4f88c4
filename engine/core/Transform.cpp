// Transform: local pose, cached world pose, hierarchy maintenance.
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace eng {

// Stores a local pose and derives the world pose from it on demand. Setters write local values,
// converting world input through the parent, and then call MarkDirty, which flags the whole
// subtree. The next world read goes through UpdateWorld, which brings the parent up to date first
// and caches the result. SetParent moves a transform between a parent's child list and the scene's
// roots, so a change to either must keep both in step with parent_.
Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[index];
}

int Transform::GetSiblingIndex() const {
    if (!parent_) {
        // A root has no parent list, so its place comes from the scene's roots, with 0 if it has
        // no scene or is not listed.
        Scene* s = owner_.scene();
        if (!s) return 0;
        const auto& roots = s->rootObjects();
        auto it = std::find(roots.begin(), roots.end(), &owner_);
        return it == roots.end() ? 0 : static_cast<int>(it - roots.begin());
    }
    auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
    return static_cast<int>(it - parent_->children_.begin());
}

void Transform::SetSiblingIndex(int index) {
    // Roots are left where they are; only children can be reordered.
    if (!parent_) return;
    auto& list = parent_->children_;
    // Removed before the index is applied, so the index counts the remaining siblings: in A, B, C,
    // moving A to 1 gives B, A, C.
    list.erase(std::find(list.begin(), list.end(), this));
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    // Relies on the clamp in SetSiblingIndex to turn a huge index into the end of the list.
    SetSiblingIndex(1 << 30);
}

// Each path segment is matched against direct children only, and the first sibling with the name
// wins: "Arm/Hand" finds the child Arm, then Hand among Arm's children. There is no backtracking
// into a second Arm.
Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : cur->children_)
            if (c->owner_.name() == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        cur = next;
        if (slash == std::string_view::npos) break;
        // A trailing slash leaves the path empty and ends the loop, so "Arm/" also yields Arm.
        path.remove_prefix(slash + 1);
    }
    // cur is still this only when the path was empty, which counts as not found.
    return const_cast<Transform*>(cur == this ? nullptr : cur);
}

// Searches depth first without testing this transform itself, so a match deep under the first
// child wins over a direct second child.
Transform* Transform::FindDeep(std::string_view name) const {
    for (Transform* c : children_) {
        if (c->owner_.name() == name) return c;
        if (Transform* t = c->FindDeep(name)) return t;
    }
    return nullptr;
}

bool Transform::IsChildOf(const Transform& other) const {
    // Starts at this, so a transform counts as its own child; SetParent depends on that to refuse
    // itself as parent.
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

// Changes the links only: the caller must handle the root list and the dirty flag.
void Transform::DetachFromParent() {
    if (!parent_) return;
    auto& list = parent_->children_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    parent_ = nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    if (newParent && newParent->IsChildOf(*this)) return;  // would make a cycle
    // The world pose has to be read before the links change, as it is computed through the old
    // parent.
    Vec3 wp = position();
    Quat wr = rotation();
    Vec3 ws = lossyScale();
    // A child that becomes a root stays in this scene, or joins the active one if it had none.
    Scene* oldScene = owner_.scene();
    if (!parent_) owner_.engine().RemoveRoot(&owner_);
    DetachFromParent();
    parent_ = newParent;
    if (newParent)
        newParent->children_.push_back(this);
    else
        owner_.engine().AddRoot(&owner_, oldScene ? oldScene : owner_.engine().activeScene());
    if (worldPositionStays) {
        if (parent_) {
            Quat pr = parent_->rotation();
            // Takes the parent's rotation out of the world rotation: 120 degrees under a parent
            // turned 90 about the same axis leaves 30.
            localRotation_ = glm::normalize(glm::inverse(pr) * wr);
            localPosition_ = parent_->InverseTransformPoint(wp);
            Vec3 ps = parent_->lossyScale();
            // World scale 6 under a parent scale of 3 gives 2. An axis where the parent's scale is
            // 0 keeps the world value, to avoid dividing by zero.
            localScale_ = Vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                               ps.z != 0 ? ws.z / ps.z : ws.z);
        } else {
            localPosition_ = wp;
            localRotation_ = wr;
            localScale_ = ws;
        }
    }
    // Needed even if the local pose was kept, because the same local values now give a different
    // world pose.
    MarkDirty();
    owner_.RefreshActiveInHierarchy();
    // By index: a hook may add components.
    const auto& components = owner_.components();
    for (size_t i = 0; i < components.size(); ++i)
        if (!components[i]->destroyed()) components[i]->OnTransformParentChanged();
}

Vec3 Transform::localEulerAngles() const {
    return math::ToEuler(localRotation_);
}

void Transform::SetLocalPosition(const Vec3& p) {
    localPosition_ = p;
    MarkDirty();
}
void Transform::SetLocalRotation(const Quat& q) {
    localRotation_ = glm::normalize(q);
    MarkDirty();
}
void Transform::SetLocalScale(const Vec3& s) {
    localScale_ = s;
    MarkDirty();
}
void Transform::SetLocalEulerAngles(const Vec3& d) {
    SetLocalRotation(math::Euler(d));
}
void Transform::SetLocalPositionAndRotation(const Vec3& p, const Quat& q) {
    localPosition_ = p;
    localRotation_ = glm::normalize(q);
    MarkDirty();
}

// Visits children even if they are already dirty, so each descendant gets a new version_ and
// hasChanged on every change. The counter is shared by all transforms, so a version number is not
// tied to one object.
void Transform::MarkDirty() {
    static uint64_t counter = 1;
    dirty_ = true;
    hasChanged = true;
    version_ = ++counter;
    for (Transform* c : children_) c->MarkDirty();
}

void Transform::UpdateWorld() const {
    if (!dirty_) return;
    Mat4 local = math::TRS(localPosition_, localRotation_, localScale_);
    if (parent_) {
        // Asking the parent for its matrix updates it first, recursively up to the nearest clean
        // ancestor.
        world_ = parent_->localToWorldMatrix() * local;
        // Rotation is cached apart from the matrix, so that scale does not have to be separated
        // out of it.
        worldRotation_ = glm::normalize(parent_->rotation() * localRotation_);
    } else {
        world_ = local;
        worldRotation_ = localRotation_;
    }
    dirty_ = false;
}

const Mat4& Transform::localToWorldMatrix() const {
    UpdateWorld();
    return world_;
}
Mat4 Transform::worldToLocalMatrix() const {
    return glm::inverse(localToWorldMatrix());
}
Vec3 Transform::position() const {
    // glm matrices are stored by column, and the fourth holds the translation.
    return Vec3(localToWorldMatrix()[3]);
}
Quat Transform::rotation() const {
    UpdateWorld();
    return worldRotation_;
}
Vec3 Transform::eulerAngles() const {
    return math::ToEuler(rotation());
}
// Multiplies the local scales per axis and ignores rotation, so it is only approximate below a
// rotated parent with uneven scale.
Vec3 Transform::lossyScale() const {
    Vec3 s = localScale_;
    for (const Transform* p = parent_; p; p = p->parent_) s *= p->localScale_;
    return s;
}

void Transform::SetPosition(const Vec3& p) {
    // Under an unrotated, unscaled parent at x = 10, world x = 12 is stored as local x = 2.
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
    MarkDirty();
}
void Transform::SetRotation(const Quat& q) {
    localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * q : q);
    MarkDirty();
}
void Transform::SetEulerAngles(const Vec3& d) {
    SetRotation(math::Euler(d));
}
void Transform::SetPositionAndRotation(const Vec3& p, const Quat& q) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
    localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * q : q);
    MarkDirty();
}
Vec3 Transform::forward() const {
    return rotation() * math::kForward;
}
Vec3 Transform::right() const {
    return rotation() * math::kRight;
}
Vec3 Transform::up() const {
    return rotation() * math::kUp;
}
void Transform::SetForward(const Vec3& dir) {
    SetRotation(math::LookRotation(dir));
}

Vec3 Transform::TransformPoint(const Vec3& p) const {
    // The 1 in w applies the translation; TransformVector passes 0 to leave it out but keep scale.
    return Vec3(localToWorldMatrix() * Vec4(p, 1));
}
Vec3 Transform::InverseTransformPoint(const Vec3& p) const {
    return Vec3(glm::inverse(localToWorldMatrix()) * Vec4(p, 1));
}
Vec3 Transform::TransformDirection(const Vec3& d) const {
    // Uses rotation alone, so the length of the vector is kept.
    return rotation() * d;
}
Vec3 Transform::InverseTransformDirection(const Vec3& d) const {
    return glm::inverse(rotation()) * d;
}
Vec3 Transform::TransformVector(const Vec3& v) const {
    return Vec3(localToWorldMatrix() * Vec4(v, 0));
}
Vec3 Transform::InverseTransformVector(const Vec3& v) const {
    return Vec3(glm::inverse(localToWorldMatrix()) * Vec4(v, 0));
}

void Transform::Translate(const Vec3& delta, Space space) {
    // In Self space the delta is turned but not scaled: 1 along x moves one world unit even at
    // scale 2.
    SetPosition(position() + (space == Space::Self ? TransformDirection(delta) : delta));
}
void Transform::Rotate(const Vec3& euler, Space space) {
    Quat q = math::Euler(euler);
    // Multiplying on the right turns about the transform's own axes, on the left about the
    // world's.
    if (space == Space::Self)
        SetLocalRotation(localRotation_ * q);
    else
        SetRotation(q * rotation());
}
void Transform::Rotate(const Vec3& axis, float degrees, Space space) {
    if (space == Space::Self)
        SetLocalRotation(localRotation_ * math::AngleAxis(degrees, axis));
    else
        SetRotation(math::AngleAxis(degrees, axis) * rotation());
}
void Transform::RotateAround(const Vec3& point, const Vec3& axis, float degrees) {
    Quat q = math::AngleAxis(degrees, axis);
    // Turns the offset from the point: from x = 3 about a point at x = 1, half a turn around y
    // takes the offset 2 to -2 and ends at x = -1.
    Vec3 p = point + q * (position() - point);
    SetPositionAndRotation(p, q * rotation());
}
void Transform::LookAt(const Vec3& target, const Vec3& worldUp) {
    Vec3 d = target - position();
    // The squared length is compared, so a target closer than about 1e-6 gives no usable direction
    // and the rotation stays.
    if (glm::dot(d, d) < 1e-12f) return;
    SetRotation(math::LookRotation(d, worldUp));
}
void Transform::LookAt(const Transform& target, const Vec3& worldUp) {
    LookAt(target.position(), worldUp);
}

}  // namespace eng
