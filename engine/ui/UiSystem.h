// The UI's engine system (the event system): each frame it lays out every canvas for the screen,
// turns the input's pointers (touches, and the mouse as pointer 0) into events on the top-most
// control under them, answers whether a pointer is over a control, and builds the frame's UI draw
// list — canvases in sort order, each tree depth first — for the renderer.
#pragma once
#include <map>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/UiDrawList.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/PointerDispatcher.h"

namespace eng {

class Canvas;
class Graphic;

class UiSystem : public System {
  public:
    explicit UiSystem(Engine& engine);
    /// The current engine's UI system, or null.
    static UiSystem* Current();

    /// Pointers after the platform has fed this frame's input; canvases over the cameras.
    FrameStages stages() const override {
        return {FrameStage::PointerEvents, FrameStage::RenderCanvases};
    }
    void RunStage(FrameStage stage) override;
    /// Lays out the canvases and dispatches this frame's pointers.
    void DispatchPointers();
    /// Builds the draw list and hands it to the renderer.
    void Render();

    /// Whether the pointer is over a control that takes pointers. Pointer 0 is touch 0 while it is
    /// down and otherwise the mouse; other ids are touches by finger id; kMousePointerId is the
    /// mouse.
    bool IsPointerOverGameObject(int pointerId = 0) const;
    /// The object of the top-most raycast target under a screen point, or null (walks the UI now).
    GameObject* Raycast(Vec2 screen);
    /// Every raycast target's object under a point, top-most first.
    std::vector<GameObject*> RaycastAll(Vec2 screen);
    /// The event data of a pointer that is down, or null.
    const PointerEventData* pointer(int pointerId) const { return dispatcher_.Find(pointerId); }

    /// Lays out again the canvases whose screen, scale or place changed (the layout's own setters
    /// lay out what they change at once).
    void UpdateLayout();
    /// Builds this frame's draw list (Render does; tests and benchmarks may call it directly).
    /// Each canvas keeps its part, made again only when one of its graphics changed, appeared or
    /// went; each graphic keeps its triangles likewise.
    const UiDrawList& BuildDrawList();
    const UiDrawList& drawList() const { return drawList_; }

    /// Pixels a pointer must travel before a drag begins.
    float dragThreshold = 10.0f;

    /// The player's size of the whole UI, a factor on every canvas's scale (small phones want
    /// bigger controls, large screens smaller ones); kept within kMinUserScale..kMaxUserScale.
    /// Canvases lay themselves out again on the next frame.
    float userScale() const { return userScale_; }
    void SetUserScale(float scale);
    static constexpr float kMinUserScale = 0.5f, kMaxUserScale = 2.0f;

    // ---- used by Canvas ----
    void AddCanvas(Canvas* c);
    void RemoveCanvas(Canvas* c);
    /// Enabled root canvases in drawing order.
    std::vector<Canvas*> RootCanvases() const;

  private:
    float userScale_ = 1.0f;
    // A root canvas's part of the draw list and the graphics it was made of, in order.
    struct CanvasDraw {
        UiDrawList list;
        std::vector<const Graphic*> graphics;
    };
    // Builds one canvas's part; true when it changed.
    bool BuildCanvas(Canvas& canvas, CanvasDraw& draw);
    void CollectTargets();
    GameObject* HitTarget(Vec2 screen) const;

    Engine& engine_;
    std::vector<Canvas*> canvases_;
    std::vector<Graphic*> targets_;  // raycast targets of this frame, in drawing order
    UiDrawList drawList_;
    std::map<const Canvas*, CanvasDraw> canvasDraws_;
    std::vector<const Canvas*> drawnCanvases_;  // the canvases drawList_ was joined from
    std::vector<Graphic*> visited_;             // scratch: a canvas's graphics this frame
    PointerDispatcher dispatcher_;
    std::map<int, bool> overUi_;
};

/// The name game code knows it by.
using EventSystem = UiSystem;

}  // namespace eng
