// UiSystem: canvas bookkeeping, tree walks for layout, raycasts and drawing, pointer sampling.
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiFont.h"

namespace eng {
namespace {

// Depth first over active objects, folding canvas groups into the state passed down.
template <class F>
void Walk(GameObject& o, CanvasGroup::State state, F&& visit) {
    // An inactive object ends its whole branch; its children are not visited either.
    if (!o.activeInHierarchy()) return;
    // The state is passed by value, so a group affects this object and its descendants but not its
    // siblings. Groups are folded in before the visit so that they count for their own object too.
    o.ForEachComponent<CanvasGroup>([&](const CanvasGroup* g) {
        if (g->isActiveAndEnabled()) state = g->Apply(state);
    });
    visit(o, state);
    for (Transform* child : o.transform().children()) Walk(child->gameObject(), state, visit);
}

}  // namespace

UiSystem::UiSystem(Engine& engine) : engine_(engine), dispatcher_(engine) {
    // Canvases enabled before the system existed.
    for (Canvas* c : engine_.FindObjectsOfType<Canvas>()) AddCanvas(c);
}

UiSystem* UiSystem::Current() {
    Engine* e = Engine::CurrentOrNull();
    return e ? e->GetSystem<UiSystem>() : nullptr;
}

void UiSystem::SetUserScale(float scale) {
    // Clamping alone would let NaN through, so a value that is not finite becomes 1. A scale of 3
    // becomes 2, while infinity becomes 1.
    userScale_ = std::isfinite(scale) ? std::clamp(scale, kMinUserScale, kMaxUserScale) : 1.0f;
}

void UiSystem::AddCanvas(Canvas* c) {
    // The constructor's search and the canvas itself may both add the same canvas; it is listed
    // once.
    if (std::find(canvases_.begin(), canvases_.end(), c) == canvases_.end()) canvases_.push_back(c);
}
void UiSystem::RemoveCanvas(Canvas* c) {
    std::erase(canvases_, c);
}

std::vector<Canvas*> UiSystem::RootCanvases() const {
    std::vector<Canvas*> roots;
    for (Canvas* c : canvases_)
        if (c->isActiveAndEnabled() && c->isRootCanvas()) roots.push_back(c);
    // Stable, so canvases with equal sortingOrder keep the order they were added in and do not
    // swap places between frames.
    std::stable_sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder < b->sortingOrder;
    });
    return roots;
}

void UiSystem::UpdateLayout() {
    for (Canvas* c : canvases_)
        if (c->isActiveAndEnabled()) c->LayoutIfScreenChanged();
}

void UiSystem::CollectTargets() {
    targets_.clear();
    for (Canvas* c : RootCanvases())
        Walk(c->gameObject(), {}, [this](GameObject& o, const CanvasGroup::State& s) {
            // This ends the visit to one object only; its children are still walked and judged by
            // their own state.
            if (!s.blocksRaycasts) return;
            o.ForEachComponent<Graphic>([this](Graphic* g) {
                if (g->raycastTarget && g->isActiveAndEnabled()) targets_.push_back(g);
            });
        });
}

GameObject* UiSystem::HitTarget(Vec2 screen) const {
    // The list is in drawing order, so it is searched from the end to find the top-most first. The
    // enabled state is checked again because a handler may have switched a graphic off since the
    // list was made.
    for (auto it = targets_.rbegin(); it != targets_.rend(); ++it)
        if ((*it)->isActiveAndEnabled() && (*it)->HitTest(screen)) return &(*it)->gameObject();
    return nullptr;
}

GameObject* UiSystem::Raycast(Vec2 screen) {
    UpdateLayout();
    CollectTargets();
    GameObject* hit = HitTarget(screen);
    targets_.clear();
    return hit;
}

std::vector<GameObject*> UiSystem::RaycastAll(Vec2 screen) {
    UpdateLayout();
    CollectTargets();
    std::vector<GameObject*> out;
    for (auto it = targets_.rbegin(); it != targets_.rend(); ++it)
        if ((*it)->HitTest(screen)) out.push_back(&(*it)->gameObject());
    targets_.clear();
    return out;
}

void UiSystem::RunStage(FrameStage stage) {
    if (stage == FrameStage::PointerEvents) DispatchPointers();
    if (stage == FrameStage::RenderCanvases) Render();
}

