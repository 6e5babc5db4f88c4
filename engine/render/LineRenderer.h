// A polyline drawn as a flat ribbon facing the camera (or lying in the object's x-y plane), with
// a width and a colour blended from start to end.
#pragma once
#include <vector>

#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace eng {

enum class LineAlignment { View, TransformZ };

class LineRenderer : public Renderer {
  public:
    LineRenderer() : Renderer(RendererKind::Line) { castShadows = false; }

    bool useWorldSpace = true;
    bool loop = false;
    float startWidth = 1.0f, endWidth = 1.0f;
    float widthMultiplier = 1.0f;
    Color startColor{1.0f}, endColor{1.0f};
    LineAlignment alignment = LineAlignment::View;

    int positionCount() const { return static_cast<int>(positions_.size()); }
    void SetPositionCount(int n);
    void SetPosition(int index, const Vec3& p);
    Vec3 GetPosition(int index) const;
    void SetPositions(std::vector<Vec3> points);
    const std::vector<Vec3>& positions() const { return positions_; }

    Bounds worldBounds() const override;
    /// The ribbon as seen from `eye` (world space), rebuilt into the line's own mesh.
    const Mesh& BuildMesh(const Vec3& eye);

    static void Register();

  private:
    Vec3 WorldPoint(int i) const;
    std::vector<Vec3> positions_;
    Mesh mesh_;
};

}  // namespace eng
