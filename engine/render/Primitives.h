// Procedural meshes: box, plane, quad, cylinder and sphere, with normals and uvs, clockwise
// front faces.
#pragma once
#include <memory>

#include "engine/render/Mesh.h"

namespace eng {

class Primitives {
  public:
    /// A box centred on the origin: 24 vertices, faces in the order +x, -x, +y, -y, +z, -z, four
    /// vertices each (top-left, top-right, bottom-right, bottom-left seen from outside).
    static std::shared_ptr<Mesh> Box(const Vec3& size = Vec3(1));
    /// A grid in the x-z plane facing +y, centred on the origin.
    static std::shared_ptr<Mesh> Plane(float width = 10, float depth = 10, int segmentsX = 10,
                                       int segmentsZ = 10);
    /// A rectangle in the x-y plane facing -z (seen from a camera looking along +z).
    static std::shared_ptr<Mesh> Quad(float width = 1, float height = 1);
    /// A closed cylinder along y, centred on the origin; sub-mesh 0 is the side, 1 the caps.
    static std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 2, int segments = 24);
    static std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int segments = 24, int rings = 16);

    /// Appends a triangle to sub-mesh `subMesh`, ordered so that its front faces `outward`.
    static void AddTriangle(Mesh& mesh, uint32_t a, uint32_t b, uint32_t c, const Vec3& outward,
                            int subMesh = 0);
};

}  // namespace eng