void UiSystem::DispatchPointers() {
    UpdateLayout();
    CollectTargets();
    const InputState& in = engine_.input();
    std::vector<PointerSample> samples;
    // An ended or cancelled touch is still passed on, with its down flag false, so that the
    // dispatcher sees the release.
    for (const Touch& t : in.touches())
        samples.push_back({t.fingerId, t.position,
                           t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled});
    // The mouse is sampled while its button is held and, after the release, for as long as the
    // dispatcher tracks it, so that the release is seen too.
    if (!in.mouseIsTouch && (in.GetMouseButton(0) || dispatcher_.IsTracking(kMousePointerId)))
        samples.push_back({kMousePointerId, in.mousePosition(), in.GetMouseButton(0)});

    // Filled in before the events go out, so a handler that calls IsPointerOverGameObject gets
    // this frame's answer.
    overUi_.clear();
    for (const PointerSample& s : samples) overUi_[s.id] = HitTarget(s.position) != nullptr;
    bool mouseOver = HitTarget(in.mousePosition()) != nullptr;
    // The right side is evaluated before the left, so count looks at the map before the left
    // side's operator[] adds the entry. A mouse that was not sampled, such as one hovering with no
    // button held, takes the answer for its current position.
    overUi_[kMousePointerId] =
        overUi_.count(kMousePointerId) ? overUi_[kMousePointerId] : mouseOver;
    // With mouseIsTouch, pointer 0 stands for the mouse only while no touch 0 was sampled.
    if (in.mouseIsTouch && !overUi_.count(0)) overUi_[0] = mouseOver;

    dispatcher_.Process(
        samples, [this](Vec2 p) { return HitTarget(p); }, dragThreshold);
    targets_.clear();  // handlers may have changed the tree; nothing is kept across the frame
}

bool UiSystem::IsPointerOverGameObject(int pointerId) const {
    // A pointer without an entry this frame counts as not over the UI.
    auto it = overUi_.find(pointerId);
    return it != overUi_.end() && it->second;
}

bool UiSystem::BuildCanvas(Canvas& canvas, CanvasDraw& draw) {
    // Groups above a root canvas do not fade it, but they do switch its controls off.
    Transform* above = canvas.transform().parent();
    CanvasGroup::State start;
    start.interactable = !above || CanvasGroup::Resolve(above->gameObject()).interactable;
    bool changed = false;
    visited_.clear();
    Walk(canvas.gameObject(), start, [&](GameObject& o, const CanvasGroup::State& s) {
        // Runs before this object's graphics, whose tint is read just below.
        o.ForEachComponent<Selectable>([&](Selectable* sel) { sel->RefreshTint(s.interactable); });
        o.ForEachComponent<Graphic>([&](Graphic* g) {
            if (!g->isActiveAndEnabled()) return;
            Color c = g->color * g->tint();
            c.a *= s.alpha;
            // A graphic faded to nothing is left out of visited_, so its disappearance shows up as
            // a change of the list. With a colour alpha of 0.8, a tint alpha of 1 and a group
            // alpha of 0.5, c.a is 0.4 and it stays in.
            if (c.a <= 0.0f) return;
            // Called for every graphic that gets this far, even when a change is already known,
            // because the joined list below takes its triangles from the refreshed meshes.
            if (g->RefreshMesh(c)) changed = true;
            const size_t i = visited_.size();
            // Compares position by position with the last build. If A, B, C becomes A, C, the
            // difference shows at index 1; if it becomes A, B, only the size check after the walk
            // finds it.
            if (i >= draw.graphics.size() || draw.graphics[i] != g) changed = true;
            visited_.push_back(g);
        });
    });
    if (visited_.size() != draw.graphics.size()) changed = true;
    if (!changed) return false;
    draw.list.Clear();
    for (const Graphic* g : visited_) draw.list.Append(g->mesh());
    draw.graphics.assign(visited_.begin(), visited_.end());
    return true;
}

const UiDrawList& UiSystem::BuildDrawList() {
    UpdateLayout();
    const std::vector<Canvas*> roots = RootCanvases();
    // Differs when a canvas came, went or moved in the order; ranges of unequal length count as
    // different.
    bool changed =
        !std::equal(roots.begin(), roots.end(), drawnCanvases_.begin(), drawnCanvases_.end());
    // A glyph atlas that grows or starts again midway makes earlier texts' uvs stale: build again
    // (the graphics see the new atlas and make their triangles anew).
    for (int attempt = 0; attempt < 3; ++attempt) {
        uint64_t epoch = UiFont::atlasEpoch();
        // The flag is set but never cleared between attempts: the first pass may already have
        // stored a new part, after which a second pass reports no change although drawList_ still
        // has to be joined again.
        for (Canvas* c : roots)
            if (BuildCanvas(*c, canvasDraws_[c])) changed = true;
        // An unchanged epoch means no text was built against an older atlas, so one pass is
        // enough. After three attempts the last result is used.
        if (UiFont::atlasEpoch() == epoch) break;
    }
    // Canvases no longer drawn take their parts with them.
    std::erase_if(canvasDraws_, [&](const auto& entry) {
        return std::find(roots.begin(), roots.end(), entry.first) == roots.end();
    });
    if (changed) {
        drawList_.Clear();
        // When only the canvas order changed, the stored parts are reused and simply joined in the
        // new order.
        for (Canvas* c : roots) drawList_.Append(canvasDraws_[c].list);
        drawnCanvases_.assign(roots.begin(), roots.end());
    }
    return drawList_;
}

void UiSystem::Render() {
    BuildDrawList();
    // Without a render system the list is still built but goes nowhere.
    if (RenderSystem* r = engine_.GetSystem<RenderSystem>()) r->SubmitUi(drawList_);
}

}  // namespace eng
